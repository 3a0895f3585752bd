#include "effectdelegate.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>

#include "picturecopy.h"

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

    Look look;
    if (!pictureLook(painter, opt, &look))
        return drawPlainRow(painter, opt, nullptr);
    if (!(look == m_look)) {
        m_rows.clear();
        m_seen.clear();
        m_look = look;
    }
    RowKey key { opt.text, opt.icon.cacheKey(), opt.rect.size(), opt.decorationSize, int(opt.state),
        int(opt.features) };
    if (const QImage *picture = m_rows.object(key)) {
        painter->drawImage(opt.rect.topLeft(), *picture);
        return true;
    }
    if (!m_seen.contains(key)) {
        if (m_seen.size() >= SeenRows)
            m_seen.clear();
        m_seen.insert(std::move(key));
        return drawPlainRow(painter, opt, nullptr);
    }
    m_seen.remove(key);
    auto picture = std::make_unique<QImage>();
    if (!drawPlainRow(painter, opt, picture.get()))
        return false;
    painter->drawImage(opt.rect.topLeft(), *picture);
    const qsizetype bytes = picture->sizeInBytes();
    m_rows.insert(std::move(key), picture.release(), bytes);
    return true;
}

// Lays the caption out and, when it fits on its line, draws the row: on the painter, or
// into `picture`, a picture of the row alone on the list's background.
bool EffectDelegate::drawPlainRow(
    QPainter *painter, const QStyleOptionViewItem &opt, QImage *picture) const
{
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
    // Keeps the shaped glyphs for the drawing below; without it the layout drops them at
    // its end and drawing shapes the caption a second time.
    layout.setCacheEnabled(true);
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

    std::optional<QPainter> own;
    if (picture) {
        *picture = QImage(rect.size() * m_look.scale, m_look.format);
        picture->setDevicePixelRatio(m_look.scale);
        picture->fill(m_look.background);
        own.emplace(picture);
        own->setRenderHints(~painter->renderHints(), false);
        own->setRenderHints(painter->renderHints());
        own->setLayoutDirection(painter->layoutDirection());
        // The row at the place it has in the list, so that the style's rectangles are
        // the same; whole pixels away, it draws the same pixels.
        own->translate(-rect.x(), -rect.y());
        painter = &*own;
    } else {
        painter->save();
        if (painter->hasClipping())
            painter->setClipRegion(painter->clipRegion() & rect);
        else
            painter->setClipRect(rect);
    }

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

    if (!picture)
        painter->restore();
    return true;
}

// A picture of a row stands for the row only where the row is drawn over one opaque
// colour, the list's own background, in whole device pixels, into a picture of the
// window's own pixel format, with nothing of the painter's state the row drawing would
// not reproduce.
bool EffectDelegate::pictureLook(
    const QPainter *painter, const QStyleOptionViewItem &opt, Look *look) const
{
    qreal scale = 0;
    if ((opt.features & QStyleOptionViewItem::Alternate) || !opt.widget
        || opt.widget->testAttribute(Qt::WA_StyleSheet) || !copiesDrawTheSame(painter, &scale))
        return false;
    const QPaintDevice *device = painter->device();
    if (!device || device->devType() != QInternal::Widget)
        return false;
    const auto *viewport = static_cast<const QWidget *>(device);
    if (!viewport->autoFillBackground() || viewport->testAttribute(Qt::WA_StyleSheet))
        return false;
    const QBrush background = viewport->palette().brush(viewport->backgroundRole());
    if (background.style() != Qt::SolidPattern || background.color().alpha() != 255)
        return false;

    QBackingStore *store = viewport->window()->backingStore();
    QPaintDevice *storeDevice = store ? store->paintDevice() : nullptr;
    if (!storeDevice || storeDevice->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage *>(storeDevice)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;

    const QWidget *widget = opt.widget;
    *look = Look { opt.font, opt.palette.cacheKey(), widget->style(), background.color().rgba(),
        format, scale, int(painter->renderHints()) };
    return true;
}

size_t qHash(const EffectDelegate::RowKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.caption, key.icon, key.size.width(), key.size.height(),
        key.iconSize.width(), key.iconSize.height(), key.state, key.features);
}

} // namespace vantelle::ui
