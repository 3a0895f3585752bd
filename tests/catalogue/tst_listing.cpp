/*
 * Each test writes small index files into a temporary folder, reads them through
 * CategoryListing::read and compares the label, counts, captions and wizard flags. Catalogue owns
 * the folder and gives the steps in the order they are needed: write an index, then read it. A
 * test that changes an index has to call read() again for a new listing. The data tables run one
 * case at a time, each with a fresh Catalogue.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "catalogue/big5.h"
#include "catalogue/listing.h"

using namespace vantelle;
using namespace Qt::StringLiterals;

namespace {

// QTemporaryDir deletes the folder when this object goes, so no test sees files left by another.
class Catalogue
{
public:
    Catalogue() { QDir().mkpath(m_dir.filePath(QStringLiteral("system"))); }
    ExeDir exeDir() const { return ExeDir(m_dir.path()); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(m_dir.filePath(QStringLiteral("system/") + name));
        // Truncate lets a second call replace a longer index. QVERIFY returns from this helper
        // alone: if the open fails, the calling test still runs on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void index(const QByteArray &bytes) const { write(QStringLiteral("jsp.vrn"), bytes); }
    CategoryListing read(EffectCategory c = EffectCategory::Good) const
    {
        return CategoryListing::read(exeDir(), c);
    }

private:
    QTemporaryDir m_dir;
};

// Indexed by the numeric value of EffectCategory, so the order has to follow the enumeration.
const char *const Sections[] = { "Good", "Time", "Text", "Mouse", "Windows", "Picture", "Play",
    "Menu", "Other", "Personal" };

} // namespace

class TestListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelTexts_data();
    void labelTexts();
    void rows();
    void keyForms_data();
    void keyForms();
    void firstSectionAndKeyWin();
    void damagedNumber_data();
    void damagedNumber();
    void damagedFiles();
};

void TestListing::labelTexts_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("label");
    const QString labels[] = { u"精靈特效：3個"_s, u"時間特效：3個"_s, u"文字特效：3個"_s,
        u"鼠標特效：3個"_s, u"窗口特效：3個"_s, u"圖片特效：3個"_s, u"娛樂特效：3個"_s,
        u"菜單特效：3個"_s, u"其他特效：3個"_s, u"個人特效：0個"_s };
    for (int c = 0; c < CategoryCount; ++c)
        QTest::newRow(Sections[c]) << c << labels[c];
}

void TestListing::labelTexts()
{
    QFETCH(int, category);
    QFETCH(QString, label);
    Catalogue cat;
    QByteArray jsp;
    for (int c = 0; c < CategoryCount; ++c)
        jsp += QByteArray("[") + Sections[c] + "]\r\nNumber=3\r\n"; // [Personal] here is never read
    cat.index(jsp);
    // The two files disagree about Personal, 3 against 0, so a count taken from the wrong file
    // would show up here.
    cat.write(QStringLiteral("personal.vrn"), "[Personal]\r\nNumber=0\r\n");
    const CategoryListing listing = cat.read(EffectCategory(category));
    QCOMPARE(listing.labelText(), label);
    QCOMPARE(listing.rowCount(), category == 9 ? 0 : 3);
}

void TestListing::rows()
{
    Catalogue cat;
    const QByteArray clock = big5::encodeLine(u"時鐘");
    cat.index("[Good]\r\nNumber=7\r\nGood001=1|Banner|0|banner.dll|\r\nGood002=0|" + clock
        + "|0|\r\nGood003=2|Two|0|\r\nGood004=\r\nGood005=0|\xA5\x7C|0|\r\nGood006=0|"
        + QByteArray(448, 'x') + "\r\n");
    const CategoryListing listing = cat.read();
    QCOMPARE(listing.count(), 7);
    QCOMPARE(listing.rowCount(), 7);
    QCOMPARE(listing.row(0).caption, u"Banner"_s);
    QVERIFY(listing.row(0).wizard);
    QCOMPARE(listing.row(1).caption, u"時鐘"_s);
    QVERIFY(!listing.row(1).wizard);
    QVERIFY(!listing.row(2).wizard); // only "1" marks a wizard
    QCOMPARE(listing.row(3).caption, QString());
    QCOMPARE(listing.row(4).caption, big5::decode("\xA5")); // cut at 四's second byte
    // A record is cut to 399 bytes: 0| takes 2 and leaves 397 x. No bar follows the name, so the
    // whole cut record becomes the caption.
    QCOMPARE(listing.row(5).caption, QString::fromLatin1(QByteArray("0|") + QByteArray(397, 'x')));
    QCOMPARE(listing.row(6).caption, QString()); // key missing
    QVERIFY(!listing.row(6).wizard);
    QCOMPARE(listing.row(7).caption, QString()); // past the end
    QCOMPARE(listing.row(-1).caption, QString());

    // Number alone decides how many rows there are here: rows 1 and 2 exist although Good002 and
    // Good003 do not.
    cat.index("[Good]\r\nNumber=3\r\nGood001=1|Only|0|a.dll|\r\n");
    const CategoryListing sparse = cat.read();
    QCOMPARE(sparse.rowCount(), 3);
    QCOMPARE(sparse.labelText(), u"精靈特效：3個"_s);
    QCOMPARE(sparse.row(0).caption, u"Only"_s);
    for (int r : { 1, 2 }) {
        QCOMPARE(sparse.row(r).caption, QString());
        QVERIFY(!sparse.row(r).wizard);
    }
}

// Rows count from 0 and keys from 1, so Good010 is row 9. A key has to be padded to exactly three
// digits, or written in full from 1000 on; a looser spelling must not land on a row.
void TestListing::keyForms_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("row"); // -1: names no row
    QTest::newRow("three digits") << QByteArray("Good001") << 0;
    QTest::newRow("case of the section") << QByteArray("gOOD002") << 1;
    QTest::newRow("ten") << QByteArray("Good010") << 9;
    QTest::newRow("thousand") << QByteArray("Good1000") << 999;
    QTest::newRow("no zero padding") << QByteArray("Good1") << -1;
    QTest::newRow("one zero short") << QByteArray("Good01") << -1;
    QTest::newRow("padded beyond three") << QByteArray("Good0010") << -1;
    QTest::newRow("zero") << QByteArray("Good000") << -1;
    QTest::newRow("beyond the count") << QByteArray("Good1001") << -1;
    QTest::newRow("other section") << QByteArray("Time001") << -1;
    QTest::newRow("trailing letter") << QByteArray("Good001x") << -1;
    QTest::newRow("sign") << QByteArray("Good+01") << -1;
    QTest::newRow("huge") << QByteArray("Good99999999999") << -1;
}

void TestListing::keyForms()
{
    QFETCH(QByteArray, key);
    QFETCH(int, row);
    Catalogue cat;
    // The flag 1 serves as a marker: the row that reports a wizard is the row the key was matched
    // to. The count of 1000 makes Good1000 the last key in range.
    cat.index("[Good]\nNumber=1000\n" + key + "=1|Found|0|x.dll|\n");
    const CategoryListing listing = cat.read();
    QCOMPARE(listing.rowCount(), 1000);
    int foundAt = -1;
    for (int r = 0; r < listing.rowCount(); ++r) {
        if (listing.row(r).wizard) {
            QCOMPARE(foundAt, -1);
            foundAt = r;
        }
    }
    QCOMPARE(foundAt, row);
}

void TestListing::firstSectionAndKeyWin()
{
    Catalogue cat;
    // Both spellings of Good001 name one key, so First has to stay. If sections were merged, the
    // second [Good] could supply Good003.
    cat.index("[Good]\nNumber=3\nGood001=0|First|0|\nGOOD001=1|Second|0|\nGood002\n"
              "Good002=0|After a bare key|0|\n[Good]\nNumber=9\nGood003=0|Later section|0|\n");
    const CategoryListing listing = cat.read();
    QCOMPARE(listing.count(), 3);
    QCOMPARE(listing.row(0).caption, u"First"_s);
    QVERIFY(!listing.row(0).wizard);
    QCOMPARE(listing.row(1).caption, QString()); // the bare key wins and reads as empty
    QCOMPARE(listing.row(2).caption, QString());
}

void TestListing::damagedNumber_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rowCount");
    // Rows reach at most this far past the last key present. With Good002 as the last key, a count
    // of 2000000000 gives 2 + bound rows.
    const int bound = CategoryListing::EmptyRowsBeyondLast;
    QTest::newRow("missing") << QByteArray() << 0 << 0;
    QTest::newRow("empty") << QByteArray("Number=\n") << 0 << 0;
    QTest::newRow("negative") << QByteArray("Number=-5\n") << -5 << 0;
    QTest::newRow("letters") << QByteArray("Number=abc\n") << 0 << 0;
    QTest::newRow("hex") << QByteArray("Number=0x4\n") << 4 << 4;
    QTest::newRow("wraps to -1") << QByteArray("Number=4294967295\n") << -1 << 0;
    QTest::newRow("huge is bounded")
        << QByteArray("Number=2000000000\n") << 2000000000 << 2 + bound;
    // The largest signed 32-bit value, where adding 1 to the count would overflow.
    QTest::newRow("largest") << QByteArray("Number=2147483647\n") << 2147483647 << 2 + bound;
}

void TestListing::damagedNumber()
{
    QFETCH(QByteArray, number);
    QFETCH(int, count);
    QFETCH(int, rowCount);
    Catalogue cat;
    cat.index("[Good]\n" + number + "Good001=1|A|0|a.dll|\nGood002=0|B|0|\n");
    const CategoryListing listing = cat.read();
    QCOMPARE(listing.count(), count);
    QCOMPARE(listing.rowCount(), rowCount);
    // The label shows the count as read, even -5, while rowCount() is held to a usable number.
    QCOMPARE(listing.labelText(), u"精靈特效：" + QString::number(count) + u"個");
    if (rowCount > 0) {
        QCOMPARE(listing.row(1).caption, u"B"_s);
        QCOMPARE(listing.row(rowCount - 1).caption, QString());
    }
}

void TestListing::damagedFiles()
{
    Catalogue cat;
    QCOMPARE(cat.read().labelText(), u"精靈特效：0個"_s); // no file at all
    QCOMPARE(cat.read(EffectCategory::Personal).rowCount(), 0);

    cat.index("Number=3\nGood001=0|A|0|\n"); // no section headers
    QCOMPARE(cat.read().count(), 0);

    QRandomGenerator random(7);
    QByteArray noise(1 << 20, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    cat.index("[Good]\nNumber=2000000000\n" + noise);
    const CategoryListing noisy = cat.read();
    QCOMPARE(noisy.count(), 2000000000);
    // The noise might by chance spell a key, so this checks an upper limit and not an exact
    // number.
    QVERIFY(noisy.rowCount() <= 1000 + CategoryListing::EmptyRowsBeyondLast);

    cat.index("[Good]\nNumber=2\nGood001=0|" + QByteArray(10 << 20, 'n') + "\nGood002=1|B|0|b|\n");
    const CategoryListing longLine = cat.read();
    // No bar follows the name, so the caption is the record cut to 399 single-byte characters. Row
    // 1 then shows that the key after the 10 MB line is still found.
    QCOMPARE(longLine.row(0).caption.size(), 399);
    QVERIFY(longLine.row(1).wizard);
}

QTEST_APPLESS_MAIN(TestListing)
#include "tst_listing.moc"
