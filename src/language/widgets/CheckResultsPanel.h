#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class CaptionRegistry;
class LanguageText;
class QsciScintilla;
class SyntaxResults;

// The check result panel's content: a read-only editor with the lines of the last check or search (the main
// window gives it the Gothic highlighter; its font zooms on its own with Ctrl and the wheel), and the buttons
// "Close" and "Advanced". A double-click on a line leads to the place its item names.
class CheckResultsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarkIndicator = 12;  // marks the search text in the lines

    CheckResultsPanel(const SyntaxResults& results, CaptionRegistry& captions, const LanguageText& language,
                      QWidget* parent = nullptr);
    ~CheckResultsPanel() override;

    QsciScintilla* editor() const { return editor_; }
    const SyntaxResults& results() const { return results_; }

    // Shows the lines of the results; marks every occurrence of `highlight` (any letter case) when not empty.
    void showLines(const QString& highlight = {});
    // One line only, painted at once (the single-file check's started line while it runs).
    void showNow(const QString& line);
    // The marked stretches as (line, column) pairs of the editor's lines, for whoever wants to know.
    std::vector<std::pair<int, int>> marks() const;

    // Opens `file` at its 1-based `line`.
    std::function<void(const QString& file, int line)> openAt;
    // "Close" hides the panel; "Advanced" opens the Advanced Syntax Check window.
    std::function<void()> close;
    std::function<void()> advanced;

    // A double-click on the 0-based panel line `line`.
    void openLine(int line);

private:
    const SyntaxResults& results_;
    CaptionRegistry& captions_;
    QsciScintilla* editor_ = nullptr;
    bool idle_ = true;
};
