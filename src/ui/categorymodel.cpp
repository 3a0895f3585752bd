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
