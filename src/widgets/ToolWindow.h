#pragma once

#include "settings/Settings.h"

#include <QDialog>
#include <QString>

#include <functional>

class CaptionRegistry;
class LanguageText;
class QAbstractButton;
class QCheckBox;
class QColor;
class QLabel;
class QPushButton;
class QTabWidget;
class SettingsStore;
class QWidget;

// Language lines every tool window shares.
namespace Lang {
enum SharedWindowLine : int {
    CloseToolWindow = 143,  // "Close" of several tool windows
    StayOnTop = 606,        // every tool window's "Top" box
};
}  // namespace Lang

// Captioned controls and window helpers for any owner (panels and pages that are not tool windows use these
// directly; ToolWindow wraps them). A caption comes from its language line; where the loaded file has no text for
// the line, the built-in English text shows. The setter runs once at once, so the control has its text before any
// language is applied. Entries are registered under `owner`, which removes them when it goes away.
namespace ToolWindows {

using Setter = std::function<void(const QString&)>;

void bindCaption(CaptionRegistry& captions, const LanguageText& language, const void* owner, int line,
                 const QString& english, Setter apply, const QString& suffix = {});
// A check box; its caption is part of the box, so a click on the caption toggles it.
QCheckBox* checkBox(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name, bool on);
QPushButton* button(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name);
QLabel* label(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line, const char* english,
              const char* name, const QString& suffix = {});

// Keeps the window above the others or not. Changing the window flag hides a window, so a shown one is shown
// again where it was.
void setStayOnTop(QWidget* window, bool on);
// A tree or list beside the editors takes their background and text colour.
void takeEditorColours(QWidget* widget, const QColor& background, const QColor& text);
// Shows a window that may be hidden, minimised or behind others, and gives it the focus.
void bringUp(QWidget* window);
// A button in a narrow panel keeps its whole caption: when the caption is wider than the button, the button's
// font shrinks (to three quarters of the panel's font at most) and the full caption is its tool tip. Call it
// once to follow the button's width, and again after its caption changed.
void fitCaption(QAbstractButton* button);
// Likewise for the tabs of a narrow tab widget: their font shrinks (to three quarters at most) until every tab
// shows beside the others. Call it once, and again after a tab's caption changed.
void fitTabs(QTabWidget* tabs);

}  // namespace ToolWindows

// The base of the program's tool windows: a window of its own (not modal) whose captions come from the language
// file and are dropped with it, with the "Top" box bound to its field of STAYONTOP.
class ToolWindow : public QDialog {
    Q_OBJECT
public:
    ToolWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
               QWidget* parent = nullptr);
    ~ToolWindow() override;

    // Shows the loaded settings: the "Top" box (without storing it again) and what a window adds in
    // applyOwnSettings.
    void applySettings();

protected:
    virtual void applyOwnSettings() {}
    // The settings may have been loaded or changed since the window was made.
    void showEvent(QShowEvent* event) override;

    void bindCaption(int line, const QString& english, ToolWindows::Setter apply, const QString& suffix = {});
    QCheckBox* checkBox(int line, const char* english, const char* name, bool on);
    QPushButton* button(int line, const char* english, const char* name);
    QLabel* label(int line, const char* english, const char* name, const QString& suffix = {});
    // The "Top" box, checked as stored; toggling it stores the choice (by the saving rule) and applies it.
    QCheckBox* stayOnTopBox(bool TStayOnTop::*field);

    SettingsStore& store_;
    CaptionRegistry& captions_;
    const LanguageText& language_;

private:
    QCheckBox* top_ = nullptr;
    bool TStayOnTop::*topField_ = nullptr;
};
