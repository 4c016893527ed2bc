/*
 * Builds and keeps up the outline tree from the documents held by DocumentTabs. NewTreeNodeA reads
 * one document's text through BuildOutlineEntries and writes a file node holding a summary child
 * and one child per non-empty category. Each file node stores the document's full name under
 * kFullNameRole. fileNodeOf, navigate and reloadLocation use that name to find the document again,
 * falling back to the bare file name. Nodes are deleted bottom-up through DeleteNode and
 * DeleteAllChildren. The context menu's six actions take their captions from the caption registry,
 * and the destructor removes this tree as their owner.
 */
#include "language/widgets/OutlineTree.h"

#include "documents/Documents.h"
#include "language/Outline.h"
#include "language/widgets/LanguageWidgetLines.h"

#include <Qsci/qsciscintilla.h>

#include <QContextMenuEvent>
#include <QMenu>

OutlineTree::OutlineTree(DocumentTabs& documents, CaptionRegistry& captions, const LanguageText& language,
                         QWidget* parent)
    : QTreeWidget(parent), documents_(documents), captions_(captions), language_(language)
{
    setObjectName(QStringLiteral("outlineTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    // Needed for customContextMenuRequested to fire; the handler connected at the end of the
    // constructor opens menu_.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { navigate(item); });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("outlineMenu"));
    // The action is created with no text; its caption arrives only through the bound setter. The
    // object name gives each action a handle that does not change with the language.
    const auto add = [this](int line, const char* english, const char* name, void (OutlineTree::*slot)()) {
        QAction* action = menu_->addAction(QString());
        action->setObjectName(QLatin1String(name));
        ToolWindows::bindCaption(captions_, language_, this, line, english,
                                 [action](const QString& t) { action->setText(t); });
        connect(action, &QAction::triggered, this, slot);
    };
    add(Lang::OutlineCollapseLocation, "Collapse Location", "outline.collapse_location",
        &OutlineTree::collapseLocation);
    add(Lang::OutlineExpandLocation, "Expand Location", "outline.expand_location", &OutlineTree::expandLocation);
    add(Lang::OutlineReloadLocation, "Reload Location", "outline.reload_location", &OutlineTree::reloadLocation);
    menu_->addSeparator();
    add(Lang::OutlineCollapseAll, "Collapse All The Tree", "outline.collapse_all", &OutlineTree::collapseAll);
    add(Lang::OutlineExpandAll, "Expand All The Tree", "outline.expand_all", &OutlineTree::expandAll);
    add(Lang::OutlineReloadAll, "Reload All The Tree", "outline.reload_all", &OutlineTree::reloadAll);
    // `at` is in viewport coordinates, so it is mapped through viewport() rather than through the
    // tree widget itself.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(viewport()->mapToGlobal(at)); });
}

OutlineTree::~OutlineTree()
{
    // The caption bindings were registered with this tree as their owner; removing them stops the
    // registry from calling their setters once the tree is gone.
    captions_.removeOwner(this);
}

// Needs a valid `index` (no bounds check here). An exact full-name match returns at once.
// Otherwise the first node whose text equals the file name is kept as a fallback. Example: nodes
// for X/a.d and Y/a.d, looking up Z/a.d, give the X/a.d node; no match at all gives nullptr.
QTreeWidgetItem* OutlineTree::fileNodeOf(int index) const
{
    const QString fullName = documents_.EDITS[index].fullName();
    const QString fileName = documents_.EDITS[index].FILENAME;
    QTreeWidgetItem* byName = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = topLevelItem(i);
        if (node->data(0, kFullNameRole).toString() == fullName)
            return node;
        if (!byName && node->text(0) == fileName)
            byName = node;
    }
    return byName;
}

void OutlineTree::NewTreeNodeA(int index, bool refresh)
{
    // An index outside the document list does nothing.
    if (index < 0 || index >= documents_.EDITS.size())
        return;
    TEdit& edit = documents_.EDITS[index];
    const QString text = documents_.textOf(index);
    const OutlineEntries entries = BuildOutlineEntries(text);

    // FillMyTreeNow
    QTreeWidgetItem* fileNode = refresh ? fileNodeOf(index) : nullptr;
    // With no refresh, or with no node found, a new file node is appended at the end of the tree.
    if (!fileNode) {
        fileNode = new QTreeWidgetItem(this, QStringList{edit.FILENAME});
        fileNode->setIcon(0, icon(0));
    }
    // Text and full name are written even on a reused node, so a node found only by file name
    // takes this document's full name.
    fileNode->setText(0, edit.FILENAME);
    fileNode->setData(0, kFullNameRole, edit.fullName());
    // Drops the old summary and categories before they are rebuilt, so a refresh never doubles
    // entries.
    DeleteAllChildren(fileNode);
    // Fallback captions in category order: index k pairs with language line OutlineCategoryFirst +
    // k and icon 10 + k.
    static const char* const english[OutlineCategoryCount] = {"Constants",  "Variables", "Functions",
                                                              "Prototypes", "Instances", "Classes"};
    // The summary is always the first child and counts every entry, for example "(12 entries)".
    auto* summary = new QTreeWidgetItem(
        fileNode, QStringList{QStringLiteral("(%1 %2)")
                                  .arg(entries.total())
                                  .arg(LangLineOr(language_, Lang::OutlineEntriesWord, "entries"))});
    summary->setIcon(0, icon(0));
    for (int k = 0; k < OutlineCategoryCount; ++k) {
        const QStringList& list = entries.categories[std::size_t(k)];
        // An empty category gets no node, so the number of children after the summary varies from
        // one file to the next.
        if (list.isEmpty())
            continue;
        const QString caption = LangLineOr(language_, Lang::OutlineCategoryFirst + k, english[k]);
        auto* categoryNode =
            new QTreeWidgetItem(fileNode, QStringList{caption + QStringLiteral(" (%1)").arg(list.size())});
        categoryNode->setIcon(0, icon(10 + k));
        for (const QString& entry : list) {
            auto* node = new QTreeWidgetItem(categoryNode, QStringList{entry});
            node->setIcon(0, icon(10 + k));
        }
    }
    if (edit.EDIT)
        edit.EDIT->setCaret(0, 0);
    // SCI_SETEMPTYSELECTION at 0 also clears any selection left after setCaret; this only happens
    // when the editor is a QsciScintilla.
    if (auto* editor = dynamic_cast<QsciScintilla*>(edit.EDIT))
        editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
}

// Matches by file name alone and removes only the first match in tree order. With two open files
// of the same name, that may be the other document's node.
void OutlineTree::removeDocument(const QString& fileName)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->text(0) == fileName) {
            DeleteNode(topLevelItem(i));
            return;
        }
    }
}

void OutlineTree::DeleteAllChildren(QTreeWidgetItem* node)
{
    // Deletes from the last child, so the index of the children still waiting does not shift
    // during the loop.
    while (node->childCount() > 0)
        DeleteNode(node->child(node->childCount() - 1));
}

void OutlineTree::DeleteNode(QTreeWidgetItem* node)
{
    DeleteAllChildren(node);
    delete node;
}

QTreeWidgetItem* OutlineTree::selectedFileNode() const
{
    QTreeWidgetItem* node = currentItem();
    // A current item that is no longer selected counts as no selection.
    if (!node || !node->isSelected())
        return nullptr;
    while (node->parent())
        node = node->parent();
    return node;
}

void OutlineTree::navigate(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Depth from the top: 1 is a file node, 2 is the summary or a category, 3 is a declaration. A
    // depth-2 node leads nowhere.
    const int level = node->parent() ? (node->parent()->parent() ? 3 : 2) : 1;
    if (level == 2)
        return;
    QTreeWidgetItem* fileNode = level == 1 ? node : node->parent()->parent();
    // SetPage: the document of the node (by its full name, else the first with that file name).
    const QString fullName = fileNode->data(0, kFullNameRole).toString();
    int target = -1;
    for (int i = 0; i < documents_.EDITS.size() && target < 0; ++i)
        if (documents_.EDITS[i].fullName() == fullName)
            target = i;
    // Second pass only when no full name matched: the first document whose file name equals the
    // node's text.
    for (int i = 0; i < documents_.EDITS.size() && target < 0; ++i)
        if (documents_.EDITS[i].FILENAME == fileNode->text(0))
            target = i;
    if (target < 0)
        return;
    documents_.activate(target);
    // A file node only activates its tab; only a declaration goes on to be searched for in the
    // text.
    if (level != 3)
        return;
    auto* editor = dynamic_cast<QsciScintilla*>(documents_.EDITS[target].EDIT);
    if (!editor)
        return;
    const QByteArray what = node->text(0).toUtf8();
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0UL);  // letter case ignored, no word bounds
    // The target spans the whole document, so the first occurrence from the start is found.
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, 0UL);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long found = editor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, what.size(), what.constData());
    // Not found (for example, the text has changed since the tree was read): the tab stays active
    // with no selection.
    if (found < 0)
        return;
    // The selection length is the byte length of the UTF-8 search text.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, found, found + what.size());
    editor->setFocus();
}

void OutlineTree::setExpandedBelow(QTreeWidgetItem* node, bool expanded)
{
    // Children first, then the node itself, so every descendant at any depth gets the same state.
    for (int i = 0; i < node->childCount(); ++i)
        setExpandedBelow(node->child(i), expanded);
    node->setExpanded(expanded);
}

void OutlineTree::collapseLocation()
{
    if (QTreeWidgetItem* node = selectedFileNode())
        setExpandedBelow(node, false);
}

void OutlineTree::expandLocation()
{
    if (QTreeWidgetItem* node = selectedFileNode())
        setExpandedBelow(node, true);
}

void OutlineTree::collapseAll()
{
    QTreeWidget::collapseAll();
}

void OutlineTree::expandAll()
{
    QTreeWidget::expandAll();
}

void OutlineTree::reloadLocation()
{
    QTreeWidgetItem* node = selectedFileNode();
    if (!node)
        return;
    // The document is the one with the node's full name; a node of an unknown document goes by its position.
    const QString fullName = node->data(0, kFullNameRole).toString();
    int index = -1;
    for (int i = 0; i < documents_.EDITS.size() && index < 0; ++i)
        if (documents_.EDITS[i].fullName() == fullName)
            index = i;
    // Fallback: the node's position among the top-level nodes is used as the document index. This
    // matches after reloadAll, which builds the nodes in document order.
    if (index < 0)
        index = indexOfTopLevelItem(node);
    if (index < 0 || index >= documents_.EDITS.size())
        return;
    DeleteAllChildren(node);
    NewTreeNodeA(index, true);
}

void OutlineTree::reloadAll()
{
    // Removes from the end, then rebuilds in document order without refresh, so each node's
    // position equals its document index.
    while (topLevelItemCount() > 0)
        DeleteNode(topLevelItem(topLevelItemCount() - 1));
    for (int i = 0; i < documents_.EDITS.size(); ++i)
        NewTreeNodeA(i, false);
}
