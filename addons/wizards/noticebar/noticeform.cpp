/*
 * Edits a NoticeSettings and shows roughly how the bar will look. The constructor builds the
 * fields from a default NoticeSettings and connects their signals to updatePreview, which reads
 * the form back through settings() and recolours the sample bar. The link goes through the same
 * safeLinkAddress as the page code, so preview and page agree on whether there is one.
 */
#include "noticeform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "noticecode.h"

namespace vantelle::wizards {

namespace {

// The light colours of each kind, as the page shows them.
struct Look
{
    QColor text;
    QColor background;
    QColor edge;
};

// These values repeat the light colours in the style sheet of noticecode.cpp; a change there has
// to be made here too.
Look lookOf(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Warning:
        return { QColor(0x5c, 0x3d, 0x00), QColor(0xff, 0xf4, 0xd6), QColor(0xb7, 0x79, 0x1f) };
    case NoticeKind::Success:
        return { QColor(0x14, 0x53, 0x2d), QColor(0xe6, 0xf6, 0xea), QColor(0x2f, 0x85, 0x5a) };
    case NoticeKind::Urgent:
        return { Qt::white, QColor(0xb9, 0x1c, 0x1c), QColor(0x7f, 0x1d, 0x1d) };
    case NoticeKind::Info:
        break;
    }
    return { QColor(0x0b, 0x3d, 0x6e), QColor(0xe8, 0xf1, 0xfb), QColor(0x25, 0x63, 0xa8) };
}

} // namespace

NoticeForm::NoticeForm(QWidget *parent)
    : WizardPage(QStringLiteral("公告橫條"),
        QStringLiteral("在網頁上方顯示一則公告，可捲動顯示（附暫停鈕）、加上連結，讓訪客關閉。"),
        parent)
{
    setObjectName(QStringLiteral("Form_Notice"));
    const NoticeSettings defaults;

    m_text = new QLineEdit(defaults.text, this);
    m_text->setObjectName(QStringLiteral("LineEdit_Text"));
    addField(0, 0, QStringLiteral("公告內容："), m_text, true);

    m_linkText = new QLineEdit(defaults.linkText, this);
    m_linkText->setObjectName(QStringLiteral("LineEdit_LinkText"));
    addField(1, 0, QStringLiteral("連結文字："), m_linkText);

    m_linkAddress = new QLineEdit(defaults.linkAddress, this);
    m_linkAddress->setObjectName(QStringLiteral("LineEdit_LinkAddress"));
    m_linkAddress->setPlaceholderText(QStringLiteral("空白則不加連結"));
    addField(1, 1, QStringLiteral("連結網址："), m_linkAddress);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("ComboBox_Kind"));
    // The items must stand in the order of NoticeKind: the default is set by casting the enum to
    // an index, and settings() casts the index back.
    m_kind->addItem(QStringLiteral("資訊（藍）"), QStringLiteral("info"));
    m_kind->addItem(QStringLiteral("注意（黃）"), QStringLiteral("warning"));
    m_kind->addItem(QStringLiteral("完成（綠）"), QStringLiteral("success"));
    m_kind->addItem(QStringLiteral("緊急（紅）"), QStringLiteral("urgent"));
    m_kind->setCurrentIndex(static_cast<int>(defaults.kind));
    addField(2, 0, QStringLiteral("樣式："), m_kind);

    m_duration = new QSpinBox(this);
    m_duration->setObjectName(QStringLiteral("SpinBox_Duration"));
    // The same limits as the clamp in noticeCode, so a value shown here reaches the page
    // unchanged.
    m_duration->setRange(4, 120);
    m_duration->setValue(defaults.duration);
    m_duration->setSuffix(QStringLiteral(" 秒一圈"));
    addField(2, 1, QStringLiteral("捲動速度："), m_duration);

    m_scroll = new QCheckBox(QStringLiteral("文字捲動（附暫停鈕）"), this);
    m_scroll->setObjectName(QStringLiteral("CheckBox_Scroll"));
    m_scroll->setChecked(defaults.scroll);
    addPlain(3, 0, m_scroll);

    m_closable = new QCheckBox(QStringLiteral("可關閉"), this);
    m_closable->setObjectName(QStringLiteral("CheckBox_Closable"));
    m_closable->setChecked(defaults.closable);
    addPlain(3, 1, m_closable);

    m_remember = new QCheckBox(QStringLiteral("關閉後不再顯示"), this);
    m_remember->setObjectName(QStringLiteral("CheckBox_Remember"));
    m_remember->setChecked(defaults.remember);
    addPlain(4, 1, m_remember);

    auto *box = new QGroupBox(QStringLiteral("預覽"), this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 4, 8, 6);
    m_bar = new QFrame(box);
    // Without this the bar would not paint the background colour that updatePreview puts in its
    // palette.
    m_bar->setAutoFillBackground(true);
    m_bar->setFrameShape(QFrame::Box);
    auto *barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(10, 4, 10, 4);
    m_barText = new QLabel(m_bar);
    // The text is the user's; as plain text, a typed tag shows as it is instead of being read as
    // markup.
    m_barText->setTextFormat(Qt::PlainText);
    m_barText->setWordWrap(true);
    barLayout->addWidget(m_barText, 1);
    m_warning = new QLabel(box);
    m_warning->setObjectName(QStringLiteral("Label_Warning"));
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    boxLayout->addWidget(m_bar);
    boxLayout->addWidget(m_warning);
    boxLayout->addStretch();
    addBelow(box, 1);

    // Connected after the fields have their values, so filling them does not run updatePreview
    // while the preview labels are still null; the call at the end draws the first state.
    // m_duration is not connected, as the preview shows no speed.
    for (QLineEdit *edit : { m_text, m_linkText, m_linkAddress })
        connect(edit, &QLineEdit::textChanged, this, &NoticeForm::updatePreview);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &NoticeForm::updatePreview);
    for (QCheckBox *check : { m_scroll, m_closable, m_remember })
        connect(check, &QCheckBox::toggled, this, &NoticeForm::updatePreview);
    updatePreview();
}

NoticeSettings NoticeForm::settings() const
{
    NoticeSettings s;
    s.text = m_text->text();
    s.linkText = m_linkText->text();
    s.linkAddress = m_linkAddress->text();
    // currentIndex() is -1 with nothing selected; the clamp makes that Info.
    s.kind = static_cast<NoticeKind>(qBound(0, m_kind->currentIndex(), 3));
    s.scroll = m_scroll->isChecked();
    s.duration = m_duration->value();
    s.closable = m_closable->isChecked();
    // Remembering depends on closing: a box still ticked but disabled counts as off.
    s.remember = s.closable && m_remember->isChecked();
    return s;
}

void NoticeForm::updatePreview()
{
    const NoticeSettings s = settings();
    // Disabling keeps the number or the tick, so it is back when the option is turned on again.
    m_duration->setEnabled(s.scroll);
    m_remember->setEnabled(s.closable);

    const Look look = lookOf(s.kind);
    // Starts from the current palette so that the other roles stay. m_barText is a child of m_bar
    // and inherits the text colour.
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, look.background);
    palette.setColor(QPalette::WindowText, look.text);
    palette.setColor(QPalette::Light, look.edge);
    palette.setColor(QPalette::Dark, look.edge);
    m_bar->setPalette(palette);

    const QString link = safeLinkAddress(s.linkAddress);
    QString text = s.text;
    if (!link.isEmpty())
        text += u"  〔" + (s.linkText.trimmed().isEmpty() ? link : s.linkText) + u'〕';
    if (s.scroll)
        text += QStringLiteral("  ［暫停］");
    if (s.closable)
        text += QStringLiteral("  ×");
    m_barText->setText(text);
    m_warning->setText(!s.linkAddress.trimmed().isEmpty() && link.isEmpty()
            ? QStringLiteral(
                "這個網址不能當連結（只接受 http、https、mailto、tel 或相對網址），將不加連結。")
            : QString());
}

} // namespace vantelle::wizards
