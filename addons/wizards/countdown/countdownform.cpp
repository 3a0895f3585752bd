/*
 * Builds the countdown wizard's input page with a sample of the result. The constructor fills the
 * widgets from a default CountdownSettings, then connects their change signals to updatePreview().
 * That method takes a fresh value from settings(), enables or disables the dependent inputs and
 * redraws the sample for the current moment. The entry points call settings() too when the host
 * wants code, so the widgets are the single source of the user's choices.
 */
#include "countdownform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "colorbutton.h"

namespace vantelle::wizards {

CountdownForm::CountdownForm(QWidget *parent)
    : WizardPage(QStringLiteral("倒數計時"),
        QStringLiteral("倒數到指定的日期與時間，可自訂標題、單位文字與歸零時顯示的訊息。"), parent)
{
    setObjectName(QStringLiteral("Form_Countdown"));
    const CountdownSettings defaults;

    m_target = new QDateTimeEdit(defaults.target, this);
    m_target->setObjectName(QStringLiteral("DateTimeEdit_Target"));
    // No seconds are shown, so the user picks whole minutes; the default target has 0 seconds.
    m_target->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    m_target->setCalendarPopup(true);
    addField(0, 0, QStringLiteral("目標時間："), m_target);

    m_title = new QLineEdit(defaults.title, this);
    m_title->setObjectName(QStringLiteral("LineEdit_Title"));
    addField(0, 1, QStringLiteral("標題："), m_title);

    auto *labels = new QWidget(this);
    auto *labelsLayout = new QHBoxLayout(labels);
    labelsLayout->setContentsMargins(0, 0, 0, 0);
    // Both arrays share their index with m_labels: 0 days, 1 hours, 2 minutes, 3 seconds.
    // settings() and updatePreview() rely on that order.
    const QString names[4] = { QStringLiteral("LineEdit_Days"), QStringLiteral("LineEdit_Hours"),
        QStringLiteral("LineEdit_Minutes"), QStringLiteral("LineEdit_Seconds") };
    const QString texts[4]
        = { defaults.dayLabel, defaults.hourLabel, defaults.minuteLabel, defaults.secondLabel };
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLineEdit(texts[i], labels);
        m_labels[i]->setObjectName(names[i]);
        labelsLayout->addWidget(m_labels[i]);
    }
    // The container takes no keyboard focus itself, so the caption is tied to the first edit
    // inside it.
    addField(1, 0, QStringLiteral("單位文字："), labels, true)->setBuddy(m_labels[0]);

    m_seconds = new QCheckBox(QStringLiteral("顯示秒數"), this);
    m_seconds->setObjectName(QStringLiteral("CheckBox_Seconds"));
    m_seconds->setChecked(defaults.showSeconds);
    addPlain(2, 0, m_seconds);

    m_atZero = new QComboBox(this);
    m_atZero->setObjectName(QStringLiteral("ComboBox_AtZero"));
    // settings() goes by index, so the message must stay first and the zeros second. A combo box
    // selects its first item by itself, which agrees with the default of Message.
    m_atZero->addItem(QStringLiteral("顯示訊息"), QStringLiteral("message"));
    m_atZero->addItem(QStringLiteral("停在零"), QStringLiteral("zeros"));
    addField(2, 1, QStringLiteral("歸零時："), m_atZero);

    m_done = new QLineEdit(defaults.doneText, this);
    m_done->setObjectName(QStringLiteral("LineEdit_DoneText"));
    addField(3, 0, QStringLiteral("歸零訊息："), m_done, true);

    m_textColor = addColorField(
        4, 0, QStringLiteral("文字顏色："), QStringLiteral("ColorButton_Text"), defaults.textColor);
    m_background = addColorField(4, 1, QStringLiteral("背景顏色："),
        QStringLiteral("ColorButton_Background"), defaults.background);
    m_accent = addColorField(
        5, 0, QStringLiteral("數字顏色："), QStringLiteral("ColorButton_Accent"), defaults.accent);

    auto *box = new QGroupBox(QStringLiteral("預覽"), this);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(8, 4, 8, 6);
    m_face = new QFrame(box);
    m_face->setAutoFillBackground(true);
    auto *faceLayout = new QVBoxLayout(m_face);
    faceLayout->setContentsMargins(14, 4, 14, 4);
    faceLayout->setSpacing(2);
    m_heading = new QLabel(m_face);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setAlignment(Qt::AlignCenter);
    m_numbers = new QLabel(m_face);
    m_numbers->setTextFormat(Qt::PlainText);
    m_numbers->setAlignment(Qt::AlignCenter);
    QFont big = m_numbers->font();
    big.setBold(true);
    // pointSizeF() is negative for a font sized in pixels. The other branch then applies the same
    // factor of 1.4 in whole pixels, so 15 becomes 21.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.4);
    else
        big.setPixelSize(big.pixelSize() * 7 / 5);
    m_numbers->setFont(big);
    faceLayout->addWidget(m_heading);
    faceLayout->addWidget(m_numbers);
    boxLayout->addStretch();
    boxLayout->addWidget(m_face, 0, Qt::AlignVCenter);
    boxLayout->addStretch();
    addBelow(box, 1);

    // Connections come last because updatePreview() uses every widget, including the preview
    // labels; an earlier signal would reach null pointers.
    connect(m_target, &QDateTimeEdit::dateTimeChanged, this, &CountdownForm::updatePreview);
    for (QLineEdit *edit : { m_title, m_labels[0], m_labels[1], m_labels[2], m_labels[3], m_done })
        connect(edit, &QLineEdit::textChanged, this, &CountdownForm::updatePreview);
    connect(m_seconds, &QCheckBox::toggled, this, &CountdownForm::updatePreview);
    connect(m_atZero, &QComboBox::currentIndexChanged, this, &CountdownForm::updatePreview);
    for (ColorButton *button : { m_textColor, m_background, m_accent })
        connect(button, &ColorButton::colorChanged, this, &CountdownForm::updatePreview);
    updatePreview();
}

CountdownSettings CountdownForm::settings() const
{
    CountdownSettings s;
    s.target = m_target->dateTime();
    s.title = m_title->text();
    s.dayLabel = m_labels[0]->text();
    s.hourLabel = m_labels[1]->text();
    s.minuteLabel = m_labels[2]->text();
    s.secondLabel = m_labels[3]->text();
    s.showSeconds = m_seconds->isChecked();
    // Every index but 1 counts as Message, including the -1 of an empty selection.
    s.atZero = m_atZero->currentIndex() == 1 ? CountdownAtZero::Zeros : CountdownAtZero::Message;
    s.doneText = m_done->text();
    s.textColor = m_textColor->color();
    s.background = m_background->color();
    s.accent = m_accent->color();
    return s;
}

void CountdownForm::updatePreview()
{
    const CountdownSettings s = settings();
    // Inputs without effect are greyed out but keep their text, so it is back when the option is
    // switched on again. Enabling a widget does not emit textChanged, so this cannot call the
    // method again.
    m_done->setEnabled(s.atZero == CountdownAtZero::Message);
    m_labels[3]->setEnabled(s.showSeconds);

    QPalette palette = m_face->palette();
    palette.setColor(QPalette::Window, s.background);
    palette.setColor(QPalette::WindowText, s.textColor);
    m_face->setPalette(palette);
    // The numbers get a palette of their own for the accent colour, while the heading keeps the
    // text colour inherited from the face.
    QPalette numbers = m_numbers->palette();
    numbers.setColor(QPalette::WindowText, s.accent);
    m_numbers->setPalette(numbers);

    // The time left at the moment of the change: the form runs no timer.
    const qint64 left = qMax<qint64>(0, QDateTime::currentDateTime().secsTo(s.target));
    m_heading->setText(s.title);
    // The same blank test as in countdownCode(), so the heading shows only when the page would
    // have a title.
    m_heading->setVisible(!s.title.trimmed().isEmpty());
    // A target in the past was clamped to 0 above, so it is treated like one just reached.
    if (left == 0 && s.atZero == CountdownAtZero::Message) {
        m_numbers->setText(s.doneText);
        return;
    }
    // Pads to two digits, as pad() does in the page script; days are left unpadded there and here.
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Division and remainder run left to right, so each unit drops what the larger ones hold:
    // 200000 seconds give 2 days, 07 hours, 33 minutes and 20 seconds.
    QString text = QString::number(left / 86400) + u' ' + s.dayLabel + u"  " + two(left / 3600 % 24)
        + u' ' + s.hourLabel + u"  " + two(left / 60 % 60) + u' ' + s.minuteLabel;
    // With seconds off the remainder is dropped, not rounded: 59 seconds left reads as 00 minutes.
    if (s.showSeconds)
        text += u"  " + two(left % 60) + u' ' + s.secondLabel;
    m_numbers->setText(text);
}

} // namespace vantelle::wizards
