#pragma once

#include <QStyledItemDelegate>

namespace vantelle::ui {

// Draws the effect list's rows as the style's own item drawing does, but lays each row's
// caption out once per paint instead of once for every rectangle the style asks about.
// Rows it cannot match exactly (selected, focused, elided, anything unusual) go to the
// style as before.
class EffectDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    bool paintPlainRow(QPainter *painter, const QStyleOptionViewItem &option) const;
};

} // namespace vantelle::ui
