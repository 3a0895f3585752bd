#pragma once

#include <QSize>

class QPainter;

// Button glyphs and menu icons on a transparent ground, each fitted to its own
// pixel grid (the sizes the window design asks for).
namespace vantelle::skingen::glyphs {

void arrowDown(QPainter &painter, QSize size);
void arrowUp(QPainter &painter, QSize size);
void mail(QPainter &painter, QSize size);
void home(QPainter &painter, QSize size);
void widthReset(QPainter &painter, QSize size);
void preview(QPainter &painter, QSize size);
void copy(QPainter &painter, QSize size);
void copyEffect(QPainter &painter, QSize size);
void paste(QPainter &painter, QSize size);
void cut(QPainter &painter, QSize size);
void save(QPainter &painter, QSize size);
void help(QPainter &painter, QSize size);
void star(QPainter &painter, QSize size);
void info(QPainter &painter, QSize size);
void power(QPainter &painter, QSize size);
void colourPalette(QPainter &painter, QSize size);
void fontLetter(QPainter &painter, QSize size);
void personalBox(QPainter &painter, QSize size);
void plainEffect(QPainter &painter, QSize size);
void wizardEffect(QPainter &painter, QSize size);
void check(QPainter &painter, QSize size);

} // namespace vantelle::skingen::glyphs
