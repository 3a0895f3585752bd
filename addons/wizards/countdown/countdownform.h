/*
 * Declares the countdown wizard's page, which reports its inputs as a CountdownSettings value and
 * refreshes a sample on each change.
 */
#pragma once

#include "countdownsettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;

namespace vantelle::wizards {

class ColorButton;

class CountdownForm : public WizardPage
{
    Q_OBJECT

public:
    explicit CountdownForm(QWidget *parent);

    CountdownSettings settings() const;

private:
    void updatePreview();

    QDateTimeEdit *m_target = nullptr;
    QLineEdit *m_title = nullptr;
    // Unit captions by fixed index: days, hours, minutes, seconds.
    QLineEdit *m_labels[4] = {};
    QCheckBox *m_seconds = nullptr;
    QComboBox *m_atZero = nullptr;
    QLineEdit *m_done = nullptr;
    ColorButton *m_textColor = nullptr;
    ColorButton *m_background = nullptr;
    ColorButton *m_accent = nullptr;
    // The preview: a coloured frame with the title above the numbers or closing message.
    QFrame *m_face = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_numbers = nullptr;
};

} // namespace vantelle::wizards
