#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include "catalogue/listing.h"

namespace vantelle::ui {

// The effect list's rows: caption and plain/wizard icon, produced on demand from a listing.
class CategoryModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CategoryModel(QObject *parent = nullptr);

    void setListing(CategoryListing listing);

    int rowCount(const QModelIndex &parent = {}) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    CategoryListing m_listing;
    QIcon m_icons[2]; // ImageList3: 0 plain effect, 1 wizard effect
};

} // namespace vantelle::ui
