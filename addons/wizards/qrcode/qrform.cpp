/*
 * Builds the QR code wizard page, with a live picture of the symbol beside a status line. A change
 * of address or of either colour runs updatePreview(), which reads the controls through
 * settings(), encodes the address, hands the result to QrPreview and writes the status. QrPreview
 * keeps its own copies of symbol and colours and paints from them whenever Qt asks for a repaint.
 */
#include "qrform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

#include <cmath>

#include "colorbutton.h"
#include "qrcode.h"

namespace vantelle::wizards {

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The sRGB channels must
// be made linear before they are weighted, or the contrast ratio in updatePreview() would be
// wrong.
double luminance(const QColor &c)
{
    const auto linear
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

QrPreview::QrPreview(QWidget *parent)
    : QWidget(parent)
{
    // Enough for a version 10 symbol: 57 modules and the margins make 65, so one whole pixel is
    // left for each.
    setMinimumSize(80, 80);
}

void QrPreview::setSymbol(const qr::Symbol &symbol, const QColor &dark, const QColor &light)
{
    m_symbol = symbol;
    m_dark = dark;
    m_light = light;
    update();
}

void QrPreview::paintEvent(QPaintEvent *)
{
    // A default or failed symbol has no modules to read, so nothing is drawn.
    if (!m_symbol.valid())
        return;
    QPainter painter(this);
    const int side = m_symbol.size + 8;
    // Whole pixels keep the modules equal and their edges sharp. Version 1 has 21 modules, so with
    // a quiet zone of 4 on either side it needs 29; an 80 pixel square then gives unit 2, a 58
    // pixel picture and an offset of 11.
    const int unit = qMax(1, qMin(width(), height()) / side);
    const int x0 = (width() - unit * side) / 2;
    const int y0 = (height() - unit * side) / 2;
    painter.fillRect(x0, y0, unit * side, unit * side, m_light);
    for (int y = 0; y < m_symbol.size; ++y)
        for (int x = 0; x < m_symbol.size; ++x)
            if (m_symbol.dark(x, y))
                painter.fillRect(x0 + (x + 4) * unit, y0 + (y + 4) * unit, unit, unit, m_dark);
}

QrForm::QrForm(QWidget *parent)
    : WizardPage(QStringLiteral("行動條碼（QR 碼）"),
        QStringLiteral("把網址畫成 QR 碼（SVG，不需網路），訪客用手機掃描即可開啟。"), parent)
{
    setObjectName(QStringLiteral("Form_QrCode"));
    const QrSettings defaults;

    m_address = new QLineEdit(defaults.address, this);
    m_address->setObjectName(QStringLiteral("LineEdit_Address"));
    addField(0, 0, QStringLiteral("網址："), m_address, true);

    m_caption = new QLineEdit(defaults.caption, this);
    m_caption->setObjectName(QStringLiteral("LineEdit_Caption"));
    addField(1, 0, QStringLiteral("說明文字："), m_caption, true);

    m_moduleSize = new QSpinBox(this);
    m_moduleSize->setObjectName(QStringLiteral("SpinBox_ModuleSize"));
    m_moduleSize->setRange(2, 12);
    m_moduleSize->setValue(defaults.moduleSize);
    m_moduleSize->setSuffix(QStringLiteral(" 像素"));
    addField(2, 0, QStringLiteral("每格大小："), m_moduleSize);

    m_showAddress = new QCheckBox(QStringLiteral("在下方顯示網址"), this);
    m_showAddress->setObjectName(QStringLiteral("CheckBox_ShowAddress"));
    m_showAddress->setChecked(defaults.showAddress);
    addPlain(2, 1, m_showAddress);

    m_dark = addColorField(
        3, 0, QStringLiteral("深色："), QStringLiteral("ColorButton_Dark"), defaults.dark);
    m_light = addColorField(
        3, 1, QStringLiteral("淺色："), QStringLiteral("ColorButton_Light"), defaults.light);

    m_copyButton = new QCheckBox(QStringLiteral("加上「複製網址」按鈕"), this);
    m_copyButton->setObjectName(QStringLiteral("CheckBox_CopyButton"));
    m_copyButton->setChecked(defaults.copyButton);
    addPlain(4, 0, m_copyButton, true);

    auto *box = new QGroupBox(QStringLiteral("預覽"), this);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(8, 4, 8, 6);
    m_preview = new QrPreview(box);
    m_status = new QLabel(box);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    boxLayout->addWidget(m_preview, 1);
    boxLayout->addWidget(m_status, 1);
    addBelow(box, 1);

    // Only the address and the colours affect the picture or the status, so the other controls
    // need no connection.
    connect(m_address, &QLineEdit::textChanged, this, &QrForm::updatePreview);
    connect(m_dark, &ColorButton::colorChanged, this, &QrForm::updatePreview);
    connect(m_light, &ColorButton::colorChanged, this, &QrForm::updatePreview);
    // The starting values were set before the signals were connected, so the first picture needs a
    // direct call. It reads the controls through settings(), so they must exist by now.
    updatePreview();
}

QrSettings QrForm::settings() const
{
    QrSettings s;
    // Spaces around a pasted address neither reach the symbol nor count towards its bytes.
    s.address = m_address->text().trimmed();
    s.caption = m_caption->text();
    s.moduleSize = m_moduleSize->value();
    s.showAddress = m_showAddress->isChecked();
    s.copyButton = m_copyButton->isChecked();
    s.dark = m_dark->color();
    s.light = m_light->color();
    return s;
}

void QrForm::updatePreview()
{
    const QrSettings s = settings();
    const qr::Symbol symbol = qrSymbol(s.address);
    m_preview->setSymbol(symbol, s.dark, s.light);
    // Capacity is measured in bytes, not characters; a Chinese character commonly takes three in
    // UTF-8.
    const int bytes = static_cast<int>(s.address.toUtf8().size());
    QString status;
    if (!symbol.valid()) {
        status = QStringLiteral("網址太長：%1 位元組，最多 %2 位元組。")
                     .arg(bytes)
                     .arg(qr::byteCapacity(qr::maxVersion));
    } else {
        status = QStringLiteral("版本 %1（%2×%2 格），容錯等級 M，%3 位元組。")
                     .arg(symbol.version)
                     .arg(symbol.size)
                     .arg(bytes);
        // The 0.05 terms belong to the WCAG contrast formula and keep the divisor above zero. Mid
        // grey 0x808080 on white gives 1.05 / 0.266, about 3.95, which draws the warning; the
        // default colours reach about 17.7.
        const double a = luminance(s.dark) + 0.05;
        const double b = luminance(s.light) + 0.05;
        // Readers want dark modules on a light ground with a clear difference.
        if (a >= b || b / a < 4.0)
            status += QStringLiteral("\n深淺對比不足，手機可能掃不到。");
    }
    m_status->setText(status);
}

} // namespace vantelle::wizards
