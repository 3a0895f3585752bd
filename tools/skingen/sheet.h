#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace vantelle::skingen {

// One picture the window design uses: its file name, its exact size and whether it is
// a bitmap (opaque) or a glyph drawn on a transparent ground.
struct SkinPicture
{
    QString fileName;
    QSize size;
    bool opaque = false;
    std::function<void(QPainter &, QSize)> paint;
};

const std::vector<SkinPicture> &skinPictures();

// At `scale` 2 the same drawing at twice the pixels, for screens that scale by 1.25 and up.
QImage renderPicture(const SkinPicture &picture, int scale = 1);

} // namespace vantelle::skingen
