// The profile reader on arbitrary file bytes: parse, then look up what was parsed (and a
// few names taken from the input) the way the catalogue readers do.
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

#include "catalogue/profile.h"
#include "fuzzcheck.h"

using namespace vantelle::profile;

namespace {

constexpr int MaxLookups = 64; // keeps the run linear in the input

bool viewIsWithin(QByteArrayView part, QByteArrayView whole)
{
    return part.isEmpty()
        || (part.data() >= whole.data()
            && part.data() + part.size() <= whole.data() + whole.size());
}

// What each stored name and value may hold after the line rules ran.
void checkStored(const QByteArray &text, bool isName)
{
    FUZZ_CHECK(!text.contains('\0'));
    FUZZ_CHECK(!text.contains('\r') && !text.contains('\n'));
    if (isName && !text.isEmpty())
        FUZZ_CHECK(!isProfileSpace(text.front()));
}

void checkLookups(
    QByteArrayView bytes, const ProfileFile &file, QByteArrayView section, QByteArrayView key)
{
    const ProfileFile::Section *s = file.section(section);
    const ProfileFile::Entry *e = file.entry(section, key);
    if (!s) {
        FUZZ_CHECK(!e);
    } else {
        FUZZ_CHECK(sameName(s->name, lookupName(section)));
        // Only the first section of the name is ever searched.
        for (const ProfileFile::Section &other : file.sections()) {
            if (&other == s)
                break;
            FUZZ_CHECK(!sameName(other.name, s->name));
        }
    }
    if (e)
        FUZZ_CHECK(sameName(e->key, lookupName(key)));

    for (int size : { 0, 1, 2, 4, 400 }) {
        const QByteArray got = getString(file, section, key, "dflt  ", size);
        if (size <= 0) {
            FUZZ_CHECK(got.isEmpty());
            continue;
        }
        FUZZ_CHECK(got.size() <= size - 1);
        const QByteArray expected = e && e->hasValue ? e->value : QByteArray("dflt");
        FUZZ_CHECK(got == expected.first(qMin(expected.size(), qsizetype(size - 1))));
        // The one-pass reader of the records agrees with the parsed file.
        FUZZ_CHECK(scanString(bytes, section, key, "dflt  ", size) == got);
    }
    const std::uint32_t number = getInt(file, section, key, -7);
    if (!e || !e->hasValue || e->value.isEmpty())
        FUZZ_CHECK(number == std::uint32_t(-7));
    else
        FUZZ_CHECK(number == profileIntFromText(e->value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The scanner hands out views into the bytes it was given, never beyond them.
    ProfileScanner scanner(bytes);
    ProfileLine line;
    while (scanner.next(line)) {
        FUZZ_CHECK(viewIsWithin(line.name, bytes));
        FUZZ_CHECK(viewIsWithin(line.value, bytes));
        FUZZ_CHECK(line.kind == ProfileLine::Key || !line.hasValue);
    }

    const ProfileFile file = ProfileFile::parse(bytes);
    int lookups = 0;
    for (const ProfileFile::Section &s : file.sections()) {
        checkStored(s.name, true);
        for (const ProfileFile::Entry &e : s.entries) {
            checkStored(e.key, true);
            checkStored(e.value, false);
            FUZZ_CHECK(!e.key.contains('='));
            FUZZ_CHECK(e.hasValue || e.value.isEmpty());
            if (lookups++ < MaxLookups)
                checkLookups(bytes, file, s.name, e.key);
        }
        if (lookups++ < MaxLookups)
            checkLookups(bytes, file, s.name, "Number");
    }
    // Names asked for with surrounding spaces and a NUL, as a caller might pass them.
    const qsizetype half = bytes.size() / 2;
    checkLookups(bytes, file, bytes.first(half), bytes.sliced(half));
    checkLookups(bytes, file, " Good ", "Number");
    profileIntFromText(bytes);
    return 0;
}
