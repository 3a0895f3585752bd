#pragma once

#include <QString>

namespace vantelle::plugins {

// Whether `path` is a regular file holding a whole shared library of this machine's kind.
// dlopen() would block on a FIFO and die of SIGBUS on a library cut short (its segments
// are mapped past the end of the file), so the slot asks this first.
bool isLoadableLibraryFile(const QString &path);

} // namespace vantelle::plugins
