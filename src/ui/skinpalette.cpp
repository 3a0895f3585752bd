/*
 * Builds one fixed light palette and sets it on a widget, whatever the system theme says. The
 * colours are the same in the three groups except for the text roles, which turn grey when
 * disabled.
 */
#include "skinpalette.h"

#include <QWidget>

namespace vantelle::ui {

QPalette skinPalette()
{
    // The classic Windows system colours: clBtnFace, clWindowText, clWindow, clHighlight.
    const QColor face(240, 240, 240);
    // Qt derives a full palette from this button colour, so a role not set below still gets a
    // light value instead of the theme's.
    QPalette pal(face);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Inactive repeats Active, so a window that loses the focus keeps its look.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        pal.setColor(group, QPalette::Window, face);
        pal.setColor(group, QPalette::Button, face);
        pal.setColor(group, QPalette::Base, white);
        pal.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        // The bevel shades run from 255 through 227, 160 and 105 down to black.
        pal.setColor(group, QPalette::Light, white);
        pal.setColor(group, QPalette::Midlight, QColor(227, 227, 227));
        pal.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        pal.setColor(group, QPalette::Dark, QColor(105, 105, 105));
        pal.setColor(group, QPalette::Shadow, black);
        pal.setColor(group, QPalette::Highlight, QColor(0, 120, 215));
        pal.setColor(group, QPalette::HighlightedText, white);
        pal.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        pal.setColor(group, QPalette::ToolTipText, black);
        pal.setColor(group, QPalette::PlaceholderText, QColor(109, 109, 109));
        pal.setColor(group, QPalette::Link, QColor(0, 102, 204));
        pal.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        pal.setColor(group, QPalette::BrightText, white);
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? QColor(109, 109, 109) : black;
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::ButtonText, text);
        pal.setColor(group, QPalette::Text, text);
    }
    return pal;
}

// Child widgets inherit these colours unless they set their own.
void applySkinPalette(QWidget *widget)
{
    widget->setPalette(skinPalette());
}

} // namespace vantelle::ui
