/*
 * Splits a markdown guide into sections at '## ' headings, lists their titles in a tree and shows
 * the chosen section in a text browser. Each tree item stores its section index, so tree row i and
 * `sections_[i]` stay aligned. A search hides the rows whose section lacks a query word and keeps
 * the page on a matching section. `current_` changes only in `showIndex`.
 */
#include "online/widgets/HelpWindow.h"

#include "core/TextFile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

// A '# ' line names the first section when only blank lines came before it, and each '## ' line
// closes the open section and starts a new one. For example, '# Guide', 'Intro', '## Install',
// 'Steps' gives Guide with '# Guide\nIntro\n' and Install with '## Install\nSteps\n'. A section
// with no title and only whitespace is dropped.
QList<HelpWindow::Section> HelpWindow::splitGuide(const QString& markdown)
{
    QList<Section> sections;
    Section current;
    for (const QString& line : TextFile::splitLines(markdown)) {
        if (line.startsWith(QLatin1String("# ")) && current.title.isEmpty() && current.markdown.trimmed().isEmpty()) {
            current.title = line.mid(2).trimmed();
            current.markdown += line + u'\n';
            continue;
        }
        if (line.startsWith(QLatin1String("## "))) {
            if (!current.title.isEmpty() || !current.markdown.trimmed().isEmpty())
                sections << current;
            current = Section{line.mid(3).trimmed(), QString()};
        }
        current.markdown += line + u'\n';
    }
    if (!current.title.isEmpty() || !current.markdown.trimmed().isEmpty())
        sections << current;
    return sections;
}

// The query is split into words on spaces, and a section matches when every word appears, ignoring
// case, in its title or body. A blank query has no words and so matches every section.
QList<int> HelpWindow::search(const QList<Section>& sections, const QString& query)
{
    const QStringList words = query.split(u' ', Qt::SkipEmptyParts);
    QList<int> found;
    for (int i = 0; i < sections.size(); ++i) {
        bool all = true;
        for (const QString& w : words)
            all = all && (sections[i].markdown.contains(w, Qt::CaseInsensitive) ||
                          sections[i].title.contains(w, Qt::CaseInsensitive));
        if (all)
            found << i;
    }
    return found;
}

HelpWindow::HelpWindow(const QString& guideFile, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Mervalind Help"));
    resize(900, 600);
    // When the guide can't be read, the window still opens with one 'Help' section that states the
    // error.
    const auto read = TextFile::readText(guideFile);
    sections_ =
        read.ok() ? splitGuide(read.value.text)
                  : QList<Section>{
                        {QStringLiteral("Help"),
                         QStringLiteral("# Help\n\nThe guide %1 could not be read: %2\n").arg(guideFile, read.error)}};
    auto* layout = new QVBoxLayout(this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("helpSearch"));
    search_->setPlaceholderText(QStringLiteral("Search the guide"));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);
    auto* splitter = new QSplitter(this);
    contents_ = new QTreeWidget(splitter);
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->header()->hide();
    for (int i = 0; i < sections_.size(); ++i) {
        auto* item = new QTreeWidgetItem(contents_, {sections_[i].title});
        item->setData(0, Qt::UserRole, i);
    }
    page_ = new QTextBrowser(splitter);
    page_->setObjectName(QStringLiteral("helpPage"));
    page_->setOpenExternalLinks(true);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 680});
    layout->addWidget(splitter, 1);
    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            showIndex(item->data(0, Qt::UserRole).toInt());
    });
    connect(search_, &QLineEdit::textChanged, this, &HelpWindow::setQuery);
    showIndex(0);
}

// Out-of-range indexes, as with an empty guide, leave the page unchanged. After loading, `find`
// selects and scrolls to the first match of the first search word.
void HelpWindow::showIndex(int index)
{
    if (index < 0 || index >= sections_.size())
        return;
    current_ = index;
    page_->setMarkdown(sections_[index].markdown);
    const QStringList words = search_->text().split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty())
        page_->find(words.first());
}

void HelpWindow::showSection(const QString& title)
{
    for (int i = 0; i < sections_.size(); ++i) {
        // Picks the first section whose title starts with `title`, ignoring case. An empty title
        // picks the first section, and no match changes nothing.
        if (title.isEmpty() || sections_[i].title.startsWith(title, Qt::CaseInsensitive)) {
            contents_->setCurrentItem(contents_->topLevelItem(i));
            showIndex(i);
            return;
        }
    }
}

QString HelpWindow::currentTitle() const
{
    return current_ >= 0 ? sections_[current_].title : QString();
}

void HelpWindow::setQuery(const QString& query)
{
    const QList<int> found = search(sections_, query);
    for (int i = 0; i < contents_->topLevelItemCount(); ++i)
        contents_->topLevelItem(i)->setHidden(!found.contains(i));
    // If the shown section no longer matches, the first match is selected and shown. Otherwise the
    // current page is reloaded so that the highlight follows the new first word. When nothing
    // matches, every row is hidden but the page stays as it is.
    if (!found.isEmpty() && !found.contains(current_)) {
        contents_->setCurrentItem(contents_->topLevelItem(found.first()));
        showIndex(found.first());
    } else if (current_ >= 0) {
        showIndex(current_);
    }
}

QStringList HelpWindow::visibleTitles() const
{
    QStringList titles;
    for (int i = 0; i < contents_->topLevelItemCount(); ++i) {
        if (!contents_->topLevelItem(i)->isHidden())
            titles << contents_->topLevelItem(i)->text(0);
    }
    return titles;
}
