/*
 * Declares the panel that shows the game folder as a tree, with a notice page, a name strip for
 * new entries and filter boxes. FillFolderView has to succeed before the path getters and the
 * commands can work, because they read root_ and the current tree item.
 */
#pragma once

#include "documents/FolderView.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
struct FeatureHost;
struct AppContext;

// The game folder as a tree beside the editor: open, create and delete files and folders.
class FolderViewPanel : public QWidget {
    Q_OBJECT
public:
    FolderViewPanel(AppContext& context, FeatureHost& host, QWidget* parent = nullptr);
    ~FolderViewPanel() override;

    void FillFolderView(const QString& gameFolder);
    bool FindTreeItem(const QString& text);
    QString GetFilePathName(bool folderOnly) const;
    QString GetFileDirFromTree2() const;
    QTreeWidget* tree() const { return tree_; }
    bool noticeShown() const;

    void openSelected();
    void openAllOfFolder();
    void OpenSelectedInExplorer();
    void openSelectedInSplitWindow();
    void showNameStrip(int mode);  // 1 file, 2 folder
    void createFromStrip(const QString& name);
    void deleteSelected();
    void applyFilterSettings();

private:
    QStringList labelsOf(const QTreeWidgetItem* item) const;
    bool isFolder(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& name, int icon);
    void addNodes(QTreeWidgetItem* parent, const QList<FolderView::Node>& nodes);
    QString root() const { return root_; }

    AppContext& context_;
    FeatureHost& host_;
    // Set only by a successful FillFolderView. It is the base that the labels of the current item
    // are joined to.
    QString root_;
    QStackedWidget* stack_;
    QTreeWidget* tree_;
    QWidget* strip_;
    QLineEdit* name_;
    // Stays 0 until showNameStrip runs. While it is 0, createFromStrip does nothing.
    int stripMode_ = 0;
    QCheckBox* d_;
    QCheckBox* src_;
    QCheckBox* ini_;
    QCheckBox* any_;
    QCheckBox* scriptsOnly_;
    QMenu* popup_;
};
