#pragma once

#include <QtGlobal>

#include "plugins/mappedlibrary.h"

// Whether a test's library is mapped; a machine without /proc/self/maps cannot run
// these checks at all, so it stops the suite instead of passing them blindly.
inline bool libraryMapped(const QString &path)
{
    const std::optional<bool> mapped = vantelle::plugins::isLibraryMapped(path);
    if (!mapped)
        qFatal("cannot read /proc/self/maps");
    return *mapped;
}
