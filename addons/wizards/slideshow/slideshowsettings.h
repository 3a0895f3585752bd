#pragma once

#include <QStringList>

namespace vantelle::wizards {

enum class SlideTransition { Fade, Slide };

// The slides the effect's catalogue record lists, so that Save copies them beside the page.
inline QStringList slideshowImages()
{
    return { QStringLiteral("slide1.png"), QStringLiteral("slide2.png"),
        QStringLiteral("slide3.png"), QStringLiteral("slide4.png") };
}

struct SlideshowSettings
{
    QStringList images = slideshowImages();
    int interval = 3; // seconds
    SlideTransition transition = SlideTransition::Fade;
    bool showDots = true;
    bool showArrows = true;
    int width = 480; // pixels
    int height = 270;
};

} // namespace vantelle::wizards
