#pragma once

#include "core/CommandTable.h"

#include "core/AppInfo.h"
#include "core/Dialog.h"

#include <QString>

class QBoxLayout;
class QPushButton;
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

class CaptionRegistry;
class LanguageText;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// What a generator page needs from the main window, handed in as plain values and calls.
struct GeneratorContext {
    // DocumentTabs::InsertText of the current tab: one line above the caret line.
    std::function<void(const QString&)> insertText;
    // The DIALOG of the current tab; nullptr while no tab is open.
    std::function<TDialog*()> currentDialog;
    // The whole text of the current tab; empty while no tab is open.
    std::function<QString()> currentText;
    // The current tab's header changed (Dialog Settings "Set"): the status line shows it again.
    std::function<void()> dialogHeaderChanged;
    // Opens an address in the system's browser; QDesktopServices::openUrl when empty.
    std::function<void(const QUrl&)> openUrl;
    // The widget the enlarged preview pictures cover (the editor area); a window of their own when empty.
    std::function<QWidget*()> editorArea;
    CaptionRegistry* captions = nullptr;
    const LanguageText* language = nullptr;
    AppIdentity identity;       // signature version and web address; the help pages live under WEBADDRESS
    QString applicationFolder;  // with trailing separator

    void insertLines(const QStringList& lines) const;
    TDialog dialog() const;  // a copy of the current header, the initial one while no tab is open
    QString documentText() const;
    QString text(int line) const;
    void open(const QUrl& url) const;
    // Registers a caption of `owner`; applies the current text at once.
    void caption(const void* owner, int line, std::function<void(const QString&)> apply) const;
};

// Small helpers shared by the pages' layouts.
namespace PageWidgets {
// A field that takes the digits 0-9 only.
QLineEdit* digitsField(const QString& objectName, const QString& text, QWidget* parent);
QLineEdit* textField(const QString& objectName, const QString& text, QWidget* parent);
// A drop-down that does not widen the narrow generator panel to its longest entry.
void narrow(QComboBox* box);
// A push button added to `row`, captioned from a language line registered under `owner`.
QPushButton* captionedButton(const GeneratorContext& context, QWidget* owner, const char* name, int line,
                             QBoxLayout* row);
}  // namespace PageWidgets
