// The search index and matcher over a fixture catalogue: what matches, in which order,
// and when the index sees that files changed.
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

#include "fixture.h"
#include "search/fold.h"
#include "search/indexloader.h"
#include "search/matcher.h"

using namespace Qt::StringLiterals;
using namespace vantelle;
using namespace vantelle::search;

// Writes small catalogues to disk, builds a SearchIndex from them and checks what a Matcher
// returns for a query. The index takes two roots, one for the catalogue and one for personal
// effects; many tests pass the same directory for both. A Matcher works on a shared, constant
// index, and its matches refer to entries by position, so they mean something only together with
// that index. The later tests change files and ask isCurrent whether the index still fits, and the
// last one lets IndexLoader make that decision in the background.
class TestSearchIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folding_data();
    void folding();
    void matching_data();
    void matching();
    void typingNarrowsAndBackspaceWidens();
    void findsFilesAsTheWindowDoes();
    void passesOverHostileFiles_data();
    void passesOverHostileFiles();
    void refresh_data();
    void refresh();
    void loaderRebuildsOnlyOnChange();
};

namespace {

// Categories 0, 1, 2, 3 and 9 with plain effects, a wizard, full-width letters, a name
// whose Big5 bytes hold a backslash (功 A5 5C) and one with an 'A' (乙 A4 41).
void writeCatalogue(const Fixture &fx)
{
    // Time and Text announce one record more than they have, and the gap must not become an entry.
    // The first field marks a wizard with 1. A plain effect's code lies in a file named after its
    // number, under system for Good and under the section's name for the others, so Time002 reads
    // time/002.bos.
    fx.writeText(u"system/jsp.vrn"_s,
        u"[Good]\nNumber=2\n"
        u"Good001=1|倒數計時精靈|0|countdown.vrn|\n"
        u"Good002=0|數位時鐘|0|\n"
        u"[Time]\nNumber=3\n"
        u"Time001=0|倒數計時器|0|\n"
        u"Time002=0|ＡＢＣ跑馬燈|0|\n"
        u"[Text]\nNumber=2\n"
        u"Text001=0|乙組功能表|0|\n"
        u"[Mouse]\nNumber=1\n"
        u"Mouse001=0|滑鼠跟隨 Modal|0|\n"_s);
    // A wizard's code file is never searched, even when one lies where it would be.
    fx.writeText(u"system/001.bos"_s, u"modal"_s);
    fx.writeText(u"system/002.bos"_s, u"<script>setTimeout('tick()',1000)</script>"_s);
    fx.writeText(u"time/001.bos"_s, u"var Modal = 1;"_s);
    // Only the first letter is full-width, so the query MARQUEE matches only if code text is
    // folded as well as names.
    fx.writeText(u"time/002.bos"_s, u"document.write('Ｍarquee')"_s);
    fx.writeText(u"text/001.bos"_s, u"xyz"_s);
    fx.writeText(u"mouse/001.bos"_s, u"x"_s);
    // Personal records name their code file themselves in the last field, here with an absolute
    // path.
    fx.writeText(u"system/personal.vrn"_s,
        u"[Personal]\nNumber=2\nPersonal001=0|我的彈出視窗|0|"_s + fx.path(u"personal/a.txt"_s)
            + u"|\nPersonal002=1|旗標|0|"_s + fx.path(u"personal/b.txt"_s) + u"|\n"_s);
    fx.writeText(u"personal/a.txt"_s, u"window.open('modal.htm')"_s);
    // A personal record flagged "1" is no wizard to the window: its file is its code.
    fx.writeText(u"personal/b.txt"_s, u"flagged personal code"_s);
}

// Turns matches into strings such as "1:2" for Time002 and keeps their order, so comparing the
// lists also checks the ranking.
QStringList found(const std::vector<Match> &matches, const SearchIndex &index)
{
    QStringList out;
    for (const Match &m : matches) {
        // m.entry is a position in entries(), not the effect's number, so the index must be the
        // one the matcher searched.
        const auto &e = index.entries()[std::size_t(m.entry)];
        out << u"%1:%2"_s.arg(int(e.category)).arg(e.number);
    }
    return out;
}

} // namespace

void TestSearchIndex::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii case") << u"SetTimeout"_s << u"settimeout"_s;
    QTest::newRow("full-width letters") << u"ＡＢＣｘｙｚ"_s << u"abcxyz"_s;
    QTest::newRow("full-width digits") << u"１２３"_s << u"123"_s;
    QTest::newRow("other letters") << u"ÄΩЖ"_s << u"äωж"_s;
    QTest::newRow("Chinese unchanged") << u"倒數計時"_s << u"倒數計時"_s;
    // Full-width letters and digits fold to ASCII, but full-width brackets must not.
    QTest::newRow("full-width punctuation kept") << u"（）"_s << u"（）"_s;
    QTest::newRow("outside the BMP") << u"😀A"_s << u"😀a"_s;
}

void TestSearchIndex::folding()
{
    // folded() returns UTF-8, which is decoded here so that a failure prints readable text.
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromUtf8(folded(text)), expected);
}

void TestSearchIndex::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected"); // category:number in order
    QTest::newRow("wizard and plain by name") << u"倒數"_s << QStringList { u"0:1"_s, u"1:1"_s };
    // 3:1 has the word in its name and so comes before 1:1 and 9:1, which have it only in their
    // code. The wizard 0:1 is absent although system/001.bos contains the word.
    QTest::newRow("name first, then code in category order")
        << u"modal"_s << QStringList { u"3:1"_s, u"1:1"_s, u"9:1"_s };
    QTest::newRow("upper case") << u"MODAL"_s << QStringList { u"3:1"_s, u"1:1"_s, u"9:1"_s };
    QTest::newRow("full-width query")
        << u"ｍｏｄａｌ"_s << QStringList { u"3:1"_s, u"1:1"_s, u"9:1"_s };
    QTest::newRow("full-width name") << u"abc"_s << QStringList { u"1:2"_s };
    QTest::newRow("full-width code") << u"MARQUEE"_s << QStringList { u"1:2"_s };
    // 1:1 has one term in its name and the other in its code. 0:1 has the first in its name too,
    // but a wizard has no code to supply the second.
    QTest::newRow("every term, name or code") << u"倒數 modal"_s << QStringList { u"1:1"_s };
    QTest::newRow("terms in any order") << u"1000 settimeout"_s << QStringList { u"0:2"_s };
    // Taken as one phrase the query would find nothing, since the name 倒數計時器 has no space in it.
    QTest::newRow("ideographic space separates") << u"倒數　計時器"_s << QStringList { u"1:1"_s };
    QTest::newRow("spaces around")
        << u"  modal  "_s << QStringList { u"3:1"_s, u"1:1"_s, u"9:1"_s };
    QTest::newRow("personal effect by code") << u"window.open"_s << QStringList { u"9:1"_s };
    QTest::newRow("personal effect by name") << u"彈出"_s << QStringList { u"9:1"_s };
    QTest::newRow("no match") << u"nothing-here"_s << QStringList {};
    QTest::newRow("one term missing") << u"modal nothing-here"_s << QStringList {};
    // The code of 0:2 ends with </script> and that of 1:1 begins with var, so this would match if
    // the texts were searched as one run.
    QTest::newRow("never across two effects") << u"</script>var"_s << QStringList {};
    // 功 in the name of 2:1 ends in the byte 5C in Big5, which is a backslash; a search over raw
    // Big5 bytes would find it.
    QTest::newRow("no Big5 trail byte matches") << u"\\"_s << QStringList {};
    // 乙 alone finds 2:1, so the result hangs on the "a": its only source there would be the 41 in
    // the Big5 form of 乙.
    QTest::newRow("no Big5 trail letter matches") << u"a 乙"_s << QStringList {};
    // Eight entries, by category and then by number.
    QTest::newRow("empty query lists all") << u""_s
                                           << QStringList { u"0:1"_s, u"0:2"_s, u"1:1"_s, u"1:2"_s,
                                                  u"2:1"_s, u"3:1"_s, u"9:1"_s, u"9:2"_s };
}

void TestSearchIndex::matching()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    Fixture fx;
    writeCatalogue(fx);
    auto index = std::make_shared<const SearchIndex>(SearchIndex::build(fx.exeDir(), fx.exeDir()));
    Matcher matcher(index);
    QCOMPARE(found(matcher.update(query), *index), expected);
}

void TestSearchIndex::typingNarrowsAndBackspaceWidens()
{
    Fixture fx;
    writeCatalogue(fx);
    auto index = std::make_shared<const SearchIndex>(SearchIndex::build(fx.exeDir(), fx.exeDir()));
    // Each prefix typed, then erased again, gives what a fresh matcher gives for it.
    const QString typed = u"倒數 Modal x"_s;
    // This matcher lives through the whole sequence, so whatever it keeps from one query to the
    // next must not change a later result.
    Matcher matcher(index);
    QStringList steps;
    // The text has 10 code units and both loops include 0 and 10, giving 11 prefixes in each
    // direction, the empty query among them.
    for (qsizetype n = 0; n <= typed.size(); ++n)
        steps << typed.left(n);
    for (qsizetype n = typed.size(); n >= 0; --n)
        steps << typed.left(n);
    // These steps change the terms rather than type on. "modal 倒" leaves just 1:1, and dropping
    // the first term must bring in 0:1, which neither of the two results before it contained.
    steps << u"modal"_s << u"modal 倒"_s << u"倒"_s;
    for (const QString &query : steps) {
        Matcher fresh(index);
        QCOMPARE(found(matcher.update(query), *index), found(fresh.update(query), *index));
    }
}

void TestSearchIndex::findsFilesAsTheWindowDoes()
{
    // Personal effects under their own root with a relative path; a catalogue copied from
    // Windows with its names in upper case.
    Fixture catalogue, userData;
    catalogue.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\nTime001=0|鐘|0|\n"_s);
    // The section is Time and the file is TIME/001.BOS, so on a case-sensitive file system the
    // lookup has to ignore case.
    catalogue.writeText(u"TIME/001.BOS"_s, u"upper case file"_s);
    userData.writeText(u"system/personal.vrn"_s,
        u"[Personal]\nNumber=1\nPersonal001=0|我的|0|personal/p.txt|\n"_s);
    // The relative path in the record counts from the personal root; the catalogue root has no
    // such file.
    userData.writeText(u"personal/p.txt"_s, u"relative personal file"_s);
    auto index = std::make_shared<const SearchIndex>(
        SearchIndex::build(catalogue.exeDir(), userData.exeDir()));
    Matcher matcher(index);
    QCOMPARE(found(matcher.update(u"upper"), *index), QStringList { u"1:1"_s });
    QCOMPARE(found(matcher.update(u"relative"), *index), QStringList { u"9:1"_s });
    // Checked before the write, so that the false result after it can only come from the changed
    // file.
    QVERIFY(index->isCurrent(catalogue.exeDir(), userData.exeDir()));
    userData.writeText(u"personal/p.txt"_s, u"changed"_s);
    QVERIFY(!index->isCurrent(catalogue.exeDir(), userData.exeDir()));
}

void TestSearchIndex::passesOverHostileFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("link to /dev/zero") << u"/dev/zero"_s;
    // For the two link rows the value is also the link's target.
    QTest::newRow("link to /proc/self/pagemap") << u"/proc/self/pagemap"_s;
}

// A code file or index that is a FIFO, a device or a /proc file: the index is built
// without waiting for ever or reading without end, and the other effect is still found.
void TestSearchIndex::passesOverHostileFiles()
{
    QFETCH(QString, kind);
    Fixture catalogue, userData;
    catalogue.writeText(
        u"system/jsp.vrn"_s, u"[Time]\nNumber=2\nTime001=0|鐘|0|\nTime002=0|另一個|0|\n"_s);
    catalogue.writeText(u"time/002.bos"_s, u"findable"_s);
    // The special file stands in once for the code of Time001 and once for the whole personal
    // index, under its own root.
    for (const QString &relative : { u"time/001.bos"_s, u"system/personal.vrn"_s }) {
        const QString path = (relative.startsWith(u"time"_s) ? catalogue : userData).path(relative);
        // Neither mkfifo nor link creates missing parent directories.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here.
        if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QFile::link(kind, path));
    }
    auto index = std::make_shared<const SearchIndex>(
        SearchIndex::build(catalogue.exeDir(), userData.exeDir()));
    Matcher matcher(index);
    QCOMPARE(found(matcher.update(u"findable"), *index), QStringList { u"1:2"_s });
}

void TestSearchIndex::refresh_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // empty: remove the file
    QTest::addColumn<bool>("current");
    // An empty file name means that nothing is touched.
    QTest::newRow("nothing changed") << QString() << QByteArray() << true;
    QTest::newRow("catalogue index")
        << u"system/jsp.vrn"_s << QByteArray("[Time]\r\nNumber=1\r\nTime001=0|x|0|\r\n") << false;
    QTest::newRow("personal index")
        << u"system/personal.vrn"_s << QByteArray("[Personal]\r\n") << false;
    // The new text is as long as the old one, 14 bytes, so the file size alone would not reveal
    // the change.
    QTest::newRow("code file changed")
        << u"time/001.bos"_s << QByteArray("var Modal = 2;") << false;
    QTest::newRow("code file removed") << u"time/002.bos"_s << QByteArray() << false;
    QTest::newRow("personal code file") << u"personal/a.txt"_s << QByteArray("other") << false;
    QTest::newRow("flagged personal code file")
        << u"personal/b.txt"_s << QByteArray("other") << false;
    // The catalogue has no Menu section, so no entry refers to this file and the index stays
    // current.
    QTest::newRow("missing code file appears") << u"Menu/001.bos"_s << QByteArray("x") << true;
    QTest::newRow("a wizard's file is not watched")
        << u"system/001.bos"_s << QByteArray("y") << true;
}

void TestSearchIndex::refresh()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, current);
    Fixture fx;
    writeCatalogue(fx);
    fx.write(u"text/001.bos"_s, {}); // removed below: a missing code file of a listed effect
    // Text001 is still listed, so the index is built with one code file known to be missing.
    QFile::remove(fx.path(u"text/001.bos"_s));
    const SearchIndex index = SearchIndex::build(fx.exeDir(), fx.exeDir());
    // A file that was missing at build time and still is does not count as a change.
    QVERIFY(index.isCurrent(fx.exeDir(), fx.exeDir()));
    if (!file.isEmpty()) {
        if (bytes.isEmpty())
            QVERIFY(QFile::remove(fx.path(file)));
        else
            fx.write(file, bytes);
    }
    QCOMPARE(index.isCurrent(fx.exeDir(), fx.exeDir()), current);
    // The listed effect's missing code file appearing is a change as well.
    fx.write(u"text/001.bos"_s, "xyz");
    // This adds something for the rows that were still current; for the others the index was out
    // of date already.
    QVERIFY(!index.isCurrent(fx.exeDir(), fx.exeDir()));
}

void TestSearchIndex::loaderRebuildsOnlyOnChange()
{
    Fixture fx;
    writeCatalogue(fx);
    IndexLoader loader(fx.exeDir(), fx.exeDir());
    QSignalSpy changed(&loader, &IndexLoader::indexChanged);
    loader.refresh();
    // Accepts both outcomes, as the work may have finished before this line runs.
    QVERIFY(loader.busy() || loader.index()); // the work is done elsewhere
    // The retrying macro runs the event loop, through which a signal from background work is
    // delivered.
    QTRY_COMPARE(changed.size(), 1);
    const auto first = loader.index();
    QVERIFY(first);
    // Good 2, Time 2, Text 1, Mouse 1 and Personal 2 make eight.
    QCOMPARE(first->entries().size(), std::size_t(8));

    loader.refresh(); // nothing changed: the same index stays
    // No signal is expected this time, so the end of the work has to be seen through busy().
    QTRY_VERIFY(!loader.busy());
    // Delivers a signal that may still be queued, so that an unwanted one is counted before the
    // check.
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(loader.index(), first);

    fx.writeText(u"system/jsp.vrn"_s, u"[Time]\nNumber=1\nTime001=0|新名字|0|\n"_s);
    loader.refresh();
    // The spy counts from the start of the test, so 2 means one more signal.
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(loader.index()->entries().size(), std::size_t(3)); // Time001 and the personal ones
    QCOMPARE(loader.index()->entries().front().caption, u"新名字"_s);
}

// The search needs no widgets, so a core application is enough, and it still supplies the event
// loop the loader test waits on.
QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
