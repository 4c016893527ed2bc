/*
 * Converts between a panel width choice and its pixels; pixel widths not in the table map back to
 * choice 0.
 */
#include "settings/Layout.h"

int panelWidthFor(int choice)
{
    switch (choice) {
    case 1: return 240;
    case 2: return 285;
    case 3: return 320;
    default: return 200;
    }
}

int panelWidthChoice(int pixels)
{
    switch (pixels) {
    case 240: return 1;
    case 285: return 2;
    case 320: return 3;
    default: return 0;
    }
}
