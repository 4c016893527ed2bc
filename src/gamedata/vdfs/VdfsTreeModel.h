#pragma once

#include "gamedata/vdfs/VdfsArchive.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <vector>

// The pictures of the reader's tree: folder, file, and sound (whose Selected mode is the playing picture).
struct VdfsTreePictures {
    QIcon folder;
    QIcon file;
    QIcon sound;
};

// The archive's tree for a view, read straight from Vdfs::Tree: no item objects are made, so an archive of a
// hundred thousand entries shows after one model reset. An index's internal id is its table index.
class VdfsTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit VdfsTreeModel(VdfsTreePictures pictures, QObject* parent = nullptr);

    // Shows another archive (or none, for an empty one); the model does not keep a copy.
    void setArchive(const Vdfs::Archive* archive);

    // The table index of an index; -1 for the root.
    static int node(const QModelIndex& index) { return index.isValid() ? int(index.internalId()) : -1; }
    QModelIndex indexOfNode(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::vector<int>& childrenOf(int node) const;

    VdfsTreePictures pictures_;
    const Vdfs::Archive* archive_ = nullptr;
    std::vector<int> row_;  // each node's row under its parent
    std::vector<bool> sound_;
    std::vector<int> none_;
};
