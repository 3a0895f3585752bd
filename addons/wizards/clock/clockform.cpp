/*
 * Builds the clock wizard's input page and keeps a sample clock in step with it. The constructor
 * fills the widgets from a default ClockSettings and then connects their change signals to
 * updatePreview(). That method reads the widgets back through settings(), the same call the entry
 * points use when the host asks for code, so preview and page start from the same values. The
 * widgets themselves are the only store of the user's choices.
 */
#include "clockform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "colorbutton.h"

namespace vantelle::wizards {

namespace {

// The clock as the page shows it, for the preview.
QString timeText(const QTime &time, const ClockSettings &s)
{
    // Must stay in step with tick() in the generated script, which formats the time by the same
    // rules.
    int hours = time.hour();
    QString text;
    if (s.twelveHour) {
        text = hours < 12 ? QStringLiteral("上午 ") : QStringLiteral("下午 ");
        // Midnight and noon both read 12, while 15 gives 3. The hour is not padded in this mode.
        hours = hours % 12 == 0 ? 12 : hours % 12;
        text += QString::number(hours);
    } else {
        // Width 2, base 10, filled with zeros: 9 becomes 09.
        text = QStringLiteral("%1").arg(hours, 2, 10, QLatin1Char('0'));
    }
    text += QStringLiteral(":%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (s.showSeconds)
        text += QStringLiteral(":%1").arg(time.second(), 2, 10, QLatin1Char('0'));
    return text;
}

QString dateText(const QDate &date)
{
    // Monday comes first because dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the
    // minus one below. The date must be valid, as an invalid one reports day 0.
    static constexpr char16_t weekdays[] = u"一二三四五六日";
    return QString::number(date.year()) + u'年' + QString::number(date.month()) + u'月'
        + QString::number(date.day()) + u"日 星期" + QChar(weekdays[date.dayOfWeek() - 1]);
}

} // namespace

ClockForm::ClockForm(QWidget *parent)
    : WizardPage(QStringLiteral("數位時鐘"),
        QStringLiteral("在網頁上顯示每秒更新的時間，可選擇時制、日期、顏色與外觀。"), parent)
{
    setObjectName(QStringLiteral("Form_Clock"));
    const ClockSettings defaults;

    m_hours = new QComboBox(this);
    m_hours->setObjectName(QStringLiteral("ComboBox_Hours"));
    // settings() compares the item data with 12, so the item order matters only to
    // setCurrentIndex() below.
    m_hours->addItem(QStringLiteral("24 小時制"), 24);
    m_hours->addItem(QStringLiteral("12 小時制"), 12);
    m_hours->setCurrentIndex(defaults.twelveHour ? 1 : 0);
    addField(0, 0, QStringLiteral("時間制式："), m_hours);

    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("ComboBox_Style"));
    // Items must keep the order of the ClockStyle enumerators, since the index is converted to and
    // from the enum by a cast.
    m_style->addItem(QStringLiteral("簡潔"), QStringLiteral("plain"));
    m_style->addItem(QStringLiteral("電子數字"), QStringLiteral("digital"));
    m_style->addItem(QStringLiteral("圓角卡片"), QStringLiteral("card"));
    m_style->setCurrentIndex(static_cast<int>(defaults.style));
    addField(0, 1, QStringLiteral("外觀樣式："), m_style);

    m_seconds = new QCheckBox(QStringLiteral("顯示秒數"), this);
    m_seconds->setObjectName(QStringLiteral("CheckBox_Seconds"));
    m_seconds->setChecked(defaults.showSeconds);
    addPlain(1, 0, m_seconds);

    m_date = new QCheckBox(QStringLiteral("顯示日期與星期"), this);
    m_date->setObjectName(QStringLiteral("CheckBox_Date"));
    m_date->setChecked(defaults.showDate);
    addPlain(1, 1, m_date);

    m_textColor = addColorField(
        2, 0, QStringLiteral("文字顏色："), QStringLiteral("ColorButton_Text"), defaults.textColor);

    m_background = addColorField(2, 1, QStringLiteral("背景顏色："),
        QStringLiteral("ColorButton_Background"), defaults.background);

    m_fontSize = new QSpinBox(this);
    m_fontSize->setObjectName(QStringLiteral("SpinBox_FontSize"));
    m_fontSize->setRange(10, 120);
    m_fontSize->setValue(defaults.fontSize);
    m_fontSize->setSuffix(QStringLiteral(" 像素"));
    addField(3, 0, QStringLiteral("字型大小："), m_fontSize);

    auto *box = new QGroupBox(QStringLiteral("預覽"), this);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(8, 6, 8, 8);
    m_face = new QFrame(box);
    // Without this a child widget does not paint its own Window colour, and the chosen background
    // would not show.
    m_face->setAutoFillBackground(true);
    auto *faceLayout = new QVBoxLayout(m_face);
    faceLayout->setContentsMargins(14, 6, 14, 6);
    faceLayout->setSpacing(0);
    m_time = new QLabel(m_face);
    m_time->setTextFormat(Qt::PlainText);
    m_time->setAlignment(Qt::AlignCenter);
    m_day = new QLabel(m_face);
    m_day->setTextFormat(Qt::PlainText);
    m_day->setAlignment(Qt::AlignCenter);
    faceLayout->addWidget(m_time);
    faceLayout->addWidget(m_day);
    // Equal stretches on both sides keep the face centred at its natural width.
    boxLayout->addStretch();
    boxLayout->addWidget(m_face, 0, Qt::AlignVCenter);
    boxLayout->addStretch();
    addBelow(box, 1);

    // Connected only after all widgets exist: updatePreview() dereferences every one of them, so a
    // signal sent while the form is being filled would meet null pointers. The direct call at the
    // end draws the first preview.
    connect(m_hours, &QComboBox::currentIndexChanged, this, &ClockForm::updatePreview);
    connect(m_style, &QComboBox::currentIndexChanged, this, &ClockForm::updatePreview);
    connect(m_seconds, &QCheckBox::toggled, this, &ClockForm::updatePreview);
    connect(m_date, &QCheckBox::toggled, this, &ClockForm::updatePreview);
    connect(m_textColor, &ColorButton::colorChanged, this, &ClockForm::updatePreview);
    connect(m_background, &ColorButton::colorChanged, this, &ClockForm::updatePreview);
    connect(m_fontSize, &QSpinBox::valueChanged, this, &ClockForm::updatePreview);
    updatePreview();
}

ClockSettings ClockForm::settings() const
{
    ClockSettings s;
    s.twelveHour = m_hours->currentData().toInt() == 12;
    s.showSeconds = m_seconds->isChecked();
    s.showDate = m_date->isChecked();
    s.textColor = m_textColor->color();
    s.background = m_background->color();
    s.fontSize = m_fontSize->value();
    // currentIndex() is -1 when nothing is selected; the bounds turn that into 0 and keep the cast
    // within the three enumerators.
    s.style = static_cast<ClockStyle>(qBound(0, m_style->currentIndex(), 2));
    return s;
}

void ClockForm::updatePreview()
{
    const ClockSettings s = settings();
    // Shown at the moment of the change: the form itself runs no timer.
    const QDateTime now = QDateTime::currentDateTime();

    // The labels inherit this palette from the face, so one change colours the background, both
    // texts and the digital frame.
    QPalette palette = m_face->palette();
    palette.setColor(QPalette::Window, s.background);
    palette.setColor(QPalette::WindowText, s.textColor);
    m_face->setPalette(palette);
    // Matches the page's CSS, where the digital style alone has a border, 2 pixels wide.
    m_face->setFrameShape(s.style == ClockStyle::Digital ? QFrame::Box : QFrame::NoFrame);
    m_face->setLineWidth(2);

    QFont timeFont = m_time->font();
    // The sample stops growing at 44 pixels; the generated page still gets the full size, up to
    // 120.
    timeFont.setPixelSize(qMin(s.fontSize, 44));
    timeFont.setBold(true);
    if (s.style == ClockStyle::Digital)
        timeFont.setStyleHint(QFont::Monospace);
    m_time->setFont(timeFont);
    m_time->setText(timeText(now.time(), s));

    QFont dayFont = m_day->font();
    // The same 42 percent as the page's .42em, in whole pixels and never below 10: size 36 gives
    // 15, while size 20 gives 8 and is raised to 10.
    dayFont.setPixelSize(qMax(10, qMin(s.fontSize, 44) * 42 / 100));
    m_day->setFont(dayFont);
    m_day->setText(dateText(now.date()));
    m_day->setVisible(s.showDate);
}

} // namespace vantelle::wizards
