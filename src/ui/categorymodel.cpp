#include "categorymodel.h"

#include "skinpictures.h"

namespace vantelle::ui {

CategoryModel::CategoryModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_icons { skinIcon(SkinPicture::ListPlainEffect), skinIcon(SkinPicture::ListWizardEffect) }
{
}

void CategoryModel::setListing(CategoryListing listing)
{
    beginResetModel();
    m_listing = std::move(listing);
    endResetModel();
}

int CategoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listing.rowCount();
}

// The list's layout asks for an index of every row, twice, at each refill: without the
// two virtual calls of the general check.
QModelIndex CategoryModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || row >= m_listing.rowCount() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

QVariant CategoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_listing.row(index.row()).caption;
    case Qt::DecorationRole:
        return m_icons[m_listing.row(index.row()).wizard ? 1 : 0];
    default:
        return {};
    }
}

} // namespace vantelle::ui
