#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class CaptionRegistry;
class QLabel;
class ScintillaEditor;
struct EditorLook;

// The split window beside the editor tabs: a second editor with a copy of a tab's text or a file's text, its
// name and folder, "Open", "Save As" and "X".
class SplitWindowPanel : public QWidget {
    Q_OBJECT
public:
    // Captions are registered under `captionOwner` (the main window drops them with its own).
    SplitWindowPanel(const EditorLook& look, CaptionRegistry& captions, const void* captionOwner, QWidget* parent);

    ScintillaEditor* editor() const { return editor_; }
    void showText(const QString& text, const QString& name, const QString& folder);

    // Reads a file with the default reading (the ANSI code page is asked each time).
    std::function<int()> ansiCodePage;
    std::function<void(const QString&)> showError;
    std::function<void()> closeRequested;  // "X"

    // Reads `fileName` into the panel; false (after saying why) when it could not be read.
    bool openFile(const QString& fileName);
    void open();    // "Open": a file chosen in a dialog
    void saveAs();  // "Save As": the panel's text to a chosen file

private:
    ScintillaEditor* editor_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* path_ = nullptr;
    bool holdsFile_ = false;
};
