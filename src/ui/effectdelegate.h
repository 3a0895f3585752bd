#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>

namespace vantelle::ui {

// Draws the effect list's rows as the style's own item drawing does, but lays each row's
// caption out once per paint instead of once for every rectangle the style asks about.
// Rows it cannot match exactly (selected, focused, elided, anything unusual) go to the
// style as before.
//
// A plain row over the list's plain background, drawn a second time, is drawn into a
// picture of the row and kept: a category shown again, or a row scrolled back into view,
// is a copy of its picture instead of shaping and blending its caption once more. A row
// drawn only once (the window's first paint) keeps no picture. The pictures are bounded
// in bytes and all dropped when the face, colours, style, background or scale change.
class EffectDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    // At most this many bytes of row pictures are kept.
    static constexpr qsizetype PictureBytes = 4 << 20;
    // At most this many rows are remembered as drawn once.
    static constexpr qsizetype SeenRows = 4096;

    // The row pictures kept, for tests.
    int keptRows() const { return int(m_rows.count()); }

    struct RowKey
    {
        QString caption;
        qint64 icon;
        QSize size;
        QSize iconSize;
        int state;
        int features;
        friend bool operator==(const RowKey &, const RowKey &) = default;
    };

private:
    // What every picture was drawn with; a change drops them all.
    struct Look
    {
        QFont font;
        qint64 palette = 0;
        const QStyle *style = nullptr;
        QRgb background = 0;
        QImage::Format format = QImage::Format_Invalid;
        qreal scale = 0;
        int hints = 0;
        bool operator==(const Look &) const = default;
    };

    bool paintPlainRow(QPainter *painter, const QStyleOptionViewItem &option) const;
    bool drawPlainRow(QPainter *painter, const QStyleOptionViewItem &option, QImage *picture) const;
    bool pictureLook(const QPainter *painter, const QStyleOptionViewItem &option, Look *look) const;

    mutable QCache<RowKey, QImage> m_rows { PictureBytes };
    mutable QSet<RowKey> m_seen; // drawn once, no picture yet
    mutable Look m_look;
};

size_t qHash(const EffectDelegate::RowKey &key, size_t seed = 0) noexcept;

} // namespace vantelle::ui
