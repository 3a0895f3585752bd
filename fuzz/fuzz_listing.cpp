// The category listing reads the index file in one pass with its own lookup; the record
// readers go through the profile reader. On any file both must show the same rows.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/listing.h"
#include "catalogue/profile.h"
#include "catalogue/records.h"
#include "fuzzcheck.h"

using namespace vantelle;

namespace {

constexpr int RowsCompared = 1100; // past 999, where the keys change to four digits

// The folder the index file is written to for every input: $VANTELLE_FUZZ_SCRATCH when
// set (run.sh points it at RAM and removes it afterwards: libFuzzer may end the process
// without running destructors), otherwise a temporary folder of its own.
QString folder()
{
    static const QString path = [] {
        QString dir = qEnvironmentVariable("VANTELLE_FUZZ_SCRATCH");
        if (dir.isEmpty()) {
            static QTemporaryDir temporary;
            dir = temporary.path();
        }
        QDir().mkpath(dir + QStringLiteral("/system"));
        return dir;
    }();
    return path;
}

void writeIndex(const QString &path, QByteArrayView bytes)
{
    QFile out(path);
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(out.write(bytes.data(), bytes.size()) == bytes.size());
}

// The number a key of this section names when CatalogueKey writes exactly that key back.
EffectNumber keyNumber(QByteArrayView key, QByteArrayView section)
{
    if (key.size() <= section.size() || key.size() > section.size() + 10)
        return 0;
    bool ok = false;
    const qint64 n = key.sliced(section.size()).toByteArray().toLongLong(&ok);
    if (!ok || n < 1 || n > std::numeric_limits<EffectNumber>::max())
        return 0;
    return profile::sameName(key, CatalogueKey(section, EffectNumber(n))) ? EffectNumber(n) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the category; the rest is the index file.
    const auto category = EffectCategory(data[0] % CategoryCount);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const ExeDir exeDir(folder());
    writeIndex(indexFilePath(exeDir, category), bytes);

    const CategoryListing listing = CategoryListing::read(exeDir, category);
    const profile::ProfileFile file = profile::ProfileFile::parse(bytes);
    const QByteArrayView section(categoryInfo(category).section);

    const std::int32_t count = std::int32_t(profile::getInt(file, section, "Number", 0));
    FUZZ_CHECK(listing.count() == count);
    FUZZ_CHECK(listing.rowCount() >= 0 && listing.rowCount() <= qMax(count, 0));

    for (int n = 1; n <= qMin(listing.rowCount(), RowsCompared); ++n) {
        const QByteArray record
            = profile::getString(file, section, CatalogueKey(section, n), "", RecordBufferSize);
        const CategoryListing::Row row = listing.row(n - 1);
        FUZZ_CHECK(row.wizard == isWizardRecord(record));
        FUZZ_CHECK(row.caption == big5::decode(RecordDisplayName(record)));
    }

    // Every record the reader would find lies within the rows shown, or past the most
    // rows a list shows, where it is counted.
    if (const profile::ProfileFile::Section *s = file.section(section)) {
        for (const profile::ProfileFile::Entry &e : s->entries) {
            const EffectNumber n = keyNumber(e.key, section);
            if (n < 1 || n > count || file.entry(section, e.key) != &e)
                continue;
            if (n > CategoryListing::MaxRows)
                FUZZ_CHECK(listing.recordsBeyondRows() > 0);
            else
                FUZZ_CHECK(n <= listing.rowCount());
        }
    }
    // Rows past the end are empty, never a crash.
    const CategoryListing::Row beyond = listing.row(listing.rowCount());
    FUZZ_CHECK(beyond.caption.isEmpty() && !beyond.wizard);
    return 0;
}
