/*
 * Declares a form that gathers its input fields into a NoticeSettings on request and draws its
 * preview from the same values.
 */
#pragma once

#include "noticesettings.h"
#include "wizardpage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vantelle::wizards {

class NoticeForm : public WizardPage
{
    Q_OBJECT

public:
    explicit NoticeForm(QWidget *parent);

    // Reads the fields afresh at each call; remember comes out false unless closable is on.
    NoticeSettings settings() const;

private:
    void updatePreview();

    // Deleted by Qt through their parent widgets, not by this class.
    QLineEdit *m_text = nullptr;
    QLineEdit *m_linkText = nullptr;
    QLineEdit *m_linkAddress = nullptr;
    QComboBox *m_kind = nullptr;
    QCheckBox *m_scroll = nullptr;
    QSpinBox *m_duration = nullptr;
    QCheckBox *m_closable = nullptr;
    QCheckBox *m_remember = nullptr;
    QFrame *m_bar = nullptr;
    QLabel *m_barText = nullptr;
    QLabel *m_warning = nullptr;
};

} // namespace vantelle::wizards
