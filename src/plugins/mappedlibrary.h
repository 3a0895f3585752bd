#pragma once

#include <QString>

#include <optional>

namespace vantelle::plugins {

// Whether the library file at `path` is mapped into this process, from /proc/self/maps
// (matched by the file's canonical path, a deleted file's too); nothing when the map
// cannot be read. After dlclose a plug-in must be gone: one that stays is never loaded
// afresh (a GNU unique or exported symbol pins it).
std::optional<bool> isLibraryMapped(const QString &path);

} // namespace vantelle::plugins
