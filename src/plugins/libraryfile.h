#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vantelle::plugins {

// Whether `path` is a regular file holding a whole shared library of this machine's kind
// that defines the functions `exports` in its dynamic symbol table. dlopen() would block
// on a FIFO, die of SIGBUS on a library cut short (its segments are mapped past the end of
// the file) and crash on one whose tail is zeros (an unfinished download of full length),
// so the slot asks this first. Checked: the loadable segments lie in the file; the
// dynamic section is there and ends; its string table, symbol table and hash table lie in
// the loadable segments, the relocation and initialiser tables in their memory; the
// string entries it names lie in the string table.
bool isLoadableLibraryFile(const QString &path, const QList<QByteArray> &exports);

} // namespace vantelle::plugins
