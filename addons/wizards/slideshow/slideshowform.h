/*
 * Declares the slideshow page, whose controls hold the user's choices; settings() gathers them
 * afresh on each call, so the page keeps no second copy that could fall out of step.
 */
#pragma once

#include "slideshowsettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace vantelle::wizards {

class SlideshowForm : public WizardPage
{
    Q_OBJECT

public:
    explicit SlideshowForm(QWidget *parent);

    SlideshowSettings settings() const;

private:
    QListWidget *m_images = nullptr;
    QSpinBox *m_interval = nullptr;
    QComboBox *m_transition = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_dots = nullptr;
    QCheckBox *m_arrows = nullptr;
};

} // namespace vantelle::wizards
