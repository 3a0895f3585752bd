#pragma once

#include <QtGlobal>

#include "skinpicturelist.h"

namespace vantelle::ui {

// The decoded skin pictures (skinpixels.cpp, written by vantelle_skinpixelgen).
struct SkinPixels
{
    int width;
    int height;
    const quint32 *pixels; // rows of `width` words, no padding
};

struct SkinPictureData
{
    const char *name; // its file in resources/skin, without ".png"
    bool alpha; // premultiplied ARGB32; opaque pictures are RGB32, as decoding gives them
    SkinPixels plain;
    SkinPixels sharp; // twice the size
};

// In SkinPicture order.
extern const SkinPictureData SkinPictureTable[SkinPictureCount];

} // namespace vantelle::ui
