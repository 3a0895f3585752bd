#pragma once

#include <QIcon>
#include <QImage>
#include <QLatin1String>
#include <QPixmap>

#include <span>

#include "skinpicturelist.h" // written at build time from resources/skin.qrc

class QWidget;

namespace vantelle::ui {

// The skin pictures of resources/skin, and their 2x paintings, are decoded at build time
// and linked in: showing one reads no file and decodes nothing.

// Its file in resources/skin, without ".png".
QLatin1String skinPictureName(SkinPicture picture);

// Its pixels at the design size (scale 1) or at twice it (scale 2, device pixel ratio 2),
// over the linked-in bytes without a copy.
QImage skinImage(SkinPicture picture, int scale = 1);

// As a label shows it on a screen of `ratio`: the design-size picture up to 1, above
// that the 2x one, brought to the screen's pixels.
QPixmap skinPixmap(SkinPicture picture, qreal ratio);

// As a button, action or list icon: up to 1 the design-size picture, above that the 2x
// one alone (QIcon would blow the 1x one up at 1.25 or 1.5 rather than bring the 2x one
// down). Without a ratio, the application's (that of its sharpest screen).
QIcon skinIcon(SkinPicture picture, qreal ratio);
QIcon skinIcon(SkinPicture picture);

// The program's icon: the design-size picture, and the 2x one when a screen scales.
QIcon applicationIcon();

// Which picture a window's label, button or action shows, by object name.
struct SkinPlace
{
    const char *object;
    SkinPicture picture;
};
std::span<const SkinPlace> mainWindowPictures();
std::span<const SkinPlace> aboutWindowPictures();

// Gives each place of `window` its picture, for the window's device pixel ratio.
void showSkinPictures(QWidget *window, std::span<const SkinPlace> places);

} // namespace vantelle::ui
