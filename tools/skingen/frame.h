#pragma once

#include <QImage>
#include <QSize>

class QPainter;

namespace vantelle::skingen::frame {

// Main window geometry the bitmaps are cut for.
inline constexpr int windowWidth = 700;
inline constexpr int titleHeight = 41;
inline constexpr int bottomHeight = 15;
inline constexpr int sideWidth = 11;
inline constexpr int sideBitmapHeight = 600;

// The whole main window frame with a working area `workHeight` rows high; the edge
// bitmaps are cut from it so that they always meet without a seam.
QImage paintWindowFrame(int workHeight);

void paintTitle(QPainter &painter, QSize size);
void paintBottom(QPainter &painter, QSize size);
void paintLeft(QPainter &painter, QSize size);
void paintRight(QPainter &painter, QSize size);

// The About window's title strip, with its own close face.
void paintAboutTitle(QPainter &painter, QSize size);

} // namespace vantelle::skingen::frame
