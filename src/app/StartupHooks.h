#pragma once

#include "core/Hooks.h"
#include "settings/Settings.h"

// Moments of the main window's life that features join. Lists run every handler in the order the features
// were installed; the yes/no answers come from one handler each.
struct StartupHooks {
    // The splash window shows (the start music).
    HookList<void()> splashShown;
    // The first showing, in this order.
    HookList<void()> initSpelling;  // spelling library and checker
    HookList<void()> versionCheck;  // newer program version online
    HookList<void()> releaseCandidateNotice;
    HookList<void()> letterConverterCheck;
    HookList<void()> readLibrarySettings;  // and the library version check
    HookList<void()> updateBanners;
    HookList<void()> sizeLetterConversionPanel;
    HookList<void()> loadLastTabs;
    HookList<void()> fillRecentFiles;
    HookSlot<bool()> contributeOnStart;  // true: the Contribute window is wanted
    HookList<void()> showContribute;
    HookList<void()> setAllHighlighters;              // the highlighters take the HIGHT colours
    HookList<void(const THight&)> previewHighlights;  // the Gothic highlighter shows these colours for now
    HookList<void()> loadSymbolDatabase;
    HookList<void()> fillFolderView;
    HookList<void()> showAbout;
    HookList<void()> initNpcLists;
    HookList<void()> startMusicTimer;
    HookSlot<bool()> programWasUpdated;  // the settings were written by another version
    HookList<void()> splashClosed;       // the splash has gone and the main window is up (the User panel)
    // The end.
    HookList<void()> onShutdown;             // when the window is destroyed: players, spelling
    HookList<void()> saveLastTabsAndRecent;  // before the quit question
};
