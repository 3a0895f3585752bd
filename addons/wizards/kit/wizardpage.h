#pragma once

#include <QWidget>

class QColor;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace vantelle::wizards {

class ColorButton;

// The frame every wizard form shares: a heading with a one-line hint, a grid of labelled
// fields in two column pairs, and room below for a preview. It fills the host's panel.
class WizardPage : public QWidget
{
    Q_OBJECT

public:
    WizardPage(const QString &heading, const QString &hint, QWidget *parent);

protected:
    // Keeps the form the size of the host's panel as the user drags the splitter.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // pair 0 is the left label/field pair, 1 the right one; a wide field runs across both.
    // Returns the field's caption.
    QLabel *addField(int row, int pair, const QString &label, QWidget *field, bool wide = false);
    // A colour button named `name`, starting at `color`, as a labelled field.
    ColorButton *addColorField(
        int row, int pair, const QString &label, const QString &name, const QColor &color);
    // A field without a label of its own (a check box), in the field column of a pair.
    void addPlain(int row, int pair, QWidget *field, bool wide = false);
    void addBelow(QWidget *widget, int stretch = 0);
    // Puts a caption at the top of its cell, beside a field of several lines.
    void alignCaptionTop(QLabel *caption);

private:
    QVBoxLayout *m_layout = nullptr;
    QGridLayout *m_grid = nullptr;
};

} // namespace vantelle::wizards
