#include "searchindex.h"

#include <QFile>

#include <sys/stat.h>

#include "catalogue/big5.h"
#include "catalogue/listing.h"
#include "catalogue/profile.h"
#include "catalogue/records.h"
#include "catalogue/safefile.h"
#include "fold.h"
#include "folders/nocase.h"
#include "folders/personalpath.h"

namespace vantelle::search {

namespace {

// The window refuses code files beyond this as no effect; the index skips them alike.
constexpr qint64 MaxCodeFileSize = 64 * 1024 * 1024;

FileStamp stampOfStat(const struct stat &st)
{
    return { qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

// The records the list shows, values cut to the record buffer as the window reads them.
std::vector<SectionRecord> sectionRecords(QByteArrayView bytes, QByteArrayView section)
{
    std::vector<SectionRecord> records = scanSectionRecords(bytes, section).records;
    for (SectionRecord &r : records)
        r.value = r.value.first(qMin(r.value.size(), qsizetype(RecordBufferSize - 1)));
    return records;
}

QByteArray readFile(const QString &path, FileStamp &stamp)
{
    stamp = {};
    // Looked at before reading, so that a change while it is read shows at the next look.
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0
        || !S_ISREG(st.st_mode))
        return {};
    // Never a FIFO (the loader would wait for ever) nor a /proc file past the cap.
    safefile::ReadResult file = safefile::readDataFile(path, MaxCodeFileSize);
    if (!file.ok())
        return {};
    stamp = stampOfStat(st);
    return file.bytes;
}

// The code file of categories 0 to 8 as the window opens it: as written, or in another
// letter case when a catalogue copied from Windows spells it so.
QString codeFileNoCase(const ExeDir &catalogue, EffectCategory category, EffectNumber number)
{
    const QString exact = effectCodeFilePath(catalogue, category, number);
    return findNoCase(catalogue.path(), QStringView(exact).mid(catalogue.path().size()));
}

} // namespace

FileStamp stampOf(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0
        || !S_ISREG(st.st_mode))
        return {};
    return stampOfStat(st);
}

SearchIndex SearchIndex::build(
    const ExeDir &catalogue, const ExeDir &userData, const std::atomic_bool *cancel)
{
    SearchIndex index;
    const QByteArray catalogueIndex
        = readFile(indexFilePath(catalogue, EffectCategory::Good), index.m_catalogue);
    const QByteArray personalIndex
        = readFile(indexFilePath(userData, EffectCategory::Personal), index.m_personal);
    QString text;
    for (int c = 0; c < CategoryCount; ++c) {
        const auto category = EffectCategory(c);
        const CategoryInfo &info = categoryInfo(category);
        const bool isPersonal = category == EffectCategory::Personal;
        for (const SectionRecord &r :
            sectionRecords(isPersonal ? personalIndex : catalogueIndex, info.section)) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return index;
            Entry e;
            e.category = category;
            e.number = r.number;
            e.wizard = isWizardRecord(r.value);
            e.caption = big5::decode(displayNameOf(r.value));
            e.nameBegin = index.m_names.size();
            appendFolded(e.caption, index.m_names);
            e.nameEnd = index.m_names.size();
            index.m_names += '\0';
            e.codeBegin = e.codeEnd = index.m_code.size();
            // The window loads a personal effect's file whatever its flag says.
            if (!e.wizard || isPersonal) {
                QByteArray bytes;
                if (isPersonal) {
                    index.m_personalPaths.push_back(lastFieldOf(r.value));
                    bytes = readFile(
                        resolvePersonalPath(userData, index.m_personalPaths.back()), e.code);
                } else {
                    bytes = readFile(effectCodeFilePath(catalogue, category, r.number), e.code);
                    if (e.code.size < 0)
                        bytes = readFile(codeFileNoCase(catalogue, category, r.number), e.code);
                }
                text = big5::decode(bytes);
                appendFolded(text, index.m_code);
                e.codeEnd = index.m_code.size();
                index.m_code += '\0';
            }
            index.m_entries.push_back(std::move(e));
        }
    }
    index.m_entries.shrink_to_fit();
    index.m_code.squeeze();
    index.m_names.squeeze();
    return index;
}

bool SearchIndex::isCurrent(const ExeDir &catalogue, const ExeDir &userData) const
{
    if (stampOf(indexFilePath(catalogue, EffectCategory::Good)) != m_catalogue
        || stampOf(indexFilePath(userData, EffectCategory::Personal)) != m_personal)
        return false;
    std::size_t personal = 0;
    for (const Entry &e : m_entries) {
        if (e.wizard && e.category != EffectCategory::Personal)
            continue;
        FileStamp now;
        if (e.category == EffectCategory::Personal) {
            now = stampOf(resolvePersonalPath(userData, m_personalPaths[personal++]));
        } else {
            now = stampOf(effectCodeFilePath(catalogue, e.category, e.number));
            if (now.size < 0)
                now = stampOf(codeFileNoCase(catalogue, e.category, e.number));
        }
        if (now != e.code)
            return false;
    }
    return true;
}

qsizetype SearchIndex::memoryBytes() const
{
    qsizetype bytes = sizeof(*this) + m_code.capacity() + m_names.capacity()
        + qsizetype(m_entries.capacity() * sizeof(Entry));
    for (const Entry &e : m_entries)
        bytes += e.caption.capacity() * 2 + 16;
    for (const QByteArray &p : m_personalPaths)
        bytes += qsizetype(sizeof(QByteArray)) + p.capacity() + 16;
    return bytes;
}

} // namespace vantelle::search
