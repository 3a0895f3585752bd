/*
 * Draws menus in a flat look on top of Qt's Fusion style and passes whatever it does not handle to
 * that base. Qt asks sizeFromContents for the room an item needs and later calls drawControl to
 * paint it in that room; both use IconWidth and TextGap, so a change to one layout must be made in
 * the other. The menu's frame comes from drawPrimitive, with its one-pixel width and margins
 * reported by pixelMetric.
 */
#include "flatmenustyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>

namespace vantelle::ui {

namespace {

constexpr int ItemHeight = 24;
constexpr int SeparatorHeight = 5;
constexpr int TextGap = 8;

// Moves each channel from a towards b: t = 0 gives a, t = 1 gives b. A highlight channel of 0
// blended with white at 0.7 becomes 0.7. Alpha is not carried over; the result is opaque.
QColor blend(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

FlatMenuStyle::FlatMenuStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

// Paints the whole of a menu item itself, from back to front: face, icon column, highlight, icon
// or mark, then text. The painter is saved first, and both ways out of the painting restore it.
void FlatMenuStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    const QPalette &pal = item->palette;
    const QColor face = pal.color(QPalette::Button);
    const QRect r = item->rect;
    const QRect column(r.left(), r.top(), IconWidth, r.height());

    painter->save();
    painter->fillRect(r, face);
    QLinearGradient gradient(column.topLeft(), column.topRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, face.darker(108));
    painter->fillRect(column, gradient);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = r.center().y();
        painter->setPen(face.darker(135));
        painter->drawLine(column.right() + TextGap, y, r.right() - 2, y);
        painter->restore();
        return;
    }

    const bool enabled = item->state & State_Enabled;
    // A disabled item gets no highlight box, even when the keyboard or pointer is on it.
    const bool selected = enabled && (item->state & State_Selected);
    if (selected) {
        const QColor highlight = pal.color(QPalette::Highlight);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom,
        // hence -2 there and 1 at the left and top. In a row covering pixels 0 to 23, the outline
        // runs from 1 to 22, leaving an even margin.
        const QRect box = r.adjusted(1, 1, -2, -2);
        painter->fillRect(box, blend(highlight, Qt::white, 0.7));
        painter->setPen(highlight);
        painter->drawRect(box);
    }

    if (!item->icon.isNull()) {
        // Leaves two pixels around the icon: a row 24 high gives an extent of 20, placed at offset
        // (24 - 20) / 2 = 2. A lower row shrinks the icon with it.
        const int extent = qMin(IconWidth - 4, r.height() - 4);
        const QPixmap pixmap
            = item->icon.pixmap(QSize(extent, extent), enabled ? QIcon::Normal : QIcon::Disabled);
        const QRect iconRect(column.left() + (IconWidth - extent) / 2,
            r.top() + (r.height() - extent) / 2, extent, extent);
        painter->drawPixmap(iconRect, pixmap);
    } else if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        // A check mark in the icon column for checkable items without an icon; a dot for
        // one of an exclusive group.
        const QPoint c = column.center();
        const QColor ink = enabled ? pal.color(QPalette::WindowText)
                                   : pal.color(QPalette::Disabled, QPalette::WindowText);
        painter->setRenderHint(QPainter::Antialiasing);
        if (item->checkType == QStyleOptionMenuItem::Exclusive) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(ink);
            painter->drawEllipse(QPointF(c) + QPointF(0.5, 0.5), 3.5, 3.5);
        } else {
            painter->setPen(QPen(ink, 1.6));
            const QPointF mark[] = { c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4, -3) };
            painter->drawPolyline(mark, 3);
        }
    }

    QString text = item->text;
    QString shortcut;
    // Qt hands over label and shortcut in one string parted by a tab: "Copy\tCtrl+C" is drawn as
    // "Copy" at the left and "Ctrl+C" at the right.
    if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    const QColor textColor = enabled ? pal.color(QPalette::WindowText)
                                     : pal.color(QPalette::Disabled, QPalette::WindowText);
    painter->setPen(textColor);
    const QRect textRect = r.adjusted(IconWidth + TextGap, 0, -TextGap, 0);
    const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip;
    painter->drawText(textRect, flags | Qt::AlignLeft, text);
    if (!shortcut.isEmpty())
        painter->drawText(textRect, flags | Qt::AlignRight, shortcut);
    painter->restore();
}

void FlatMenuStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    if (const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        control == CC_ToolButton && button) {
        // The option is const, so the flag is cleared in a copy. Without HasMenu the base style
        // draws no menu arrow.
        QStyleOptionToolButton plain = *button;
        plain.features &= ~QStyleOptionToolButton::HasMenu;
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void FlatMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameMenu || element == PE_PanelMenu) {
        painter->save();
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        painter->setPen(option->palette.color(QPalette::Button).darker(160));
        // One less in width and height, because the pen would otherwise fall outside the rectangle
        // at the right and bottom.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int FlatMenuStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    case PM_SmallIconSize:
        // Matches the icon extent that drawControl gets from IconWidth - 4.
        return 20;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize FlatMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return { size.width(), SeparatorHeight };
    const QFontMetrics metrics(item->font);
    QString text = item->text;
    // Mnemonic ampersands are not drawn, so they are taken out before measuring. The fixed part
    // equals what drawControl sets aside around the text. Text of 100 pixels without a shortcut
    // gives 24 + 16 + 100 = 140, and 156 with the final 16; text of 50 pixels comes to 106 and is
    // raised to 120.
    int width = IconWidth + 2 * TextGap + metrics.horizontalAdvance(text.remove(u'&'));
    if (text.contains(u'\t'))
        width += 2 * TextGap;
    return { qMax(width + 16, 120), ItemHeight };
}

} // namespace vantelle::ui
