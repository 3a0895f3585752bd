/*
 * Decides from a file's bytes, without loading it, whether a library can be handed to the loader.
 * isLoadableLibraryFile opens the file, checks the ELF header and walks the program headers,
 * filling Image::loads. Image needs those segments to turn addresses into file offsets for the
 * steps that follow. readDynamic collects the addresses and sizes of the tables, symbolCount works
 * out the length of the symbol table, and exportsAll looks for the wanted functions. A check that
 * fails at one step makes the whole answer false.
 */
#include "libraryfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantelle::plugins {

namespace {

#if defined(__LP64__)
using ElfHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using Dynamic = Elf64_Dyn;
using Symbol = Elf64_Sym;
using Address = Elf64_Addr;
// The word size of this build, which the file's own class must equal; the structure types above
// are chosen to match.
constexpr unsigned char ElfClass = ELFCLASS64;
// st_info packs the type into its low four bits and the binding into the high four: 0x12 is a
// global (1) function (2).
unsigned char symbolType(const Symbol &s)
{
    return ELF64_ST_TYPE(s.st_info);
}
unsigned char symbolBinding(const Symbol &s)
{
    return ELF64_ST_BIND(s.st_info);
}
#else
using ElfHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using Dynamic = Elf32_Dyn;
using Symbol = Elf32_Sym;
using Address = Elf32_Addr;
constexpr unsigned char ElfClass = ELFCLASS32;
unsigned char symbolType(const Symbol &s)
{
    return ELF32_ST_TYPE(s.st_info);
}
unsigned char symbolBinding(const Symbol &s)
{
    return ELF32_ST_BIND(s.st_info);
}
#endif

// A symbol table bigger than this is no plug-in's.
constexpr quint64 MaxSymbols = 1 << 20;

// The library's bytes as the loader will see them: every read is checked against the
// file's size, and addresses are found through the loadable segments.
class Image
{
public:
    // Borrows the descriptor: the caller keeps it open while the Image is in use and closes it
    // afterwards.
    explicit Image(int fd, quint64 size)
        : m_fd(fd)
        , m_size(size)
    {
    }

    // Fills all of out or returns false. The length is compared with what remains after the
    // offset, so no sum can overflow: in a file of 100 bytes, 8 bytes at offset 96 fail because
    // only 4 remain.
    bool read(quint64 offset, void *out, quint64 length) const
    {
        if (offset > m_size || length > m_size - offset)
            return false;
        auto *to = static_cast<char *>(out);
        while (length > 0) {
            const ssize_t n = ::pread(m_fd, to, size_t(length), off_t(offset));
            // A signal interrupted the read before it delivered a byte, so it is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file has shrunk since its size was taken; without this case the loop
            // would not end.
            if (n <= 0)
                return false;
            to += n;
            offset += quint64(n);
            length -= quint64(n);
        }
        return true;
    }
    // T must be a plain structure, since the file's bytes are copied straight over it.
    template <typename T> bool readAt(quint64 offset, T &out) const
    {
        return read(offset, &out, sizeof out);
    }

    quint64 size() const { return m_size; }

    // Filled by isLoadableLibraryFile with segments whose file part lies within the file and is no
    // larger than their memory part. offsetOf finds nothing until then.
    std::vector<ProgramHeader> loads;

    // The file offset of [address, address + length), which must lie in the file part
    // of one loadable segment.
    std::optional<quint64> offsetOf(quint64 address, quint64 length) const
    {
        // A segment at address 0x2000 with file offset 0x1000 and p_filesz 0x500 puts address
        // 0x2100 at offset 0x1100. Each subtraction follows the comparison that keeps it from
        // wrapping below zero.
        for (const ProgramHeader &segment : loads) {
            if (address >= segment.p_vaddr && address - segment.p_vaddr <= segment.p_filesz
                && length <= segment.p_filesz - (address - segment.p_vaddr))
                return segment.p_offset + (address - segment.p_vaddr);
        }
        return std::nullopt;
    }
    // Whether [address, address + length) lies in the memory of one loadable segment.
    bool mapped(quint64 address, quint64 length) const
    {
        // p_memsz also covers the part that is filled with zeros and not stored. With p_filesz
        // 0x500 and p_memsz 0x800 in a segment at 0x2000, 0x100 bytes at 0x2600 are mapped, though
        // offsetOf finds no place for them.
        for (const ProgramHeader &segment : loads) {
            if (address >= segment.p_vaddr && address - segment.p_vaddr <= segment.p_memsz
                && length <= segment.p_memsz - (address - segment.p_vaddr))
                return true;
        }
        return false;
    }

private:
    int m_fd;
    quint64 m_size;
};

struct DynamicInfo
{
    // Values as the entries state them, not yet checked against the segments. syment starts at the
    // expected size, so a section without DT_SYMENT passes the comparison made later.
    quint64 strtab = 0, strsz = 0, symtab = 0, syment = sizeof(Symbol);
    quint64 hash = 0, gnuHash = 0;
    // These tell an absent entry from one whose value is zero.
    bool hasStrtab = false, hasStrsz = false, hasSymtab = false;
    bool hasHash = false, hasGnuHash = false;
    std::vector<quint64> stringOffsets; // DT_NEEDED, DT_SONAME, DT_RPATH, DT_RUNPATH
    std::vector<std::pair<quint64, quint64>> tables; // address and size the loader reads
};

// Gathers the entries up to DT_NULL into info, without resolving an address. The segment's file
// range must have been checked by the caller.
bool readDynamic(const Image &image, const ProgramHeader &segment, DynamicInfo &info)
{
    quint64 values[DT_NUM] = {};
    bool seen[DT_NUM] = {};
    const quint64 count = segment.p_filesz / sizeof(Dynamic);
    bool ended = false;
    for (quint64 i = 0; i < count && !ended; ++i) {
        Dynamic entry {};
        if (!image.readAt(segment.p_offset + i * sizeof(Dynamic), entry))
            return false;
        const quint64 value = quint64(entry.d_un.d_val);
        switch (entry.d_tag) {
        case DT_NULL:
            ended = true;
            break;
        case DT_STRTAB:
            info.strtab = value;
            info.hasStrtab = true;
            break;
        case DT_STRSZ:
            info.strsz = value;
            info.hasStrsz = true;
            break;
        case DT_SYMTAB:
            info.symtab = value;
            info.hasSymtab = true;
            break;
        case DT_SYMENT:
            info.syment = value;
            break;
        case DT_HASH:
            info.hash = value;
            info.hasHash = true;
            break;
        case DT_GNU_HASH:
            info.gnuHash = value;
            info.hasGnuHash = true;
            break;
        case DT_NEEDED:
        case DT_SONAME:
        case DT_RPATH:
        case DT_RUNPATH:
            info.stringOffsets.push_back(value);
            break;
        default:
            // Tags reserved for systems and processors lie beyond DT_NUM and would index outside
            // the arrays.
            if (entry.d_tag >= 0 && entry.d_tag < DT_NUM) {
                // Tables whose start and size come in two entries.
                seen[entry.d_tag] = true;
                values[entry.d_tag] = value;
            }
            break;
        }
    }
    // Without an end marker the loader would read on past the section.
    if (!ended)
        return false;
    const std::pair<int, int> pairs[] = {
        { DT_RELA, DT_RELASZ },
        { DT_REL, DT_RELSZ },
        { DT_JMPREL, DT_PLTRELSZ },
        { DT_INIT_ARRAY, DT_INIT_ARRAYSZ },
        { DT_FINI_ARRAY, DT_FINI_ARRAYSZ },
    };
    for (auto [start, size] : pairs) {
        // A start without a size, or a size without a start, leaves the table's extent unknown.
        if (seen[start] != seen[size])
            return false;
        if (seen[start])
            info.tables.emplace_back(values[start], values[size]);
    }
    return true;
}

// The number of entries of the dynamic symbol table, from its hash table.
std::optional<quint64> symbolCount(const Image &image, const DynamicInfo &info)
{
    // The older hash table states the count outright, so it is preferred to walking the GNU one.
    if (info.hasHash) {
        quint32 header[2] = {}; // nbucket, nchain: one chain entry per symbol
        const auto at = image.offsetOf(info.hash, sizeof header);
        if (!at || !image.read(*at, header, sizeof header))
            return std::nullopt;
        return header[1];
    }
    if (!info.hasGnuHash)
        return std::nullopt;
    quint32 header[4] = {}; // nbuckets, symoffset, bloom size, bloom shift
    const auto at = image.offsetOf(info.gnuHash, sizeof header);
    // With no buckets there is nothing to scan, and the cap on their number holds the vector below
    // to 4 MiB.
    if (!at || !image.read(*at, header, sizeof header) || header[0] == 0 || header[0] > MaxSymbols
        || header[2] > MaxSymbols)
        return std::nullopt;
    // Bloom filter words are as wide as an address. With two of them in a 64-bit library, the
    // buckets start 16 + 2 * 8 = 32 bytes into the table.
    const quint64 buckets = info.gnuHash + sizeof header + quint64(header[2]) * sizeof(Address);
    std::vector<quint32> bucket(header[0]);
    const auto bucketsAt = image.offsetOf(buckets, bucket.size() * sizeof(quint32));
    if (!bucketsAt || !image.read(*bucketsAt, bucket.data(), bucket.size() * sizeof(quint32)))
        return std::nullopt;
    // A bucket holds the index of the first symbol in its chain, and hashed symbols are sorted by
    // bucket, so the highest start belongs to the chain that ends the symbol table.
    quint32 highest = 0;
    for (const quint32 b : bucket)
        highest = qMax(highest, b);
    if (highest < header[1])
        return header[1]; // no hashed symbols at all
    // Walk the chain of the highest bucket to its end marker.
    const quint64 chains = buckets + bucket.size() * sizeof(quint32);
    // The first chain word belongs to symbol header[1], and a set low bit ends a chain. With
    // header[1] 5 and highest 9, chain word 4 is read first; if it is even and word 5 is odd, the
    // last index is 10 and the count 11.
    for (quint64 index = highest; index < MaxSymbols; ++index) {
        quint32 word = 0;
        const auto wordAt = image.offsetOf(chains + (index - header[1]) * sizeof word, sizeof word);
        if (!wordAt || !image.readAt(*wordAt, word))
            return std::nullopt;
        if (word & 1)
            return index + 1;
    }
    return std::nullopt;
}

// True when each wanted name belongs to a defined global or weak function with a mapped address.
// The string and symbol tables are read whole, but only after offsetOf has bounded their sizes by
// a segment's file part.
bool exportsAll(const Image &image, const DynamicInfo &info, const QList<QByteArray> &wanted)
{
    const auto strtabAt = image.offsetOf(info.strtab, info.strsz);
    if (!strtabAt || info.strsz == 0)
        return false;
    QByteArray strings(qsizetype(info.strsz), Qt::Uninitialized);
    if (!image.read(*strtabAt, strings.data(), info.strsz))
        return false;
    for (const quint64 offset : info.stringOffsets) {
        // The string must also end inside the table, or the loader would read beyond it.
        if (offset >= info.strsz || strings.indexOf('\0', qsizetype(offset)) < 0)
            return false;
    }

    const std::optional<quint64> count = symbolCount(image, info);
    // A count from DT_HASH arrives here without a limit, so it is capped here.
    if (!count || *count == 0 || *count > MaxSymbols)
        return false;
    const auto symtabAt = image.offsetOf(info.symtab, *count * sizeof(Symbol));
    if (!symtabAt)
        return false;
    std::vector<Symbol> symbols(*count);
    if (!image.read(*symtabAt, symbols.data(), *count * sizeof(Symbol)))
        return false;
    QList<QByteArray> missing = wanted;
    for (const Symbol &symbol : symbols) {
        // SHN_UNDEF marks a symbol the library imports; finding its name does not mean the library
        // provides the function.
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= info.strsz
            || symbolType(symbol) != STT_FUNC
            || (symbolBinding(symbol) != STB_GLOBAL && symbolBinding(symbol) != STB_WEAK))
            continue;
        const qsizetype end = strings.indexOf('\0', qsizetype(symbol.st_name));
        if (end < 0)
            return false;
        const QByteArrayView name(strings.constData() + symbol.st_name, end - symbol.st_name);
        // A function whose address lies outside the segments stays in missing, since a call to it
        // would jump to unmapped memory.
        if (image.mapped(symbol.st_value, 1))
            missing.removeIf([&](const QByteArray &w) { return name == w; });
    }
    return missing.isEmpty();
}

} // namespace

bool isLoadableLibraryFile(const QString &path, const QList<QByteArray> &exports)
{
    const QByteArray local = QFile::encodeName(path);
    if (local.isEmpty())
        return false;
    // Looked at before opening, so that a FIFO or device is not even opened; the check on
    // the descriptor is the one that counts.
    struct stat info = {};
    if (::stat(local.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // O_NONBLOCK keeps the open from hanging if the path has become a FIFO since stat, O_NOCTTY
    // keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor from
    // programs started meanwhile.
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // Closes the descriptor on each of the returns below.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return false;
    Image image(fd, quint64(info.st_size));
    const quint64 size = image.size();

    ElfHeader header {};
    // The entry size must match because the loop below steps through the headers by
    // sizeof(ProgramHeader).
    if (!image.readAt(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ElfClass || header.e_type != ET_DYN
        || header.e_phentsize != sizeof(ProgramHeader))
        return false;
    // Dividing the space left avoids an overflowing product. With 56-byte headers at offset 64 in
    // a file of 1000 bytes, at most 936 / 56 = 16 fit.
    if (header.e_phoff > size || header.e_phnum > (size - header.e_phoff) / sizeof(ProgramHeader))
        return false;
    std::optional<ProgramHeader> dynamic;
    for (int i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment {};
        if (!image.readAt(header.e_phoff + quint64(i) * sizeof(ProgramHeader), segment))
            return false;
        // A segment mapped past the end of the file dies of SIGBUS when touched.
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC)
            && (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
            return false;
        if (segment.p_type == PT_LOAD) {
            if (segment.p_filesz > segment.p_memsz)
                return false;
            image.loads.push_back(segment);
        } else if (segment.p_type == PT_DYNAMIC) {
            // A second dynamic segment would leave it open which one describes the library.
            if (dynamic)
                return false;
            dynamic = segment;
        }
    }
    // A library cut short or zero-filled past some point (a download still being written)
    // has a loadable shape but no dynamic section, string or symbol table worth the name:
    // the loader would crash on it.
    DynamicInfo tables;
    if (!dynamic || image.loads.empty() || !readDynamic(image, *dynamic, tables))
        return false;
    if (!tables.hasStrtab || !tables.hasStrsz || !tables.hasSymtab
        || tables.syment != sizeof(Symbol))
        return false;
    // The contents of these tables are not read here, so it is enough that they lie in a segment's
    // memory.
    for (auto [address, length] : tables.tables) {
        if (!image.mapped(address, length))
            return false;
    }
    return exportsAll(image, tables, exports);
}

} // namespace vantelle::plugins
