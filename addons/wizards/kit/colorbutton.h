#pragma once

#include <QColor>
#include <QPushButton>

namespace vantelle::wizards {

// A button that shows a colour swatch with its hex value and lets the user pick another
// colour in the colour dialog.
class ColorButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ColorButton(const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &color);

private:
    void choose();
    void refresh();

    QColor m_color;
};

} // namespace vantelle::wizards
