#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QTextBrowser;
class QTreeWidget;

// The user guide: its sections in a contents tree, the chosen one beside it, and a search that keeps the
// sections holding the words.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    struct Section {
        QString title;
        QString markdown;
    };
    // The guide is Markdown; each "## " heading starts a section, the text before the first is the start page.
    static QList<Section> splitGuide(const QString& markdown);
    // The sections whose title or text holds every word of the query (case does not matter).
    static QList<int> search(const QList<Section>& sections, const QString& query);

    explicit HelpWindow(const QString& guideFile, QWidget* parent = nullptr);
    // Shows the section whose title starts with `title` (the start page for an empty one).
    void showSection(const QString& title);
    QString currentTitle() const;
    void setQuery(const QString& query);
    QStringList visibleTitles() const;

private:
    void showIndex(int index);
    QList<Section> sections_;
    QTreeWidget* contents_ = nullptr;
    QTextBrowser* page_ = nullptr;
    QLineEdit* search_ = nullptr;
    int current_ = -1;
};
