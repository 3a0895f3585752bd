/*
 * Builds an input form that covers its host panel and turns a greeting and a count into HTML.
 * Edits to either field refresh the preview, while code() reads both fields afresh at each call,
 * so no separate copy of the settings can go stale.
 */
#include "helloform.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

HelloForm::HelloForm(QWidget *panel)
    : QWidget(panel)
{
    setObjectName(QStringLiteral("HelloForm"));
    setAutoFillBackground(true);
    m_greeting = new QLineEdit(QStringLiteral("你好，世界"), this);
    m_greeting->setObjectName(QStringLiteral("Greeting"));
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("Count"));
    // The lower bound of 1 means code() yields at least one paragraph.
    m_count->setRange(1, 9);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Preview"));

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("問候語："), m_greeting);
    layout->addRow(QStringLiteral("次數："), m_count);
    layout->addRow(m_preview);

    // Connections with a context object of the form: they end with it in CloseForm.
    connect(m_greeting, &QLineEdit::textChanged, this, &HelloForm::updatePreview);
    connect(m_count, &QSpinBox::valueChanged, this, &HelloForm::updatePreview);
    // The signals report later changes only, so the first preview is set here.
    updatePreview();

    setGeometry(panel->rect());
    panel->installEventFilter(this);
}

QString HelloForm::code() const
{
    QString text;
    // Escaping keeps typed markup as text: "a<b" with count 2 gives the line "<p>a&lt;b</p>"
    // twice.
    for (int i = 0; i < m_count->value(); ++i)
        text += QStringLiteral("<p>") + m_greeting->text().toHtmlEscaped()
            + QStringLiteral("</p>\n");
    return text;
}

bool HelloForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The base returns false, so the panel still gets its own resize event.
    return QWidget::eventFilter(watched, event);
}

void HelloForm::updatePreview()
{
    m_preview->setText(m_greeting->text());
}
