#pragma once

#include <QDialog>

#include <optional>

#include "seam.h"

class QComboBox;
class QFontDialog;

namespace vantelle::platform {

// Qt's font dialog with a text colour in its effects, so that a choice carries a colour
// the way the code box's font does.
class FontDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit FontDialog(const FontChoice &initial, QWidget *parent = nullptr);
    FontChoice choice() const;

    static std::optional<FontChoice> getFont(QWidget *parent, const FontChoice &initial);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectColor(const QColor &color);

    QFont m_given; // the font as it was handed over (its size may be in pixels)
    QFont m_shown; // the same font as the font part shows it
    QFontDialog *m_fonts = nullptr;
    QComboBox *m_colors = nullptr;
};

} // namespace vantelle::platform
