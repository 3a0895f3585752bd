// The bundled catalogue as the build lays it out beside the executable: index file,
// records, code files, images and wizard libraries, read through the program's own readers.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

#include <dlfcn.h>

#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/exedir.h"
#include "catalogue/filename.h"
#include "catalogue/profile.h"
#include "catalogue/records.h"
#include "output/pageencoding.h"
#include "vantelle_plugin.h"

using namespace vantelle;

namespace {

const ExeDir &runDir()
{
    static const ExeDir dir(QStringLiteral(VANTELLE_RUN_DIR));
    return dir;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every line ends in CR LF, the last one included: no lone CR, no lone LF.
bool crlfOnly(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return bytes.endsWith("\r\n");
}

// Decodes as Big5 with nothing escaped, and encodes back to the same bytes.
bool cleanBig5(const QByteArray &bytes)
{
    const QString text = big5::decode(bytes);
    for (const QChar ch : text) {
        if (big5::isByteEscape(ch.unicode()))
            return false;
    }
    return big5::encodeLine(text) == bytes;
}

bool allIdeographs(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x4E00 || ch.unicode() > 0x9FFF)
            return false;
    }
    return true;
}

// Image files a page asks for by a relative name: src="x.png", url(x.png), and
// the same in script strings ('x.png').
QSet<QByteArray> imagesReferenced(const QByteArray &code)
{
    static const QRegularExpression pattern(
        QStringLiteral("[\"'(]([A-Za-z0-9_.-]+\\.(?:png|gif|jpg|jpeg|webp|svg))[\"')]"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QByteArray> names;
    const QString text = QString::fromLatin1(code);
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        names.insert(it.next().captured(1).toLatin1());
    return names;
}

bool plainImageName(const QByteArray &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9-]+\\.(png|gif)$"));
    return pattern.match(QString::fromLatin1(name)).hasMatch();
}

// A resource from another host: src="//...", src="https://...", url(http://...).
bool loadsFromNetwork(const QByteArray &code)
{
    static const QRegularExpression pattern(
        QStringLiteral("(src\\s*=|url\\()\\s*[\"']?(https?:)?//"));
    return pattern.match(QString::fromLatin1(code)).hasMatch();
}

// The record's image names without its count; a count that is no number reads as none
// here, and records() reports it.
QList<QByteArray> imageNames(const QByteArray &record)
{
    try {
        QList<QByteArray> list = imageListOf(record);
        list.removeFirst();
        return list;
    } catch (const RecordCountError &) {
        return {};
    }
}

constexpr EffectCategory catalogueCategories[] = {
    EffectCategory::Good,
    EffectCategory::Time,
    EffectCategory::Text,
    EffectCategory::Mouse,
    EffectCategory::Windows,
    EffectCategory::Picture,
    EffectCategory::Play,
    EffectCategory::Menu,
    EffectCategory::Other,
};

struct Listed
{
    EffectCategory category;
    EffectNumber number;
    QByteArray key;
    QByteArray record;
};

QList<Listed> listedEffects()
{
    const profile::ProfileFile index = profile::ProfileFile::load(runDir().file(u"system/jsp.vrn"));
    QList<Listed> out;
    for (const EffectCategory category : catalogueCategories) {
        const char *section = categoryInfo(category).section;
        const int count = int(profile::getInt(index, section, "Number", 0));
        for (int n = 1; n <= count; ++n) {
            const QByteArray key = CatalogueKey(section, n);
            out.append({ category, n, key,
                profile::getString(index, section, key, "", RecordBufferSize) });
        }
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(vantelle::EffectCategory)

class TestBundledCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indexFileLayout();
    void personalIndexShipsEmpty();
    void records_data();
    void records();
    void noUnlistedFiles();
    void wizardLibraries_data();
    void wizardLibraries();
};

void TestBundledCatalogue::indexFileLayout()
{
    const QByteArray bytes = readAll(runDir().file(u"system/jsp.vrn"));
    QVERIFY2(!bytes.isEmpty(), "system/jsp.vrn is missing from the runnable folder");
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "byte-order mark");
    QVERIFY2(crlfOnly(bytes), "line ends are not all CR LF");
    QVERIFY2(cleanBig5(bytes), "not clean Big5");

    // The nine sections in toolbar order, each with Number and exactly its keys 001..N.
    const profile::ProfileFile index = profile::ProfileFile::parse(bytes);
    const auto &sections = index.sections();
    QCOMPARE(sections.size(), std::size(catalogueCategories));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const char *name = categoryInfo(catalogueCategories[i]).section;
        QCOMPARE(sections[i].name, QByteArray(name));
        const auto &entries = sections[i].entries;
        QVERIFY(!entries.empty());
        QCOMPARE(entries.front().key, QByteArray("Number"));
        bool ok = false;
        const int count = entries.front().value.toInt(&ok);
        QVERIFY2(ok && count >= 1, name);
        QCOMPARE(int(entries.size()), count + 1);
        for (int n = 1; n <= count; ++n)
            QCOMPARE(entries[std::size_t(n)].key, CatalogueKey(name, n));
    }
}

void TestBundledCatalogue::personalIndexShipsEmpty()
{
    // The build copies it only where the runnable folder has none, so look at the source.
    const QByteArray bytes
        = readAll(QStringLiteral(VANTELLE_SOURCE_DIR "/data/system/personal.vrn"));
    QCOMPARE(bytes, QByteArray("[Personal]\r\nNumber=0\r\n"));
}

void TestBundledCatalogue::records_data()
{
    QTest::addColumn<EffectCategory>("category");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("raw");
    const QList<Listed> all = listedEffects();
    QVERIFY(!all.isEmpty());
    for (const Listed &e : all)
        QTest::newRow(e.key.constData()) << e.category << e.number << e.record;
}

void TestBundledCatalogue::records()
{
    QFETCH(EffectCategory, category);
    QFETCH(int, number);
    QFETCH(QByteArray, raw);

    // Whole record seen by the reader, and well-formed byte by byte.
    const QByteArray record = ReadEffectRecord(runDir(), category, number);
    QCOMPARE(record, raw);
    QVERIFY2(record.size() < RecordBufferSize, "record longer than the reader sees");
    QVERIFY(record.size() >= 4);
    QVERIFY(record[0] == '0' || record[0] == '1');
    QCOMPARE(record[1], '|');
    QVERIFY2(record.endsWith('|'), "record does not end with a bar");
    const QList<QByteArray> fields = record.chopped(1).split('|');
    const bool wizard = record[0] == '1';
    bool ok = false;
    const int images = fields.value(2).toInt(&ok);
    QVERIFY2(ok && images >= 0, "image count is not a number");
    // A bar inside a name (the second byte of a character such as 四) shows up here.
    QCOMPARE(fields.size(), 3 + images + (wizard ? 1 : 0));

    const QByteArray name = RecordDisplayName(record);
    QCOMPARE(name, fields[1]);
    QVERIFY2(cleanBig5(name), name.toHex().constData());
    QVERIFY2(allIdeographs(big5::decode(name)), qPrintable(big5::decode(name)));

    QCOMPARE(RecordIsWizard(runDir(), category, number), wizard);
    const QList<QByteArray> list = RecordImageList(runDir(), category, number);
    QCOMPARE(list.size(), images + 1);
    QCOMPARE(list[0], QByteArray::number(images));
    QSet<QByteArray> listed;
    for (int i = 1; i <= images; ++i) {
        const QByteArray &image = list[i];
        QCOMPARE(image, fields[2 + i]);
        QVERIFY2(isPlainFileName(QString::fromLatin1(image)), image.constData());
        QVERIFY2(plainImageName(image), image.constData());
        const QFileInfo file(runDir().file(QString(u"images/" + QString::fromLatin1(image))));
        QVERIFY2(file.isFile() && file.size() > 0, image.constData());
        QVERIFY2(file.size() <= 80 * 1024, image.constData());
        QVERIFY2(!listed.contains(image), "image listed twice");
        listed.insert(image);
    }

    if (wizard) {
        const QByteArray library = RecordPluginFile(runDir(), category, number);
        QCOMPARE(library, fields.last());
        QVERIFY2(isPlainFileName(QString::fromLatin1(library)), library.constData());
        return; // the library itself: wizardLibraries()
    }

    // The code file: a page fragment in clean Big5 that opens with its description and
    // declares no charset (the page it is pasted into, or Preview and Save, do that).
    const QByteArray code = readAll(effectCodeFilePath(runDir(), category, number));
    QVERIFY2(!code.isEmpty(), qPrintable(effectCodeFilePath(runDir(), category, number)));
    QVERIFY2(code.startsWith("<!-- "), "first line is not the description comment");
    QVERIFY2(!code.toLower().contains("charset"), "declares a charset");
    QVERIFY2(crlfOnly(code), "line ends are not all CR LF");
    QVERIFY2(cleanBig5(code), "not clean Big5");
    // Preview and Save in Big5 write the file as it came, with a declaration added at most.
    const QByteArray page = output::encodePage(big5::decode(code), charset::PageEncoding::Big5);
    const QByteArray declaration = "<meta charset=\"big5\">\r\n";
    const qsizetype added = page.indexOf(declaration);
    QVERIFY2(
        page == code || (added >= 0 && QByteArray(page).remove(added, declaration.size()) == code),
        "a Big5 page differs from the code file");
    QVERIFY2(!code.contains("document.write"), "document.write");
    QVERIFY2(!loadsFromNetwork(code), "loads something from the network");
    // Save copies exactly the listed images, so the two sets must agree.
    QCOMPARE(imagesReferenced(code), listed);
}

void TestBundledCatalogue::noUnlistedFiles()
{
    QSet<QString> codeFiles;
    QSet<QByteArray> images;
    for (const Listed &e : listedEffects()) {
        if (!isWizardRecord(e.record))
            codeFiles.insert(
                QFileInfo(effectCodeFilePath(runDir(), e.category, e.number)).absoluteFilePath());
        for (const QByteArray &image : imageNames(e.record))
            images.insert(image);
    }
    for (const EffectCategory category : catalogueCategories) {
        const QDir folder(runDir().file(QString::fromLatin1(categoryInfo(category).codeFolder)));
        for (const QFileInfo &file : folder.entryInfoList({ QStringLiteral("*.bos") }, QDir::Files))
            QVERIFY2(codeFiles.contains(file.absoluteFilePath()), qPrintable(file.filePath()));
    }
    const QDir imageFolder(runDir().file(u"images"));
    const QStringList pictures
        = imageFolder.entryList({ QStringLiteral("*.png"), QStringLiteral("*.gif") }, QDir::Files);
    QVERIFY(!pictures.isEmpty());
    for (const QString &picture : pictures)
        QVERIFY2(images.contains(picture.toLatin1()), qPrintable(picture));
}

void TestBundledCatalogue::wizardLibraries_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QList<QByteArray>>("images");
    for (const Listed &e : listedEffects()) {
        if (!isWizardRecord(e.record))
            continue;
        QTest::newRow(e.key.constData()) << lastFieldOf(e.record) << imageNames(e.record);
    }
}

void TestBundledCatalogue::wizardLibraries()
{
    QFETCH(QByteArray, library);
    QFETCH(QList<QByteArray>, images);

    const QString path = runDir().file(QString(u"system/" + QString::fromLatin1(library)));
    // A bundled wizard that was not built is a broken build, not a skipped case.
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(u"missing: " + path));

    // Loaded, called and released as the host does.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(handle, dlerror());
    const auto showForm = reinterpret_cast<VantelleShowFormProc>(dlsym(handle, "ShowForm"));
    const auto closeForm = reinterpret_cast<VantelleCloseFormProc>(dlsym(handle, "CloseForm"));
    const auto outputCode = reinterpret_cast<VantelleOutputCodeProc>(dlsym(handle, "OutputCode"));
    if (!showForm || !closeForm || !outputCode) {
        dlclose(handle);
        QFAIL("an entry point is missing");
    }

    QWidget panel;
    panel.resize(486, 367);
    panel.show();
    showForm(&panel);
    const bool formShown = !panel.findChildren<QWidget *>().isEmpty();
    std::string out;
    outputCode(&out);
    closeForm();
    const bool formGone = panel.findChildren<QWidget *>().isEmpty();
    QCOMPARE(dlclose(handle), 0);

    QVERIFY2(formShown, "ShowForm put no form into the panel");
    QVERIFY2(formGone, "CloseForm left widgets in the panel");
    const QByteArray code(out.data(), qsizetype(out.size()));
    QVERIFY2(!code.trimmed().isEmpty(), "OutputCode gave no code");
    QVERIFY2(cleanBig5(code), "output is not clean Big5");
    for (const QByteArray &image : images)
        QVERIFY2(code.contains(image), image.constData());
}

QTEST_MAIN(TestBundledCatalogue)
#include "tst_bundled_catalogue.moc"
