#include "fontdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace vantelle::platform {

namespace {

struct NamedColor
{
    const char16_t *name;
    QRgb rgb;
};

// The sixteen colours of the classic font dialog's colour list.
constexpr NamedColor StandardColors[] = {
    {u"黑色", 0x000000}, {u"栗色", 0x800000}, {u"綠色", 0x008000}, {u"橄欖色", 0x808000},
    {u"深藍色", 0x000080}, {u"紫色", 0x800080}, {u"藍綠色", 0x008080}, {u"灰色", 0x808080},
    {u"銀色", 0xC0C0C0}, {u"紅色", 0xFF0000}, {u"萊姆色", 0x00FF00}, {u"黃色", 0xFFFF00},
    {u"藍色", 0x0000FF}, {u"紫紅色", 0xFF00FF}, {u"水藍色", 0x00FFFF}, {u"白色", 0xFFFFFF},
};

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(const FontChoice &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("字型"));
    m_fonts = new QFontDialog(initial.font, this);
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);

    m_colors = new QComboBox(this);
    m_colors->setObjectName(QStringLiteral("FontColor"));
    for (const NamedColor &c : StandardColors)
        m_colors->addItem(swatch(QColor(c.rgb)), QString::fromUtf16(c.name), QColor(c.rgb));
    selectColor(initial.color);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("色彩(&C)："), this));
    colorRow->addWidget(m_colors, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

void FontDialog::selectColor(const QColor &color)
{
    int index = m_colors->findData(color);
    if (index < 0) {
        // A colour outside the list (the window-text colour, say) is offered as it is.
        m_colors->addItem(swatch(color), color.name(), color);
        index = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(index);
}

FontChoice FontDialog::choice() const
{
    return FontChoice{m_fonts->currentFont(), m_colors->currentData().value<QColor>()};
}

std::optional<FontChoice> FontDialog::getFont(QWidget *parent, const FontChoice &initial)
{
    FontDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace vantelle::platform
