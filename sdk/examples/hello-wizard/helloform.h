#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;

// The wizard's form: a greeting and how often to show it.
class HelloForm final : public QWidget
{
    Q_OBJECT

public:
    explicit HelloForm(QWidget *panel);

    // The page fragment for the current settings.
    QString code() const;

protected:
    // Follows the panel's size: the form is the panel's event filter.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePreview();

    QLineEdit *m_greeting = nullptr;
    QSpinBox *m_count = nullptr;
    QLabel *m_preview = nullptr;
};
