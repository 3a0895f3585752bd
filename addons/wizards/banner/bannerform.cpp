/*
 * Builds the input page for a scrolling banner and keeps a still preview of it up to date. The
 * widgets themselves hold the current values: settings() reads them afresh on each call, and the
 * preview draws from that same result. Changes to what the preview can show arrive by signal and
 * redraw it whole.
 */
#include "bannerform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "colorbutton.h"

namespace vantelle::wizards {

BannerForm::BannerForm(QWidget *parent)
    : WizardPage(QStringLiteral("跑馬燈文字"),
        QStringLiteral("輸入要捲動的文字並選擇方向、速度與顏色，設定完成後即可預覽、複製或儲存。"),
        parent)
{
    setObjectName(QStringLiteral("Form_Banner"));
    // Starting values come from the struct's own defaults, so they are set in one place.
    const BannerSettings defaults;

    m_text = new QLineEdit(defaults.text, this);
    m_text->setObjectName(QStringLiteral("LineEdit_Text"));
    m_text->setMaxLength(500);
    addField(0, 0, QStringLiteral("顯示文字："), m_text, true);

    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("ComboBox_Direction"));
    // The order of the entries is part of the code: settings() casts the row number to
    // BannerDirection, so entries must stand as the enum's values do.
    m_direction->addItem(QStringLiteral("向左捲動"), QStringLiteral("left"));
    m_direction->addItem(QStringLiteral("向右捲動"), QStringLiteral("right"));
    m_direction->addItem(QStringLiteral("向上捲動"), QStringLiteral("up"));
    m_direction->addItem(QStringLiteral("向下捲動"), QStringLiteral("down"));
    addField(1, 0, QStringLiteral("捲動方向："), m_direction);

    m_speed = new QSpinBox(this);
    m_speed->setObjectName(QStringLiteral("SpinBox_Speed"));
    m_speed->setRange(10, 600);
    m_speed->setSingleStep(10);
    m_speed->setValue(defaults.speed);
    m_speed->setSuffix(QStringLiteral(" 像素/秒"));
    addField(1, 1, QStringLiteral("捲動速度："), m_speed);

    m_textColor = addColorField(
        2, 0, QStringLiteral("文字顏色："), QStringLiteral("ColorButton_Text"), defaults.textColor);

    m_background = addColorField(2, 1, QStringLiteral("背景顏色："),
        QStringLiteral("ColorButton_Background"), defaults.background);

    m_fontSize = new QSpinBox(this);
    m_fontSize->setObjectName(QStringLiteral("SpinBox_FontSize"));
    m_fontSize->setRange(8, 96);
    m_fontSize->setValue(defaults.fontSize);
    m_fontSize->setSuffix(QStringLiteral(" 像素"));
    addField(3, 0, QStringLiteral("字型大小："), m_fontSize);

    m_pause = new QCheckBox(QStringLiteral("滑鼠停留時暫停"), this);
    m_pause->setObjectName(QStringLiteral("CheckBox_PauseOnHover"));
    m_pause->setChecked(defaults.pauseOnHover);
    addPlain(3, 1, m_pause);

    auto *box = new QGroupBox(QStringLiteral("預覽"), this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 6, 8, 8);
    m_preview = new QLabel(box);
    // A label does not paint its Window colour by default, and the chosen background would not
    // show.
    m_preview->setAutoFillBackground(true);
    // Typed text such as "<b>" is shown as it is instead of being taken for rich text.
    m_preview->setTextFormat(Qt::PlainText);
    // Ignoring the width hint keeps a long text, up to 500 characters, from widening the whole
    // page.
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_preview->setIndent(8);
    boxLayout->addStretch();
    boxLayout->addWidget(m_preview);
    boxLayout->addStretch();
    addBelow(box, 1);

    // Speed and pause are not connected, as a preview that stands still has nothing to show for
    // them.
    connect(m_text, &QLineEdit::textChanged, this, &BannerForm::updatePreview);
    connect(m_direction, &QComboBox::currentIndexChanged, this, &BannerForm::updatePreview);
    connect(m_textColor, &ColorButton::colorChanged, this, &BannerForm::updatePreview);
    connect(m_background, &ColorButton::colorChanged, this, &BannerForm::updatePreview);
    connect(m_fontSize, &QSpinBox::valueChanged, this, &BannerForm::updatePreview);
    // Fills the preview for the first time. It reads every field through settings(), so it must
    // come after all of them are created.
    updatePreview();
}

BannerSettings BannerForm::settings() const
{
    BannerSettings s;
    s.text = m_text->text();
    s.speed = m_speed->value();
    // A combo box without a selection reports -1, which becomes 0, the first entry.
    s.direction = static_cast<BannerDirection>(qBound(0, m_direction->currentIndex(), 3));
    s.textColor = m_textColor->color();
    s.background = m_background->color();
    s.fontSize = m_fontSize->value();
    s.pauseOnHover = m_pause->isChecked();
    return s;
}

// Sets colours, font, height and wrapping anew each time, so nothing from the previous direction
// is left over.
void BannerForm::updatePreview()
{
    const BannerSettings s = settings();
    QPalette palette = m_preview->palette();
    palette.setColor(QPalette::Window, s.background);
    palette.setColor(QPalette::WindowText, s.textColor);
    m_preview->setPalette(palette);
    QFont font = m_preview->font();
    // Large sizes are shown smaller so that the box keeps its size.
    const int pixels = qMin(s.fontSize, 40);
    font.setPixelSize(pixels);
    m_preview->setFont(font);
    const bool vertical
        = s.direction == BannerDirection::Up || s.direction == BannerDirection::Down;
    // As high as the banner on the page: one line of 2.2 em, or the taller box when it
    // scrolls vertically, as far as the preview has room.
    if (vertical) {
        // At the largest preview size, 40 pixels, this asks for at least 120.
        m_preview->setMinimumHeight(pixels * 3);
        // Lifts the upper limit that setFixedHeight() sets in the other branch; without this the
        // preview would stay one line high after a switch from sideways to vertical.
        m_preview->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // Multiplied before dividing, since 22 / 10 alone would be 2 in whole numbers: 24 pixels
        // give 528 / 10 = 52.
        m_preview->setFixedHeight(pixels * 22 / 10);
    }
    // Wrapped and centred only when vertical, as the page's style does it.
    m_preview->setWordWrap(vertical);
    m_preview->setAlignment(vertical ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    m_preview->setText(s.text);
}

} // namespace vantelle::wizards
