#include "effectdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

namespace vantelle::ui {

void EffectDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!paintPlainRow(painter, opt))
        QStyledItemDelegate::paint(painter, option, index);
}

// The style's item drawing for a row that is neither selected nor focused and whose
// caption fits: background, icon, then the caption, at the places the style gives them.
bool EffectDelegate::paintPlainRow(QPainter *painter, const QStyleOptionViewItem &opt) const
{
    constexpr auto Unusual
        = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    if ((opt.state & Unusual) || opt.text.isEmpty()
        || !(opt.features & QStyleOptionViewItem::HasDisplay)
        || (opt.features
            & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText))
        || opt.decorationPosition != QStyleOptionViewItem::Left || opt.direction != Qt::LeftToRight
        || opt.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter)
        || opt.backgroundBrush.style() != Qt::NoBrush)
        return false;

    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
    const int drawMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const bool hasIcon = opt.features & QStyleOptionViewItem::HasDecoration;
    const QSize iconSize = hasIcon ? opt.decorationSize : QSize(0, 0);
    const bool iconShown = hasIcon && iconSize.isValid();

    // The icon's column and the caption's area beside it.
    const QRect &rect = opt.rect;
    const int iconColumn = iconShown ? iconSize.width() + 2 * margin : 0;
    const QRect decoration(rect.x(), rect.y(), iconColumn, rect.height());
    const QRect display(decoration.right() + 1, rect.y(), rect.width() - iconColumn, rect.height());

    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    QTextLayout layout(opt.text, opt.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(qMax(0, display.width() - 2 * drawMargin));
    const bool oneLine = line.textLength() == opt.text.size();
    layout.endLayout();
    if (!oneLine)
        return false;

    const QSize textSize(qCeil(line.naturalTextWidth()) + 2 * margin, qCeil(line.height()));
    const QRect textRect = QStyle::alignedRect(
        opt.direction, opt.displayAlignment, textSize.boundedTo(display.size()), display);
    const QRect drawRect = textRect.adjusted(drawMargin, 0, -drawMargin, 0);
    if (line.naturalTextWidth() > drawRect.width())
        return false; // elided: the style shortens it
    const QRect iconRect
        = QStyle::alignedRect(opt.direction, opt.decorationAlignment, iconSize, decoration);

    painter->save();
    if (painter->hasClipping())
        painter->setClipRegion(painter->clipRegion() & rect);
    else
        painter->setClipRect(rect);

    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    if (hasIcon) {
        const QIcon::Mode mode
            = (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
        const QIcon::State state = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        opt.icon.paint(painter, iconRect, opt.decorationAlignment, mode, state);
    }

    QPalette::ColorGroup group
        = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(opt.palette.color(group, QPalette::Text));
    const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
        layout.boundingRect().size().toSize(), drawRect);
    layout.draw(painter, QPointF(drawRect.x(), layoutRect.top()));

    painter->restore();
    return true;
}

} // namespace vantelle::ui
