#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <functional>

class CaptionRegistry;
class DocumentTabs;
class LanguageText;
class QAction;
class QMenu;

// The outline panel's tree: one file node per open document, under it a summary node and one node per kind of
// declaration with the declarations found by the outline reader (language/Outline.h). Double-click goes to the
// document and selects the declaration; the context menu collapses, expands and reads documents again.
//
// Every file node keeps the full name of its document, so two documents with the same file name from different
// folders each get their own node.
class OutlineTree : public QTreeWidget {
    Q_OBJECT
public:
    OutlineTree(DocumentTabs& documents, CaptionRegistry& captions, const LanguageText& language,
                QWidget* parent = nullptr);
    ~OutlineTree() override;

    // Icons by position in the program's icon list: 0 files and the summary, 10..15 the six kinds.
    void setIconProvider(std::function<QIcon(int)> provider) { iconFor_ = std::move(provider); }

    // Reads document `index` into the tree: a new file node at the end, or with `refresh` the document's
    // existing node emptied and filled again. The document's caret goes to the start of its text.
    void NewTreeNodeA(int index, bool refresh);
    // Removes the file node of a closing document (the first node with that file name).
    void removeDocument(const QString& fileName);
    void DeleteNode(QTreeWidgetItem* node);
    void DeleteAllChildren(QTreeWidgetItem* node);

    // What a double-click does on a node.
    void navigate(QTreeWidgetItem* node);

    QMenu* contextMenu() const { return menu_; }
    void collapseLocation();
    void expandLocation();
    void reloadLocation();
    void collapseAll();
    void expandAll();
    void reloadAll();

    // The file node above the selection (the node itself at the top level); nullptr without a selection.
    QTreeWidgetItem* selectedFileNode() const;

    static constexpr int kFullNameRole = Qt::UserRole + 1;

private:
    QIcon icon(int position) const { return iconFor_ ? iconFor_(position) : QIcon(); }
    void setExpandedBelow(QTreeWidgetItem* node, bool expanded);
    QTreeWidgetItem* fileNodeOf(int index) const;

    DocumentTabs& documents_;
    CaptionRegistry& captions_;
    const LanguageText& language_;
    std::function<QIcon(int)> iconFor_;
    QMenu* menu_;
};
