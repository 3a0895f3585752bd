/*
 * Checks that three ways of reading an ini-style file give the same answers: parsing bytes held in
 * memory, reading the file from disk in one pass, and reading through a cache. getString puts each
 * table row through all three and keeps the question, the file and the answer in m_asked.
 * cachedReaderAgrees then asks the cache again once the files have aged. Qt Test runs the slots in
 * the order they are declared, so getString has to stay ahead of it.
 */
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include "catalogue/profile.h"
#include "catalogue/profilecache.h"

using namespace vantelle::profile;

namespace {

// Fixtures are written with "\n"; each runs again with every kind of line end.
const QByteArray F1 = "[section1]\nname1=val1\nname2=\"val2\"\nname3\nname4=a\n[section2]\n";

// The replacement goes over the original text once, so the LF inside CR LF or LF CR is not
// replaced again. A CR already in a fixture stays.
QByteArray withLineEnds(QByteArray text, const QByteArray &lineEnd)
{
    return text.replace('\n', lineEnd);
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void getString_data();
    void getString();
    void cachedReaderAgrees();
    void cachedReaderSeesEdits();
    void intConversion_data();
    void intConversion();
    void getInt_data();
    void getInt();
    void readsTheFileFromDisk();
    void damagedInputStaysBounded();

private:
    QTemporaryDir m_dir;
    struct Asked
    {
        QString path;
        QByteArray section, key, defaultValue;
        int size;
        QByteArray expected;
    };
    // Grows by one entry for each getString row that passes: a failed comparison returns before
    // the append.
    QList<Asked> m_asked;
    // Numbers the files so that no row overwrites one that m_asked still points to.
    int m_files = 0;
};

void TestProfile::getString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("defaultValue");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");

    struct Vector
    {
        const char *name;
        QByteArray file, section, key, defaultValue;
        int size;
        QByteArray expected;
    };
    // At most size - 1 bytes come back: val1 gives val for size 4 and nothing for size 1. An entry
    // without = gives the default, while k= or empty quotes give an empty value. The two fixtures
    // holding a nul byte pass their lengths, 11 and 9, because QByteArray would otherwise stop at
    // the nul.
    const Vector vectors[] = {
        { "value", F1, "section1", "name1", "", 400, "val1" },
        { "size 4 keeps 3 bytes", F1, "section1", "name1", "", 4, "val" },
        { "size 1 keeps nothing", F1, "section1", "name1", "", 1, "" },
        { "quotes removed", F1, "section1", "name2", "", 400, "val2" },
        { "key case", F1, "section1", "NaMe1", "", 400, "val1" },
        { "section case", F1, "SECTION1", "name4", "", 400, "a" },
        { "key without equals gives default", F1, "section1", "name3", "default", 400, "default" },
        { "missing section, default loses spaces", F1, "notasection", "name1", "default  ", 400,
            "default" },
        { "default keeps tabs", F1, "notasection", "name1", "d \t ", 400, "d \t" },
        { "default cut to size", F1, "notasection", "name1", "default", 4, "def" },
        { "missing key, empty default", F1, "section2", "DoesntExist", "", 400, "" },
        { "header name trimmed", "[ section1 ]\nk=v", "section1", "k", "", 400, "v" },
        { "only the first section searched", "[s]\nk=1\n[s]\nj=2", "s", "j", "dflt", 400, "dflt" },
        { "first key wins", "[s]\nk=1\nk=2", "s", "k", "", 400, "1" },
        { "first key wins over a later value", "[s]\nk\nk=2", "s", "k", "dflt", 400, "dflt" },
        { "split at first equals, no inline comment", "[s]\nk = a=b ; c ", "s", "k", "", 400,
            "a=b ; c" },
        { "mismatched quotes stay", "[s]\nk=\"x'", "s", "k", "", 400, "\"x'" },
        { "single quotes removed", "[s]\nk='x y'", "s", "k", "", 400, "x y" },
        { "one quote byte stays", "[s]\nk=\"", "s", "k", "", 400, "\"" },
        { "only the outer pair removed", "[s]\nk=\"a\"b\"", "s", "k", "", 400, "a\"b" },
        { "empty quotes give empty", "[s]\nk=\"\"", "s", "k", "dflt", 400, "" },
        { "empty value is not the default", "[s]\nk=", "s", "k", "dflt", 400, "" },
        { "byte order mark is not stripped", "\xEF\xBB\xBF[s]\nk=v", "s", "k", "dflt", 400,
            "dflt" },
        { "whitespace set, a cr ends the line", "\t[s]\x0B\n\x1A k\x0C= \rv\x0D", "s", "k", "", 400,
            "" },
        { "whitespace around value", "[s]\n\x1A k\x0C=\x09v\x0B\x20\x1A", "s", "k", "", 400, "v" },
        { "0xA0 is no whitespace", "[s]\nk=\xA0v\xA0", "s", "k", "", 400, "\xA0v\xA0" },
        { "blank lines", "\n\n[s]\n\n \n\nk=v\n\n", "s", "k", "", 400, "v" },
        { "text after the header dropped", "[s] junk\nk=v", "s", "k", "", 400, "v" },
        { "name up to the last bracket", "[a]b]\nk=v", "a]b", "k", "", 400, "v" },
        { "empty section name", "[]\nk=v", "", "k", "", 400, "v" },
        { "bracket without close is a key", "[t]\n[s\nk=v", "t", "k", "", 400, "v" },
        { "lines before any header unreachable", "k=v\n[s]\nj=w", "s", "k", "dflt", 400, "dflt" },
        { "semicolon line is a key", "[s]\n;k=v", "s", ";k", "", 400, "v" },
        { "hash line is a key", "[s]\n#k=v", "s", "#k", "", 400, "v" },
        { "nul ends a value", QByteArray("[s]\nk=ab\0cd", 11), "s", "k", "", 400, "ab" },
        { "nul ends a key", QByteArray("[s]\nk\0x=v", 9), "s", "k", "", 400, "v" },
        { "names asked for are trimmed", "[s]\nk=v", " s\t", "\tk ", "", 400, "v" },
        { "latin-1 letters keep their case", "[\xC4]\nk=v", "\xE4", "k", "dflt", 400, "dflt" },
        { "big5 value bytes unchanged", "[s]\nk=1|\xA5\x7C|0|", "s", "k", "", 400,
            "1|\xA5\x7C|0|" },
        { "empty file", "", "s", "k", "dflt", 400, "dflt" },
    };
    // The expected answer is the same for each line end. Read as two ends, LF CR would add an
    // empty line, which the "blank lines" row shows to be harmless.
    const std::pair<const char *, QByteArray> lineEnds[]
        = { { "crlf", "\r\n" }, { "cr", "\r" }, { "lf", "\n" }, { "lf cr", "\n\r" } };
    for (const Vector &v : vectors) {
        // The line end goes into the row name, as in "value (crlf)", so a failure names both the
        // fixture and its ending.
        for (const auto &[endName, end] : lineEnds) {
            QTest::addRow("%s (%s)", v.name, endName)
                << withLineEnds(v.file, end) << v.section << v.key << v.defaultValue << v.size
                << v.expected;
        }
    }
}

void TestProfile::getString()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, defaultValue);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    // The parsed-file reader (counts, listing) and the one-pass file reader (every
    // selection's record) must give the same answer.
    QCOMPARE(
        vantelle::profile::getString(ProfileFile::parse(file), section, key, defaultValue, size),
        expected);
    const QString path = m_dir.filePath(QString::number(++m_files) + u".ini");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    // Closing flushes the bytes. The readers below go by the path and could otherwise miss them.
    out.close();
    QCOMPARE(getPrivateProfileString(section, key, defaultValue, size, path), expected);
    // Just written, so the cached reader reads it whole; cachedReaderAgrees asks again.
    QCOMPARE(cachedProfileString(section, key, defaultValue, size, path), expected);
    m_asked.append({ path, section, key, defaultValue, size, expected });
}

// Files old enough to be indexed: the key index gives the one-pass reader's answers.
void TestProfile::cachedReaderAgrees()
{
    // Run alone, this slot would have nothing to ask and would pass without testing anything.
    QVERIFY(!m_asked.isEmpty());
    // The wait is for the file written last; the others are older.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The second round asks about files the cache has already met in the first, so both a first
    // and a repeated lookup are compared.
    for (int round = 0; round < 2; ++round) {
        for (const Asked &a : std::as_const(m_asked)) {
            if (cachedProfileString(a.section, a.key, a.defaultValue, a.size, a.path) != a.expected)
                QFAIL(qPrintable(a.path));
        }
    }
}

void TestProfile::cachedReaderSeesEdits()
{
    clearProfileCache();
    const QString path = m_dir.filePath(QStringLiteral("edited.ini"));
    const auto write = [](const QString &file, const QByteArray &bytes) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    };
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    const auto ask = [&path] { return cachedProfileString("s", "k", "none", 400, path); };

    write(path, "[s]\nk=1\n");
    settle();
    // Two equal questions about an unchanged file, so the second may be answered from what the
    // first left in the cache.
    QCOMPARE(ask(), QByteArray("1"));
    QCOMPARE(ask(), QByteArray("1"));

    // Rewritten in place with the same size: a new modification time.
    write(path, "[s]\nk=2\n");
    // Asked at once, without settle(), so the edit has to show while the file is still fresh. The
    // question after settle() repeats this for an aged file.
    QCOMPARE(ask(), QByteArray("2"));
    settle();
    QCOMPARE(ask(), QByteArray("2"));

    // Replaced by another file of the same size, with the old one's time stamp set on it.
    struct stat old
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &old), 0);
    const QString other = m_dir.filePath(QStringLiteral("other.ini"));
    write(other, "[s]\nk=3\n");
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = { old.st_atim, old.st_mtim };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
    // QFile::rename refuses to overwrite, so the old file has to go first.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    // Path, size and modification time now match the file that gave 2, so the cache needs another
    // sign of the change to answer 3.
    QCOMPARE(ask(), QByteArray("3"));

    // Gone: the default, also after it had been indexed.
    settle();
    QCOMPARE(ask(), QByteArray("3"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(ask(), QByteArray("none"));
}

// Results are unsigned 32-bit values and wrap. Control bytes and blanks are skipped first, then
// come one optional sign, an optional lower-case prefix, and digits of that base up to the first
// other byte. Text that yields no digits gives 0.
void TestProfile::intConversion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("minus one") << QByteArray("-1") << quint32(4294967295u);
    QTest::newRow("plus one") << QByteArray("+1") << quint32(1);
    QTest::newRow("2^32 wraps to 0") << QByteArray("4294967296") << quint32(0);
    QTest::newRow("2^32+1 wraps to 1") << QByteArray("4294967297") << quint32(1);
    QTest::newRow("stops at the first non-digit") << QByteArray("42A94967297") << quint32(42);
    QTest::newRow("no digits gives 0") << QByteArray("B4294967297") << quint32(0);
    QTest::newRow("trailing letters") << QByteArray("12abc") << quint32(12);
    QTest::newRow("hex") << QByteArray("0x10") << quint32(16);
    QTest::newRow("hex digits any case") << QByteArray("0xfF") << quint32(255);
    QTest::newRow("upper X is no prefix") << QByteArray("0X10") << quint32(0);
    QTest::newRow("octal") << QByteArray("0o17") << quint32(15);
    // The 1 is taken and 8 is no octal digit, so 1 remains. In the same way 0b2 stops before its
    // first digit and gives 0.
    QTest::newRow("octal stops at 8") << QByteArray("0o18") << quint32(1);
    QTest::newRow("binary") << QByteArray("0b101") << quint32(5);
    QTest::newRow("binary stops at 2") << QByteArray("0b2") << quint32(0);
    QTest::newRow("leading zero stays decimal") << QByteArray("056789") << quint32(56789);
    // Sign and prefix combine: 0 - 16 modulo 2^32 is 4294967280.
    QTest::newRow("negative hex") << QByteArray("-0x10") << quint32(0u - 16u);
    QTest::newRow("control bytes skipped") << QByteArray("\x01 \t7") << quint32(7);
    QTest::newRow("no space after the sign") << QByteArray("- 1") << quint32(0);
    QTest::newRow("one sign only") << QByteArray("+-1") << quint32(0);
    QTest::newRow("prefix without digits") << QByteArray("0x") << quint32(0);
    // Nine hex digits need more than 32 bits; the low eight digits remain and the leading 1 is
    // lost.
    QTest::newRow("big hex wraps") << QByteArray("0x123456789") << quint32(0x23456789);
    QTest::newRow("empty") << QByteArray() << quint32(0);
}

void TestProfile::intConversion()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, expected);
    QCOMPARE(profileIntFromText(text), expected);
}

// The default 77 comes back for a value that is missing or empty, empty quotes included. Text that
// is present but holds no number gives 0 instead, so N=abc and N= differ.
void TestProfile::getInt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("hex value") << QByteArray("[Test]\r\nN=0x10") << 16;
    QTest::newRow("lone cr") << QByteArray("[Test]\rN=0x10") << 16;
    QTest::newRow("negative") << QByteArray("[Test]\nN=-5") << -5;
    QTest::newRow("not a number") << QByteArray("[Test]\nN=abc") << 0;
    QTest::newRow("missing key") << QByteArray("[Test]\nM=3") << 77;
    QTest::newRow("empty value") << QByteArray("[Test]\nN=") << 77;
    QTest::newRow("empty quotes") << QByteArray("[Test]\nN=''") << 77;
    QTest::newRow("no equals") << QByteArray("[Test]\nN") << 77;
    QTest::newRow("section case") << QByteArray("[TEST]\nn=9") << 9;
}

void TestProfile::getInt()
{
    QFETCH(QByteArray, file);
    QFETCH(qint32, expected);
    // The value comes back as an unsigned number, -5 as 4294967291, and the cast restores the sign
    // for the comparison.
    QCOMPARE(
        qint32(vantelle::profile::getInt(ProfileFile::parse(file), "Test", "N", 77)), expected);
}

void TestProfile::readsTheFileFromDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    // The file does not exist yet. The default still loses its trailing space, as it does for a
    // missing section.
    QCOMPARE(getPrivateProfileString("s", "k", "dflt ", 400, path), QByteArray("dflt"));
    QCOMPARE(qint32(getPrivateProfileInt("s", "n", -3, path)), -3);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[s]\r\nk=v\r\nn=12\r\n");
    f.close();
    QCOMPARE(getPrivateProfileString("s", "k", "", 400, path), QByteArray("v"));
    QCOMPARE(getPrivateProfileInt("s", "n", 0, path), 12u);
    // A folder where the file should be reads as a missing file.
    QCOMPARE(getPrivateProfileString("s", "k", "d", 400, dir.path()), QByteArray("d"));
}

void TestProfile::damagedInputStaysBounded()
{
    QRandomGenerator random(2024);
    QByteArray noise(1 << 20, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    const ProfileFile parsed = ProfileFile::parse(noise);
    // A section the parser lists must also be found by its own name, whatever bytes that name
    // holds.
    for (const auto &s : parsed.sections())
        QVERIFY(parsed.section(s.name) != nullptr);

    // One 10 MB line, then a key after it.
    QByteArray longLine = "[s]\nk=";
    longLine += QByteArray(10 << 20, 'x');
    longLine += "\nj=2";
    const ProfileFile big = ProfileFile::parse(longLine);
    // Size 400 cuts the value to 399 bytes, and j then shows that parsing went on behind the long
    // line. k is present but has no digits, so getInt gives 0 and not the default 5.
    QCOMPARE(vantelle::profile::getString(big, "s", "k", "", 400), QByteArray(399, 'x'));
    QCOMPARE(vantelle::profile::getInt(big, "s", "j", 0), 2u);
    QCOMPARE(vantelle::profile::getInt(big, "s", "k", 5), 0u);

    // Half a million lone-CR lines: finding line ends must not rescan the rest each time.
    QByteArray crLines = "[s]\r";
    for (int i = 0; i < 500000; ++i)
        crLines += "a=b\r";
    // The key asked for is on the last line, so the 500000 lines before it have to be passed
    // first.
    crLines += "k=last";
    QCOMPARE(vantelle::profile::getString(ProfileFile::parse(crLines), "s", "k", "", 400),
        QByteArray("last"));

    // A 10 MB line of digits only wraps.
    const QByteArray digitLine = QByteArray("[s]\nn=") + QByteArray(10 << 20, '9');
    const ProfileFile digits = ProfileFile::parse(digitLine);
    // A number written in nines alone is odd at any length and stays odd modulo 2^32, so the
    // wrapped result cannot be 0.
    QVERIFY(vantelle::profile::getInt(digits, "s", "n", 0) != 0u);
}

QTEST_APPLESS_MAIN(TestProfile)
#include "tst_profile.moc"
