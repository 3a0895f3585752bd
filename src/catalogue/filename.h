#pragma once

#include <QStringView>

namespace vantelle {

// A file name read from a data file is used only when it names a file directly inside
// the folder it is looked up in: no separator of either system, not "." or "..".
inline bool isPlainFileName(QStringView name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace vantelle
