/*
 * The tests go from the pure pieces to the files. Key names, paths and the category table come
 * first, then the functions that take one bar-separated record apart, on byte strings alone. The
 * last two tests write index files under a temporary folder and check the readers that join these
 * steps: category and number give a file and a key, the key gives the record, and the record gives
 * its flag or fields. Records stay raw bytes throughout, so Big5 text is not decoded.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "catalogue/category.h"
#include "catalogue/records.h"

using namespace vantelle;

namespace {

// Creates the parent folders first, since QFile makes none, and replaces old contents.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray Si = "\xA5\x7C"; // 四: its second byte is a bar

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueKey_data();
    void catalogueKey();
    void paths();
    void categoryTable();
    void recordFields_data();
    void recordFields();
    void imageList_data();
    void imageList();
    void badCount_data();
    void badCount();
    void readersGoToTheFiles();
    void missingFileSectionOrKey();
};

// Numbers below 1000 are padded with zeros to three digits, so 7 gives Time007. From 1000 on the
// number stands in full and the key grows, as in Good1000.
void TestRecords::catalogueKey_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("1") << QByteArray("Good") << 1 << QByteArray("Good001");
    QTest::newRow("7") << QByteArray("Time") << 7 << QByteArray("Time007");
    QTest::newRow("10") << QByteArray("Good") << 10 << QByteArray("Good010");
    QTest::newRow("42") << QByteArray("Time") << 42 << QByteArray("Time042");
    QTest::newRow("99") << QByteArray("Time") << 99 << QByteArray("Time099");
    QTest::newRow("100") << QByteArray("Time") << 100 << QByteArray("Time100");
    QTest::newRow("1000 in full") << QByteArray("Good") << 1000 << QByteArray("Good1000");
    QTest::newRow("1234 in full") << QByteArray("Time") << 1234 << QByteArray("Time1234");
}

void TestRecords::catalogueKey()
{
    QFETCH(QByteArray, section);
    QFETCH(int, number);
    QFETCH(QByteArray, key);
    QCOMPARE(CatalogueKey(section, number), key);
}

void TestRecords::paths()
{
    const ExeDir exe(QStringLiteral("/opt/v")); // trailing slash added
    QCOMPARE(exe.path(), QStringLiteral("/opt/v/"));
    QCOMPARE(ExeDir(QStringLiteral("/opt/v/")).path(), QStringLiteral("/opt/v/"));
    QCOMPARE(indexFilePath(exe, EffectCategory::Other), QStringLiteral("/opt/v/system/jsp.vrn"));
    QCOMPARE(
        indexFilePath(exe, EffectCategory::Personal), QStringLiteral("/opt/v/system/personal.vrn"));
    // Code files use the padding of the keys: 1 becomes 001 and 1234 stays in full.
    QCOMPARE(
        effectCodeFilePath(exe, EffectCategory::Good, 1), QStringLiteral("/opt/v/system/001.bos"));
    QCOMPARE(
        effectCodeFilePath(exe, EffectCategory::Menu, 42), QStringLiteral("/opt/v/Menu/042.bos"));
    QCOMPARE(
        effectCodeFilePath(exe, EffectCategory::Time, 100), QStringLiteral("/opt/v/time/100.bos"));
    QCOMPARE(effectCodeFilePath(exe, EffectCategory::Other, 1234),
        QStringLiteral("/opt/v/other/1234.bos"));
    // Personal has no code folder, so there is no path to build and the result is empty.
    QCOMPARE(effectCodeFilePath(exe, EffectCategory::Personal, 1), QString());
}

void TestRecords::categoryTable()
{
    const char *sections[] = { "Good", "Time", "Text", "Mouse", "Windows", "Picture", "Play",
        "Menu", "Other", "Personal" };
    const char *folders[] = { "system/", "time/", "text/", "mouse/", "windows/", "picture/",
        "play/", "Menu/", "other/", nullptr };
    for (int i = 0; i < CategoryCount; ++i) {
        const CategoryInfo &info = categoryInfo(EffectCategory(i));
        QCOMPARE(int(info.category), i);
        QCOMPARE(QByteArray(info.section), QByteArray(sections[i]));
        QCOMPARE(QByteArray(info.buttonName), "ToolButton_" + QByteArray(sections[i]));
        QCOMPARE(info.codeFolder ? QByteArray(info.codeFolder) : QByteArray(),
            folders[i] ? QByteArray(folders[i]) : QByteArray());
        QCOMPARE(info.indexFile, i == 9 ? IndexFile::Personal : IndexFile::Catalogue);
    }
    // Label and caption are separate texts: Mouse and Menu use different words in the two, so
    // neither can be derived from the other.
    const auto label
        = [](EffectCategory c) { return QString::fromUtf8(categoryInfo(c).labelText); };
    const auto caption
        = [](EffectCategory c) { return QString::fromUtf8(categoryInfo(c).caption); };
    QCOMPARE(label(EffectCategory::Mouse), QStringLiteral("鼠標特效"));
    QCOMPARE(caption(EffectCategory::Mouse), QStringLiteral("滑鼠特效"));
    QCOMPARE(label(EffectCategory::Menu), QStringLiteral("菜單特效"));
    QCOMPARE(caption(EffectCategory::Menu), QStringLiteral("選單特效"));
    QCOMPARE(label(EffectCategory::Personal), QStringLiteral("個人特效"));
    // -1 and 10 lie just outside the valid range of 0 to 9, and categoryInfo has to throw for 10
    // rather than return an entry.
    QVERIFY(!isValidCategory(-1));
    QVERIFY(!isValidCategory(10));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, categoryInfo(EffectCategory(10)));
}

// The name runs from the third byte to the next bar, or is the whole record if no bar follows. The
// record is a wizard if its first byte is 1. The last field drops the final byte, whatever it is,
// and starts after the last bar before that byte; with no such bar it is the whole record.
void TestRecords::recordFields_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("wizard");
    QTest::addColumn<QByteArray>("lastField");
    QTest::newRow("plain with images") << QByteArray("0|Clock|2|a.gif|b.gif|")
                                       << QByteArray("Clock") << false << QByteArray("b.gif");
    QTest::newRow("wizard") << QByteArray("1|Banner|0|banner.dll|") << QByteArray("Banner") << true
                            << QByteArray("banner.dll");
    // No bar follows the third byte, so the name is the whole record. The last field loses the k
    // as if it were the closing bar.
    QTest::newRow("no bar after the name")
        << QByteArray("0|Clock") << QByteArray("0|Clock") << false << QByteArray("Cloc");
    // The third byte is already the bar, so the name is empty, and the first byte 1 still marks a
    // wizard.
    QTest::newRow("two-byte flag")
        << QByteArray("10|Clock|0|") << QByteArray() << true << QByteArray("0");
    QTest::newRow("empty name") << QByteArray("0||0|") << QByteArray() << false << QByteArray("0");
    QTest::newRow("missing final bar drops a byte")
        << QByteArray("1|Banner|0|banner.dll") << QByteArray("Banner") << true
        << QByteArray("banner.dl");
    // The third byte is c and a bar comes right after it, so the name is c. That bar is also the
    // final byte, so no field start is found before it.
    QTest::newRow("no bar before the final byte")
        << QByteArray("abc|") << QByteArray("c") << false << QByteArray("abc|");
    // The split goes byte by byte: the second byte of Si ends the name, and X falls into the next
    // field.
    QTest::newRow("name holding si is cut")
        << QByteArray("0|" + Si + "X|0|") << QByteArray("\xA5") << false << QByteArray("0");
    QTest::newRow("personal path")
        << QByteArray("0|My clock|0|D:\\web\\clock.txt|") << QByteArray("My clock") << false
        << QByteArray("D:\\web\\clock.txt");
    QTest::newRow("flag 2 is plain")
        << QByteArray("2|x|0|") << QByteArray("x") << false << QByteArray("0");
    QTest::newRow("one byte") << QByteArray("1") << QByteArray("1") << true << QByteArray("1");
    QTest::newRow("flag and bar") << QByteArray("0|") << QByteArray("0|") << false
                                  << QByteArray("0|");
    QTest::newRow("empty") << QByteArray() << QByteArray() << false << QByteArray();
}

void TestRecords::recordFields()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, name);
    QFETCH(bool, wizard);
    QFETCH(QByteArray, lastField);
    QCOMPARE(RecordDisplayName(record), name);
    QCOMPARE(isWizardRecord(record), wizard);
    QCOMPARE(lastFieldOf(record), lastField);
}

// The list opens with the count as a plain decimal number, followed by that many names. A name
// that is missing or lacks its closing bar becomes empty, and fields beyond the count are left
// out.
void TestRecords::imageList_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QList<QByteArray>>("list");
    using L = QList<QByteArray>;
    QTest::newRow("two images") << QByteArray("0|Clock|2|a.gif|b.gif|")
                                << L { "2", "a.gif", "b.gif" };
    QTest::newRow("wizard field ignored")
        << QByteArray("1|Banner|1|a.gif|banner.dll|") << L { "1", "a.gif" };
    QTest::newRow("count 0") << QByteArray("1|Banner|0|banner.dll|") << L { "0" };
    QTest::newRow("count 02 written as 2") << QByteArray("0|x|02|a|b|") << L { "2", "a", "b" };
    QTest::newRow("spaces around the count") << QByteArray("0|x| +1 |a|") << L { "1", "a" };
    QTest::newRow("fewer names stay empty") << QByteArray("0|x|3|a|") << L { "3", "a", "", "" };
    QTest::newRow("name without its bar") << QByteArray("0|x|2|a|b") << L { "2", "a", "" };
    QTest::newRow("empty names") << QByteArray("0|x|2|||") << L { "2", "", "" };
    QTest::newRow("no bar after the count") << QByteArray("0|x|2") << L { "2", "", "" };
    // Without a bar after the name there is no count field, which reads as 0. A count field that
    // exists but is empty is an error instead, as badCount checks.
    QTest::newRow("no bar after the name") << QByteArray("0|Clock") << L { "0" };
    QTest::newRow("empty record") << QByteArray() << L { "0" };
    QTest::newRow("negative count") << QByteArray("0|x|-2|a|") << L { "-2" };
    QTest::newRow("name cut at si") << QByteArray("0|x|1|" + Si + ".gif|") << L { "1", "\xA5" };
    // The lowest signed 32-bit value has no positive counterpart, so negating it would overflow.
    QTest::newRow("lowest count") << QByteArray("0|x|-2147483648|") << L { "-2147483648" };

    // One entry for the count and MaxImageNames for the names. The first entry keeps 2000000000
    // while the names stop at the limit, so a damaged record cannot demand a list of that length.
    L huge(MaxImageNames + 1);
    huge[0] = "2000000000";
    huge[1] = "a.gif";
    QTest::newRow("huge count bounded") << QByteArray("0|x|2000000000|a.gif|") << huge;
}

void TestRecords::imageList()
{
    QFETCH(QByteArray, record);
    QFETCH(QList<QByteArray>, list);
    QCOMPARE(imageListOf(record), list);
}

void TestRecords::badCount_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("letters") << QByteArray("0|x|abc|a|") << QByteArray("abc");
    QTest::newRow("empty field") << QByteArray("0|x||a|") << QByteArray();
    QTest::newRow("empty at the end") << QByteArray("0|x|") << QByteArray();
    QTest::newRow("hex is not decimal") << QByteArray("0|x|0x10|") << QByteArray("0x10");
    QTest::newRow("fraction") << QByteArray("0|x|1.5|") << QByteArray("1.5");
    QTest::newRow("sign only") << QByteArray("0|x|-|") << QByteArray("-");
    QTest::newRow("inner space") << QByteArray("0|x|1 2|") << QByteArray("1 2");
    QTest::newRow("beyond 32 bits") << QByteArray("0|x|2147483648|") << QByteArray("2147483648");
    // The name starts on the first bar and is empty, so the field after that bar, Clock, is taken
    // for the count.
    QTest::newRow("two-byte flag reads the name")
        << QByteArray("10|Clock|0|") << QByteArray("Clock");
    QTest::newRow("big5 bytes") << QByteArray("0|x|\xA4\x40|") << QByteArray("\xA4\x40");
}

void TestRecords::badCount()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, field);
    try {
        imageListOf(record);
        QFAIL("no RecordCountError");
    } catch (const RecordCountError &e) {
        QCOMPARE(e.countField(), field);
        // Only the fixed wording is checked, since a field such as the two Big5 bytes is not valid
        // UTF-8.
        QVERIFY(QString::fromUtf8(e.what()).contains(u"is not a valid integer value"));
    }
}

void TestRecords::readersGoToTheFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ExeDir exe(dir.path());
    // The 9 bytes of 0|Long|0| and 441 x make 450, beyond the 399 that a reader returns.
    const QByteArray longRecord = "0|Long|0|" + QByteArray(441, 'x');
    QCOMPARE(longRecord.size(), 450);
    // Lower-case time and time007 have to be found when Time is asked for. The [Personal] section
    // here is a decoy: its record is a wizard, while the one in personal.vrn is not.
    writeFile(exe.file(u"system/jsp.vrn"),
        "[Good]\r\nNumber=2\r\nGood001=1|Banner|0|banner.dll|\r\n"
        "Good002=0|Clock|2|a.gif|b.gif|\r\n"
        "[time]\r\ntime007=0|Seven|0|\r\nTime1234=0|Big|0|\r\nTime450="
            + longRecord + "\r\n[Personal]\r\nPersonal001=1|Wrong file|0|x.vrn|\r\n");
    writeFile(exe.file(u"system/personal.vrn"),
        "[Personal]\r\nNumber=1\r\nPersonal001=0|My clock|0|D:\\web\\clock.txt|\r\n");

    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Good, 1), QByteArray("1|Banner|0|banner.dll|"));
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Time, 7), QByteArray("0|Seven|0|"));
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Time, 1234), QByteArray("0|Big|0|"));
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Time, 450), longRecord.first(399));
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Personal, 1),
        QByteArray("0|My clock|0|D:\\web\\clock.txt|"));
    QVERIFY(RecordIsWizard(exe, EffectCategory::Good, 1));
    QVERIFY(!RecordIsWizard(exe, EffectCategory::Good, 2));
    QVERIFY(!RecordIsWizard(exe, EffectCategory::Personal, 1));
    QCOMPARE(RecordPluginFile(exe, EffectCategory::Good, 1), QByteArray("banner.dll"));
    QCOMPARE(PersonalRecordPath(exe, 1), QByteArray("D:\\web\\clock.txt"));
    QCOMPARE(RecordImageList(exe, EffectCategory::Good, 2),
        (QList<QByteArray> { "2", "a.gif", "b.gif" }));
    // A number outside the categories gives an empty record here, where categoryInfo itself
    // throws.
    QCOMPARE(ReadEffectRecord(exe, EffectCategory(12), 1), QByteArray());

    // Nothing is cached: an edit shows at the next read.
    writeFile(exe.file(u"system/jsp.vrn"), "[Good]\nGood001=0|Edited|0|\n");
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Good, 1), QByteArray("0|Edited|0|"));
    QVERIFY(!RecordIsWizard(exe, EffectCategory::Good, 1));
}

void TestRecords::missingFileSectionOrKey()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ExeDir exe(dir.path());
    // None of the index files exists yet, and an absent file reads as an empty record for each
    // category.
    for (int c = 0; c < CategoryCount; ++c)
        QCOMPARE(ReadEffectRecord(exe, EffectCategory(c), 1), QByteArray());
    QCOMPARE(RecordPluginFile(exe, EffectCategory::Good, 1), QByteArray());
    QCOMPARE(PersonalRecordPath(exe, 1), QByteArray());
    // An empty record counts as having no images, so no RecordCountError is thrown.
    QCOMPARE(RecordImageList(exe, EffectCategory::Good, 1), QList<QByteArray> { "0" });

    writeFile(exe.file(u"system/jsp.vrn"), "[Good]\nGood001=1|B|0|b.dll|\n");
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Good, 2), QByteArray());
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Time, 1), QByteArray());
    QVERIFY(!RecordIsWizard(exe, EffectCategory::Good, 2));
    // The personal index file is missing; the catalogue's sections never stand in for it.
    QCOMPARE(ReadEffectRecord(exe, EffectCategory::Personal, 1), QByteArray());
}

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
