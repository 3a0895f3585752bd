/*
 * Declares the banner wizard's input page, which hands its widget state over as a BannerSettings
 * value whenever the entry points ask for code.
 */
#pragma once

#include "bannersettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vantelle::wizards {

class ColorButton;

class BannerForm : public WizardPage
{
    Q_OBJECT

public:
    explicit BannerForm(QWidget *parent);

    BannerSettings settings() const;

private:
    void updatePreview();

    // Null until assigned; forward declarations are enough above because this header holds
    // pointers only.
    QLineEdit *m_text = nullptr;
    QSpinBox *m_speed = nullptr;
    QComboBox *m_direction = nullptr;
    ColorButton *m_textColor = nullptr;
    ColorButton *m_background = nullptr;
    QSpinBox *m_fontSize = nullptr;
    QCheckBox *m_pause = nullptr;
    QLabel *m_preview = nullptr;
};

} // namespace vantelle::wizards
