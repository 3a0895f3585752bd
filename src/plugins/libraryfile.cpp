#include "libraryfile.h"

#include <QFile>
#include <QFileInfo>

#include <elf.h>

#include <cstring>

namespace vantelle::plugins {

namespace {

#if defined(__LP64__)
using ElfHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char ElfClass = ELFCLASS64;
#else
using ElfHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char ElfClass = ELFCLASS32;
#endif

template<typename T>
bool readAt(QFile &file, qint64 offset, T &out)
{
    return file.seek(offset) && file.read(reinterpret_cast<char *>(&out), sizeof out) == qint64(sizeof out);
}

} // namespace

bool isLoadableLibraryFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) // follows links; FIFOs, devices and folders are not files
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();

    ElfHeader header{};
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ElfClass || header.e_type != ET_DYN
        || header.e_phentsize != sizeof(ProgramHeader))
        return false;
    if (header.e_phoff > quint64(size)
        || header.e_phnum > (quint64(size) - header.e_phoff) / sizeof(ProgramHeader))
        return false;
    for (int i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment{};
        if (!readAt(file, qint64(header.e_phoff + i * sizeof(ProgramHeader)), segment))
            return false;
        if (segment.p_type == PT_LOAD
            && (segment.p_offset > quint64(size) || segment.p_filesz > quint64(size) - segment.p_offset))
            return false;
    }
    return true;
}

} // namespace vantelle::plugins
