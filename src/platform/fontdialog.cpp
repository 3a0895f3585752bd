/*
 * Builds a modal dialog from an embedded QFontDialog and a combo box of colours, and returns both
 * choices as one FontChoice. The constructor fills both parts from the initial choice and records
 * the font twice, as given and as the font part reports it. choice() compares against the second
 * to find out whether the user changed anything. Enter and Escape pressed inside the font part are
 * caught by eventFilter, so they close the outer dialog.
 */
#include "fontdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace vantelle::platform {

namespace {

struct NamedColor
{
    const char16_t *name;
    // Holds no alpha; QColor(QRgb) ignores that byte and makes the colour opaque.
    QRgb rgb;
};

// The sixteen colours of the classic font dialog's colour list.
constexpr NamedColor StandardColors[] = {
    { u"黑色", 0x000000 },
    { u"栗色", 0x800000 },
    { u"綠色", 0x008000 },
    { u"橄欖色", 0x808000 },
    { u"深藍色", 0x000080 },
    { u"紫色", 0x800080 },
    { u"藍綠色", 0x008080 },
    { u"灰色", 0x808080 },
    { u"銀色", 0xC0C0C0 },
    { u"紅色", 0xFF0000 },
    { u"萊姆色", 0x00FF00 },
    { u"黃色", 0xFFFF00 },
    { u"藍色", 0x0000FF },
    { u"紫紅色", 0xFF00FF },
    { u"水藍色", 0x00FFFF },
    { u"白色", 0xFFFFFF },
};

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline of a rectangle extends one pixel past its width and height, so 15 by 11 frames
    // the full 16 by 12 pixmap.
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(const FontChoice &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("字型"));
    // The font part lists real faces in points: a substituted name ("MS Sans Serif") or
    // a size in pixels would show as the first face at 8 pt.
    m_given = initial.font;
    // QFontInfo gives the family really used for drawing, which is the one the font list can
    // select.
    m_given.setFamily(QFontInfo(initial.font).family());
    QFont shown = m_given;
    // pixelSize() is -1 for a font set in points, which then needs no conversion. At 96 dpi, 16
    // pixels become 16 * 72 / 96 = 12 points; qMax keeps a tiny size from rounding to 0, which
    // setPointSize does not accept.
    if (shown.pixelSize() > 0)
        shown.setPointSize(qMax(1, qRound(shown.pixelSize() * 72.0 / logicalDpiY())));
    m_fonts = new QFontDialog(shown, this);
    // As a plain widget the font dialog sits in the layout below instead of opening as a window of
    // its own.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Read back from the dialog and not copied from shown, because the dialog may adjust the font;
    // choice() would take such an adjustment for a change by the user.
    m_shown = m_fonts->currentFont();
    // Enter and Escape end the whole dialog, not the embedded font part alone.
    m_fonts->installEventFilter(this);
    // A key press goes to the focused child first, so the filter has to be on the children as well
    // as on the font part itself.
    for (QWidget *part : m_fonts->findChildren<QWidget *>())
        part->installEventFilter(this);
    connect(m_fonts, &QDialog::accepted, this, &QDialog::accept);
    connect(m_fonts, &QDialog::rejected, this, &QDialog::reject);

    m_colors = new QComboBox(this);
    m_colors->setObjectName(QStringLiteral("FontColor"));
    for (const NamedColor &c : StandardColors)
        m_colors->addItem(swatch(QColor(c.rgb)), QString::fromUtf16(c.name), QColor(c.rgb));
    selectColor(initial.color);

    auto *colorRow = new QHBoxLayout;
    auto *colorLabel = new QLabel(QStringLiteral("色彩(&C)："), this);
    colorLabel->setBuddy(m_colors);
    colorRow->addWidget(colorLabel);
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
        // The new entry was appended, so it is the last one.
        index = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(index);
}

FontChoice FontDialog::choice() const
{
    const QFont current = m_fonts->currentFont();
    // Unchanged, the font stays as it was given, in pixels where it was.
    return FontChoice { current == m_shown ? m_given : current,
        m_colors->currentData().value<QColor>() };
}

bool FontDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier and must count as unmodified.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            accept();
            return true;
        }
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles keys that reach the dialog itself, for instance from the colour box. Escape is left to
// QDialog, which rejects.
void FontDialog::keyPressEvent(QKeyEvent *event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        accept();
    else
        QDialog::keyPressEvent(event);
}

// Runs the dialog modally and returns nothing when it is cancelled, so the caller can keep its old
// font and colour.
std::optional<FontChoice> FontDialog::getFont(QWidget *parent, const FontChoice &initial)
{
    FontDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace vantelle::platform
