#pragma once

#include <QString>

class CaptionRegistry;
class LanguageText;
class QCheckBox;
class QPushButton;
class QWidget;

// Controls of the language-service tool windows whose captions come from language lines (the built-in English
// text stands in where the loaded file has none), and the windows' "Top" option.
namespace ToolWindow {

// A check box; its caption is part of the box, so a click on the caption toggles it.
QCheckBox* checkBox(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name, bool on);
QPushButton* button(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name);
// Keeps the window above the others or not; a shown window stays where it is.
void setStayOnTop(QWidget* window, bool on);
// Shows the stored "Top" option in the window's box (without storing it again) and applies it.
void showStayOnTop(QWidget* window, QCheckBox* box, bool on);

}  // namespace ToolWindow
