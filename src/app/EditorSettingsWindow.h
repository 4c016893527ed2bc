#pragma once

#include "settings/EditorScheme.h"

#include <QDialog>

#include <functional>

class HighlighterSet;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class ScintillaEditor;
struct AppContext;

// Colours and font of the editors, with a live preview, style presets and an exchangeable scheme text.
class EditorSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditorSettingsWindow(AppContext& context, QWidget* parent = nullptr);
    ~EditorSettingsWindow() override;

    EditorScheme scheme() const;
    void setScheme(const EditorScheme& scheme);
    void SetEnvironmentTemp(TColor background, TColor text, const QString& fontName, const QString& fontSize);
    void SetHightSettsTemp(const THight& colours);
    void chooseStyle(int style);
    // "Use": the boxes become the settings and every editor follows; false when the size is not a number.
    bool use();
    void exportScheme();
    bool importScheme();
    QPlainTextEdit* exportBox() const { return exportBox_; }
    ScintillaEditor* preview() const { return preview_; }

    // The window's side effects on the rest of the program.
    std::function<void()> applied;                         // editors, trees and highlighters follow the settings
    std::function<void(const THight&)> highlightsPreview;  // the Gothic highlighter shows these colours at once

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* colourBox(const QString& name);
    void setBoxColour(QPushButton* box, TColor colour);
    TColor boxColour(const QPushButton* box) const;
    void refreshPreview();
    void highlightsChanged();

    AppContext& context_;
    QPushButton* background_;
    QPushButton* text_;
    QComboBox* fontName_;
    QComboBox* fontSize_;
    ScintillaEditor* preview_;
    HighlighterSet* previewHighlighter_ = nullptr;
    QPushButton* hight_[7];
    QComboBox* style_;
    QCheckBox* top_;
    QWidget* exportPanel_;
    QPushButton* showExport_;
    QPlainTextEdit* exportBox_;
};

using TForm21 = EditorSettingsWindow;
