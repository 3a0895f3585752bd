/*
 * Declares the form page that collects the popup's settings; its widgets are the only store of the
 * values, and settings() gathers them into a new struct.
 */
#pragma once

#include "popupsettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace vantelle::wizards {

class ColorButton;

class PopupForm : public WizardPage
{
    Q_OBJECT

public:
    explicit PopupForm(QWidget *parent);

    PopupSettings settings() const;

private:
    void updateTrigger();

    // Created in the constructor with the form as parent, which deletes them.
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QComboBox *m_trigger = nullptr;
    QLineEdit *m_buttonText = nullptr;
    QSpinBox *m_delay = nullptr;
    QSpinBox *m_width = nullptr;
    QCheckBox *m_once = nullptr;
    ColorButton *m_titleBackground = nullptr;
    ColorButton *m_textColor = nullptr;
    ColorButton *m_background = nullptr;
};

} // namespace vantelle::wizards
