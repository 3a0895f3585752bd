// The help contents parser and the object-path resolution on any bytes: the parse ends
// within its caps, and every page reference it yields names a path inside the file.
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <cstdint>

#include "fuzzcheck.h"
#include "help/objectpath.h"
#include "help/sitemap.h"

using namespace vantelle::help;

namespace {

// One leading '/', no empty, "." or ".." segment, nothing after a '#' or '?'.
bool isObjectPath(const QString &path)
{
    if (path.isEmpty())
        return true;
    if (!path.startsWith(u'/') || path.contains(u'\\') || path.contains(u'#')
        || path.contains(u'?'))
        return false;
    const QStringList segments = path.sliced(1).split(u'/');
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

void checkReference(QStringView reference)
{
    const QString path = normalizeObjectPath(reference);
    FUZZ_CHECK(isObjectPath(path));
    const QUrl url = objectUrl(reference);
    FUZZ_CHECK(url.isValid() == !path.isEmpty());
    if (url.isValid())
        FUZZ_CHECK(objectPathOf(url) == path);
    FUZZ_CHECK(!path.contains(u"::"));
    FUZZ_CHECK(normalizeObjectPath(path) == path);
}

size_t checkEntries(const QList<TocEntry> &entries, int depth)
{
    FUZZ_CHECK(depth <= 65);
    size_t count = 0;
    for (const TocEntry &entry : entries) {
        checkReference(entry.local);
        count += 1 + checkEntries(entry.children, depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FUZZ_CHECK(checkEntries(parseSitemap(bytes), 1) <= 100000);
    checkReference(QString::fromUtf8(bytes));
    return 0;
}
