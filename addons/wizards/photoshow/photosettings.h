#pragma once

#include <QList>
#include <QString>

namespace vantelle::wizards {

struct Photo
{
    QString fileName; // shown in the form only
    QString dataUri;
    QString alt;
    QString caption;
    qint64 bytes = 0; // size of the picture file
};

// Pictures a new slideshow starts with, drawn as SVG so the code needs no files.
QList<Photo> samplePhotos();

struct PhotoShowSettings
{
    QList<Photo> photos = samplePhotos();
    int interval = 5; // seconds
    bool autoplay = true;
    int width = 640; // pixels, at most
    int ratio = 0; // index into photoRatios
};

struct PhotoRatio
{
    const char16_t *name;
    const char *css;
    double value;
};
inline constexpr PhotoRatio photoRatios[] = {
    { u"4:3", "4 / 3", 4.0 / 3.0 },
    { u"16:9", "16 / 9", 16.0 / 9.0 },
    { u"3:2", "3 / 2", 1.5 },
    { u"1:1", "1 / 1", 1.0 },
};

// Pictures of a slideshow together hold at most this many bytes of files: every visitor
// loads them all with the page.
inline constexpr qint64 photoBudget = 3 * 1024 * 1024;

} // namespace vantelle::wizards
