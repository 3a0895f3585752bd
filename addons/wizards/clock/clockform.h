/*
 * Declares the clock wizard's page, which reports its inputs as a ClockSettings value and redraws
 * a sample clock when one of them changes.
 */
#pragma once

#include "clocksettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;

namespace vantelle::wizards {

class ColorButton;

class ClockForm : public WizardPage
{
    Q_OBJECT

public:
    explicit ClockForm(QWidget *parent);

    ClockSettings settings() const;

private:
    void updatePreview();

    QComboBox *m_hours = nullptr;
    QComboBox *m_style = nullptr;
    QCheckBox *m_seconds = nullptr;
    QCheckBox *m_date = nullptr;
    ColorButton *m_textColor = nullptr;
    ColorButton *m_background = nullptr;
    QSpinBox *m_fontSize = nullptr;
    // The preview: a coloured frame holding the time label above the date label.
    QFrame *m_face = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_day = nullptr;
};

} // namespace vantelle::wizards
