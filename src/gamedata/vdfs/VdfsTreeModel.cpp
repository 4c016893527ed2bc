/*
 * Presents a Vdfs::Archive's tree to Qt views without building item objects. Every model index
 * carries the node's table index as its internal id, and the same number indexes both tree.node()
 * and archive->entries. setArchive works out, once per archive, each node's row under its parent
 * and whether it is a sound, so parent() and indexOfNode() answer by lookup. The other methods
 * read the archive straight through the stored pointer, so the archive must stay alive while it is
 * shown.
 */
#include "gamedata/vdfs/VdfsTreeModel.h"

VdfsTreeModel::VdfsTreeModel(VdfsTreePictures pictures, QObject* parent)
    : QAbstractItemModel(parent), pictures_(std::move(pictures))
{
}

void VdfsTreeModel::setArchive(const Vdfs::Archive* archive)
{
    // The reset brackets the pointer swap so that attached views drop every old index, whose
    // internal ids would otherwise point into the previous archive's table.
    beginResetModel();
    archive_ = archive;
    row_.clear();
    sound_.clear();
    if (archive_) {
        const Vdfs::Tree& tree = archive_->tree;
        row_.assign(size_t(tree.size()), 0);
        sound_.assign(size_t(tree.size()), false);
        // Records each child's position in its list. Run over the top level and then over every
        // node's children, it gives each node the same row that index() hands out for it.
        auto rows = [&](const std::vector<int>& children) {
            for (size_t r = 0; r < children.size(); ++r)
                row_[size_t(children[r])] = int(r);
        };
        rows(tree.topLevel());
        for (int i = 0; i < tree.size(); ++i) {
            rows(tree.node(i).children);
            const QString& text = tree.node(i).text;
            // A sound is a file entry whose name ends in .WAV in any letter case; a folder named
            // that way gets the folder picture instead.
            sound_[size_t(i)] =
                !archive_->entries[size_t(i)].isDirectory() && text.endsWith(u".WAV", Qt::CaseInsensitive);
        }
    }
    endResetModel();
}

const std::vector<int>& VdfsTreeModel::childrenOf(int node) const
{
    if (!archive_)
        return none_;
    return node < 0 ? archive_->tree.topLevel() : archive_->tree.node(node).children;
}

QModelIndex VdfsTreeModel::indexOfNode(int node) const
{
    if (!archive_ || node < 0 || node >= archive_->tree.size())
        return {};
    return createIndex(row_[size_t(node)], 0, quintptr(node));
}

QModelIndex VdfsTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const std::vector<int>& children = childrenOf(node(parent));
    if (column != 0 || row < 0 || size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, quintptr(children[size_t(row)]));
}

QModelIndex VdfsTreeModel::parent(const QModelIndex& child) const
{
    if (!archive_ || !child.isValid())
        return {};
    return indexOfNode(archive_->tree.node(node(child)).parent);
}

int VdfsTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(childrenOf(node(parent)).size());
}

bool VdfsTreeModel::hasChildren(const QModelIndex& parent) const
{
    return !childrenOf(node(parent)).empty();
}

QVariant VdfsTreeModel::data(const QModelIndex& index, int role) const
{
    if (!archive_ || !index.isValid())
        return {};
    const int n = node(index);
    switch (role) {
    case Qt::DisplayRole: return archive_->tree.node(n).text;
    case Qt::DecorationRole:
        if (archive_->entries[size_t(n)].isDirectory())
            return pictures_.folder;
        return sound_[size_t(n)] ? pictures_.sound : pictures_.file;
    case Qt::ToolTipRole: {
        const Vdfs::TVDFSEntry& e = archive_->entries[size_t(n)];
        return e.isDirectory() ? QVariant() : QVariant(QStringLiteral("%1 bytes").arg(e.SIZE));
    }
    default: return {};
    }
}
