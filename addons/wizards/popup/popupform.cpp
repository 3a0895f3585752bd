/*
 * Edits the settings of a popup and returns them as a PopupSettings. The constructor fills each
 * field from a default-constructed PopupSettings, so the starting values live in that struct
 * alone. After that the widgets themselves hold the state, and settings() reads them afresh on
 * each call. The trigger box also decides, through updateTrigger, which of the other fields can be
 * edited.
 */
#include "popupform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "colorbutton.h"

namespace vantelle::wizards {

PopupForm::PopupForm(QWidget *parent)
    : WizardPage(QStringLiteral("彈出視窗"),
        QStringLiteral("在網頁載入後或按下按鈕時，以對話視窗顯示公告或訊息。"), parent)
{
    setObjectName(QStringLiteral("Form_Popup"));
    const PopupSettings defaults;

    m_title = new QLineEdit(defaults.title, this);
    m_title->setObjectName(QStringLiteral("LineEdit_Title"));
    m_title->setMaxLength(200);
    addField(0, 0, QStringLiteral("視窗標題："), m_title, true);

    m_message = new QPlainTextEdit(defaults.message, this);
    m_message->setObjectName(QStringLiteral("PlainTextEdit_Message"));
    // Tab moves on to the next field; otherwise it would insert a tab character and keyboard users
    // could not leave the box with it.
    m_message->setTabChangesFocus(true);
    // Room for three lines in the current font plus 14 pixels: a line spacing of 16 gives 16 * 3 +
    // 14 = 62.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 3 + 14);
    alignCaptionTop(addField(1, 0, QStringLiteral("視窗內容："), m_message, true));

    m_trigger = new QComboBox(this);
    m_trigger->setObjectName(QStringLiteral("ComboBox_Trigger"));
    // The items must stand in the order of PopupTrigger, because the default is selected by
    // casting the enum to an index. settings() and updateTrigger() likewise take index 1 to be the
    // button.
    m_trigger->addItem(QStringLiteral("網頁載入時"), QStringLiteral("load"));
    m_trigger->addItem(QStringLiteral("按下按鈕時"), QStringLiteral("button"));
    m_trigger->setCurrentIndex(static_cast<int>(defaults.trigger));
    addField(2, 0, QStringLiteral("開啟時機："), m_trigger);

    m_buttonText = new QLineEdit(defaults.buttonText, this);
    m_buttonText->setObjectName(QStringLiteral("LineEdit_ButtonText"));
    m_buttonText->setMaxLength(100);
    addField(2, 1, QStringLiteral("按鈕文字："), m_buttonText);

    m_delay = new QSpinBox(this);
    m_delay->setObjectName(QStringLiteral("SpinBox_Delay"));
    // Seconds; 0 opens the window as soon as the page has loaded.
    m_delay->setRange(0, 120);
    m_delay->setValue(defaults.delay);
    m_delay->setSuffix(QStringLiteral(" 秒"));
    addField(3, 0, QStringLiteral("延遲時間："), m_delay);

    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("SpinBox_Width"));
    m_width->setRange(200, 1200);
    m_width->setSingleStep(20);
    m_width->setValue(defaults.width);
    m_width->setSuffix(QStringLiteral(" 像素"));
    addField(3, 1, QStringLiteral("視窗寬度："), m_width);

    m_titleBackground = addColorField(4, 0, QStringLiteral("標題顏色："),
        QStringLiteral("ColorButton_TitleBackground"), defaults.titleBackground);

    m_textColor = addColorField(
        4, 1, QStringLiteral("文字顏色："), QStringLiteral("ColorButton_Text"), defaults.textColor);

    m_background = addColorField(5, 0, QStringLiteral("背景顏色："),
        QStringLiteral("ColorButton_Background"), defaults.background);

    m_once = new QCheckBox(QStringLiteral("每位訪客只顯示一次"), this);
    m_once->setObjectName(QStringLiteral("CheckBox_Once"));
    m_once->setChecked(defaults.oncePerVisitor);
    addPlain(5, 1, m_once);

    auto *room = new QWidget(this);
    addBelow(room, 1);

    // Connected after the default index was set, so that change called nothing; the direct call
    // below sets the first state. It needs the button text, delay and once-only widgets to exist
    // already.
    connect(m_trigger, &QComboBox::currentIndexChanged, this, &PopupForm::updateTrigger);
    updateTrigger();
}

PopupSettings PopupForm::settings() const
{
    PopupSettings s;
    s.title = m_title->text();
    s.message = m_message->toPlainText();
    // Whatever is not index 1 counts as page load, an empty selection included.
    s.trigger = m_trigger->currentIndex() == 1 ? PopupTrigger::Button : PopupTrigger::PageLoad;
    // Fields that are disabled for the chosen trigger are read too. Their values stay in the
    // settings, and the generated script passes over the ones that do not apply.
    s.buttonText = m_buttonText->text();
    s.delay = m_delay->value();
    s.width = m_width->value();
    s.oncePerVisitor = m_once->isChecked();
    s.titleBackground = m_titleBackground->color();
    s.textColor = m_textColor->color();
    s.background = m_background->color();
    return s;
}

// Only enables and disables, and never clears a field, so switching the trigger back and forth
// loses nothing the user has entered.
void PopupForm::updateTrigger()
{
    // Delay and once-only belong to the automatic opening, the caption to the button.
    const bool button = m_trigger->currentIndex() == 1;
    m_buttonText->setEnabled(button);
    m_delay->setEnabled(!button);
    m_once->setEnabled(!button);
}

} // namespace vantelle::wizards
