/*
 * Lays out a form page and keeps it as large as its parent. The constructor stacks heading, hint,
 * rule and grid in one vertical layout; the add methods then fill grid cells by row and column
 * pair, or append widgets under the grid. Resizes of the parent reach the page through
 * eventFilter, which the constructor installs.
 */
#include "wizardpage.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "colorbutton.h"

namespace vantelle::wizards {

namespace {

// Indexed by pair. Grid column 2 belongs to neither pair and is the gap between them.
constexpr int labelColumn[] = { 0, 3 };
constexpr int fieldColumn[] = { 1, 4 };

} // namespace

WizardPage::WizardPage(const QString &heading, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    // The host's code box lies under the form in the same panel.
    setAutoFillBackground(true);
    if (parent)
        parent->installEventFilter(this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(16, 10, 16, 12);
    m_layout->setSpacing(6);

    auto *title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("Label_Heading"));
    // A font has its size in points or in pixels and reports -1 for the other, so the branch below
    // scales the one in use. 29 / 20 is 1.45 in whole numbers: 12 px gives 17.
    QFont titleFont = title->font();
    // The host's font is sized in pixels; a plain Qt font in points.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.45);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 29 / 20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0x1e, 0x4f, 0x86));
    title->setPalette(titlePalette);
    m_layout->addWidget(title);

    auto *note = new QLabel(hint, this);
    note->setWordWrap(true);
    QPalette notePalette = note->palette();
    notePalette.setColor(QPalette::WindowText, QColor(0x5a, 0x5a, 0x5a));
    note->setPalette(notePalette);
    m_layout->addWidget(note);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(7);
    m_grid->setColumnStretch(fieldColumn[0], 1);
    m_grid->setColumnStretch(fieldColumn[1], 1);
    m_grid->setColumnMinimumWidth(2, 10);
    m_layout->addLayout(m_grid);
}

QLabel *WizardPage::addField(int row, int pair, const QString &label, QWidget *field, bool wide)
{
    auto *caption = new QLabel(label, this);
    caption->setBuddy(field);
    m_grid->addWidget(caption, row, labelColumn[pair], Qt::AlignLeft | Qt::AlignVCenter);
    addPlain(row, pair, field, wide);
    return caption;
}

void WizardPage::addPlain(int row, int pair, QWidget *field, bool wide)
{
    const int column = fieldColumn[pair];
    // A wide field in pair 0 spans 4 - 1 + 1 = 4 columns, over the gap and the right caption's
    // cell, so pair 1 of that row must stay empty; in pair 1 it spans one.
    m_grid->addWidget(field, row, column, 1, wide ? fieldColumn[1] - column + 1 : 1);
}

void WizardPage::addBelow(QWidget *widget, int stretch)
{
    m_layout->addWidget(widget, stretch);
}

void WizardPage::alignCaptionTop(QLabel *caption)
{
    // The caption must already be in the grid, as one returned by addField is; setAlignment has no
    // effect otherwise.
    m_grid->setAlignment(caption, Qt::AlignLeft | Qt::AlignTop);
    caption->setContentsMargins(0, 4, 0, 0);
}

ColorButton *WizardPage::addColorField(
    int row, int pair, const QString &label, const QString &name, const QColor &color)
{
    auto *button = new ColorButton(color, this);
    button->setObjectName(name);
    addField(row, pair, label, button);
    return button;
}

bool WizardPage::eventFilter(QObject *watched, QEvent *event)
{
    // rect() starts at 0,0, which is what a child's geometry needs. The parent still handles the
    // event itself, as the base class returns false.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace vantelle::wizards
