/*
 * Tests the help reader from the bottom up: reference normalising, page decoding and sitemap
 * parsing on data in memory, then ChmFile on real CHM files. initTestCase compiles one sample file
 * that the ChmFile tests share and only read. The tests with a _data partner run once for each
 * row, and the expected value travels in the row. Contents trees are compared as text through
 * helptest::describe, so a nesting mistake shows up as a readable difference.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "chmfixture.h"
#include "help/chmfile.h"
#include "help/objectpath.h"
#include "help/pagetext.h"
#include "help/sitemap.h"

using namespace vantelle::help;
using namespace Qt::StringLiterals;

class TestHelpChm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void normalizesReferences_data();
    void normalizesReferences();

    void decodesPages_data();
    void decodesPages();

    void parsesSitemaps_data();
    void parsesSitemaps();
    void contentsStopAtTheirCap();

    void readsSystemInformation();
    void readsObjects_data();
    void readsObjects();
    void readsTableOfContents();
    void fallsBackToWindowDefinition();
    void refusesFilesThatAreNoChm_data();
    void refusesFilesThatAreNoChm();
    void reopensAnotherFile();

private:
    // Holds everything the tests write and is deleted with the test object, so m_sample is valid
    // only as long as this lives.
    QTemporaryDir m_dir;
    QString m_sample;
};

void TestHelpChm::initTestCase()
{
    // Qt Test runs this function first and skips the test functions if it fails, so they can rely
    // on m_sample being a built file. outside.png is only a name for the third page to point at;
    // nothing here creates it.
    QVERIFY(m_dir.isValid());
    m_sample = helptest::buildSampleChm(m_dir.filePath(QStringLiteral("sample")),
        QStringLiteral("測試說明"), m_dir.filePath(QStringLiteral("outside.png")));
    QVERIFY2(!m_sample.isEmpty(), "chmcmd could not build the sample help file");
}

void TestHelpChm::normalizesReferences_data()
{
    // The expected path is rooted with a single leading slash, or empty when the reference names
    // no object, as with "/" or "#part".
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain name") << u"index.html"_s << u"/index.html"_s;
    QTest::newRow("rooted") << u"/sub/a.html"_s << u"/sub/a.html"_s;
    QTest::newRow("backslashes") << u"sub\\img\\a.png"_s << u"/sub/img/a.png"_s;
    // "." is dropped and ".." removes the segment before it: sub, x, then ".." leaves sub, and
    // a.html follows.
    QTest::newRow("dot segments") << u"sub/./x/../a.html"_s << u"/sub/a.html"_s;
    QTest::newRow("climbing above the top stays inside") << u"../../a.html"_s << u"/a.html"_s;
    QTest::newRow("fragment and query dropped") << u"a.html?x=1#part"_s << u"/a.html"_s;
    QTest::newRow("ms-its form") << u"ms-its:ghelp.chm::/sub/a.html"_s << u"/sub/a.html"_s;
    QTest::newRow("MSITStore form")
        << u"mk:@MSITStore:C:\\x\\ghelp.chm::\\a.html"_s << u"/a.html"_s;
    // Everything up to the last "::" is the help file's part, so "/x" is discarded here and only
    // "/b.html" is left.
    QTest::newRow("two separators: the last one counts")
        << u"ms-its:a.chm::/x::/b.html"_s << u"/b.html"_s;
    QTest::newRow("own scheme") << u"chm:/a.html#b"_s << u"/a.html"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("root only") << u"/"_s << QString();
    QTest::newRow("fragment only") << u"#part"_s << QString();
    // 5000 steps up from the top must still end at the top, so surplus ".." segments are swallowed
    // however many there are.
    QTest::newRow("long climb") << u"../"_s.repeated(5000) + u"a.html"_s << u"/a.html"_s;
}

void TestHelpChm::normalizesReferences()
{
    QFETCH(QString, reference);
    QFETCH(QString, path);
    QCOMPARE(normalizeObjectPath(reference), path);
    // The path must survive the trip through a URL, and a reference without an object must give an
    // invalid URL whose path reads back as empty.
    const QUrl url = objectUrl(reference);
    QCOMPARE(objectPathOf(url), path);
    QCOMPARE(url.isValid(), !path.isEmpty());
}

void TestHelpChm::decodesPages_data()
{
    // The expected text keeps the charset declaration, since decoding only picks the codec and
    // removes no markup. The byte-order mark is the exception and must not appear in the text.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString chinese = u"說明"_s;
    QTest::newRow("big5 without declaration") << helptest::big5(chinese) << chinese;
    QTest::newRow("big5 declared")
        << QByteArray("<meta charset=\"big5\">" + helptest::big5(chinese))
        << u"<meta charset=\"big5\">"_s + chinese;
    QTest::newRow("utf-8 declared in http-equiv form")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
               + chinese.toUtf8())
        << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"_s + chinese;
    QTest::newRow("utf-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF" + chinese.toUtf8()) << chinese;
    QTest::newRow("style sheet @charset")
        << QByteArray("@charset \"utf-8\"; /*" + chinese.toUtf8() + "*/")
        << u"@charset \"utf-8\"; /*"_s + chinese + u"*/"_s;
    QTest::newRow("unknown charset falls back to big5")
        << QByteArray("charset=no-such-thing " + helptest::big5(chinese))
        << u"charset=no-such-thing "_s + chinese;
}

void TestHelpChm::decodesPages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodePage(bytes), text);
}

void TestHelpChm::parsesSitemaps_data()
{
    QTest::addColumn<QByteArray>("hhc");
    QTest::addColumn<QString>("tree");

    // Values are inserted without escaping, so rows can pass entities and stray characters through
    // to the parser. The explicit return type makes the result an owned QByteArray, even where
    // Qt's string builder would yield an expression that refers to temporaries.
    auto item = [](const char *name, const char *local) -> QByteArray {
        return QByteArray("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"") + name
            + "\"><param name=\"Local\" value=\"" + local + "\"></OBJECT>\n";
    };
    QTest::newRow("flat list") << QByteArray("<UL>" + item("A", "a.html") + item("B", "b.html")
        + "</UL>") << u"A=a.html, B=b.html"_s;
    QTest::newRow("nested lists") << QByteArray("<UL>" + item("A", "a.html") + "<UL>"
        + item("B", "b.html") + "<UL>" + item("C", "c.html") + "</UL></UL>" + item("D", "d.html")
        + "</UL>") << u"A=a.html(B=b.html(C=c.html)), D=d.html"_s;
    // C sits two lists below A with no entry on the level between, so it hangs directly under A.
    // After one closing tag B is on that middle level and becomes C's sibling, not its parent.
    QTest::newRow("coming back up one level at a time") << QByteArray("<UL>" + item("A", "a")
        + "<UL><UL>" + item("C", "c") + "</UL>" + item("B", "b") + "</UL></UL>")
                                                        << u"A=a(C=c, B=b)"_s;
    // The second object has no Local parameter, so it stays in the list with an empty page and
    // prints as "B=".
    QTest::newRow("loose html: lower case, unquoted, single quotes, no </LI>") << QByteArray(
        "<ul><li><object type=text/sitemap><param name=name value='A b'>"
        "<param name=local value=a.html></object><li><OBJECT TYPE=\"TEXT/SITEMAP\">"
        "<PARAM NAME=\"NAME\" VALUE=\"B\"></OBJECT></ul>") << u"A b=a.html, B="_s;
    QTest::newRow("site properties object ignored") << QByteArray(
        "<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"X\"></OBJECT>"
        "<UL>"
        + item("A", "a.html") + "</UL>") << u"A=a.html"_s;
    QTest::newRow("first name and page of a multi-topic entry") << QByteArray(
        "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
        "<param name=\"Local\" value=\"a.html\"><param name=\"Name\" value=\"Z\">"
        "<param name=\"Local\" value=\"z.html\"></OBJECT></UL>") << u"A=a.html"_s;
    // The '>' in "a.html#p>q" lies inside a quoted value and must not end the tag.
    QTest::newRow("entities and a '>' inside quotes")
        << QByteArray("<UL>" + item("A &amp; B &#x4E00; &lt;x&gt;", "a.html#p>q") + "</UL>")
        << u"A & B \u4E00 <x>=a.html#p>q"_s;
    // Only the complete "&amp;" is decoded. The ampersands with no semicolon close behind them
    // stay as written, and so does the overlong name that does end in one.
    QTest::newRow("entities only within a short window")
        << QByteArray("<UL>" + item("a&&amp;b &amp c &#x4E00 d &ampxxxxxxxxxxxx;", "a") + "</UL>")
        << u"a&&b &amp c &#x4E00 d &ampxxxxxxxxxxxx;=a"_s;
    // Sixteen x=1 attributes use up the limit, so the name and value after them are lost. The
    // param then sets nothing, and the entry remains without a page.
    QTest::newRow("attributes past the sixteenth ignored") << QByteArray(
        "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
        "<param "
        + QByteArray("x=1 ").repeated(16)
        + "name=\"Local\" value=\"a.html\">"
          "</OBJECT></UL>") << u"A="_s;
    QTest::newRow("comments skipped") << QByteArray(
        "<UL><!-- " + item("Hidden", "h.html") + " -->" + item("A", "a.html") + "</UL>")
                                      << u"A=a.html"_s;
    QTest::newRow("big5 names") << QByteArray(
        "<UL>" + item(helptest::big5(u"預覽特效"_s).constData(), "p.html") + "</UL>")
                                << u"預覽特效=p.html"_s;
    // Surplus closing tags must not push the level below the top, or the list that follows would
    // be misplaced.
    QTest::newRow("stray closing lists")
        << QByteArray("</UL></UL><UL>" + item("A", "a") + "</UL></UL>") << u"A=a"_s;
    // The entry cut off inside its tag is dropped, while the finished one before it is kept.
    QTest::newRow("cut off inside a tag")
        << QByteArray("<UL>" + item("A", "a") + "<LI><OBJECT type=\"text/sit") << u"A=a"_s;
    QTest::newRow("empty") << QByteArray() << QString();

    QByteArray deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<UL>" + item("D", "d");
    // The tree column is left empty because parsesSitemaps recognises this row by its name and
    // measures depth instead. Renaming the row means changing the name there too.
    QTest::newRow("very deep nesting is bounded") << deep << QString();
}

void TestHelpChm::parsesSitemaps()
{
    QFETCH(QByteArray, hhc);
    QFETCH(QString, tree);
    const QList<TocEntry> entries = parseSitemap(hhc);
    if (QByteArrayView(QTest::currentDataTag()) == "very deep nesting is bounded") {
        int depth = 0;
        // Follows the first child of each level until a level is empty, counting the levels
        // passed. 5000 nested lists go in, and at most 65 levels may come out.
        for (const QList<TocEntry> *level = &entries; !level->isEmpty();
             level = &level->first().children)
            ++depth;
        QVERIFY(depth <= 65);
        return;
    }
    QCOMPARE(helptest::describe(entries), tree);
}

void TestHelpChm::contentsStopAtTheirCap()
{
    const QByteArray entry = "<OBJECT type=text/sitemap><param name=Name value=e></OBJECT>";
    // 50 entries more than the limit are offered, and the surplus must be dropped without losing
    // the rest. The entries stand outside any list, so this also shows that they count as top
    // level.
    const QList<TocEntry> entries = parseSitemap(entry.repeated(100050));
    QCOMPARE(entries.size(), 100000);
    QCOMPARE(entries.first().name, u"e"_s);
}

void TestHelpChm::readsSystemInformation()
{
    ChmFile file;
    QVERIFY(file.open(m_sample));
    QVERIFY(file.isOpen());
    QCOMPARE(file.fileName(), m_sample);
    // The title went into the project as Big5 bytes and must come back decoded. The topic and
    // contents file were written without a slash and must come back rooted, in the form that
    // read() is given elsewhere.
    QCOMPARE(file.title(), u"測試說明"_s);
    QCOMPARE(file.defaultTopic(), u"/index.html"_s);
    QCOMPARE(file.contentsFile(), u"/toc.hhc"_s);
    QCOMPARE(file.languageId(), 0x404u);
}

void TestHelpChm::readsObjects_data()
{
    QTest::addColumn<QString>("path");
    // The file below the sample folder whose bytes are expected, spelled as it is on disk because
    // the test opens it there. Empty means that the path must not be found.
    QTest::addColumn<QString>("source");

    QTest::newRow("exact") << u"/index.html"_s << u"index.html"_s;
    QTest::newRow("upper case") << u"/INDEX.HTML"_s << u"index.html"_s;
    QTest::newRow("folder in other case") << u"/SUB/page2.HTML"_s << u"sub/Page2.html"_s;
    QTest::newRow("without leading slash") << u"sub/Page2.html"_s << u"sub/Page2.html"_s;
    QTest::newRow("backslashes") << u"IMG\\RED.png"_s << u"img/red.png"_s;
    QTest::newRow("dot segments") << u"/sub/../img/./red.png"_s << u"img/red.png"_s;
    QTest::newRow("help file prefix") << u"ms-its:sample.chm::/style.css"_s << u"style.css"_s;
    QTest::newRow("fragment ignored") << u"index.html#top"_s << u"index.html"_s;
    QTest::newRow("missing page") << u"/nowhere.html"_s << QString();
    QTest::newRow("folder itself") << u"/sub/"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // 600 characters are more than chmlib's path field holds, so the lookup has to report the
    // object as missing.
    QTest::newRow("longer than chmlib's paths") << QString(600, u'a') << QString();
}

void TestHelpChm::readsObjects()
{
    QFETCH(QString, path);
    QFETCH(QString, source);
    ChmFile file;
    QVERIFY(file.open(m_sample));
    const std::optional<QByteArray> bytes = file.read(path);
    // contains() and read() must agree on every row, for found and missing objects alike.
    QCOMPARE(file.contains(path), !source.isEmpty());
    if (source.isEmpty()) {
        QVERIFY(!bytes);
        return;
    }
    // The sources that buildSampleChm left beside the CHM serve as the reference, so the
    // comparison is byte for byte with no expected content repeated here.
    QFile original(m_dir.filePath(u"sample/"_s + source));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY(bytes);
    QCOMPARE(*bytes, original.readAll());
}

void TestHelpChm::readsTableOfContents()
{
    ChmFile file;
    QVERIFY(file.open(m_sample));
    // The paths appear as the contents file spells them, backslash included, so turning them into
    // object paths is left to whoever uses an entry.
    QCOMPARE(helptest::describe(file.tableOfContents()),
        u"首頁=index.html, 章節=(第二頁=sub\\Page2.html, 第三頁=sub/page3.html)"_s);
    const QList<QString> objects = file.objectPaths();
    QVERIFY(objects.contains(u"/sub/Page2.html"_s));
    // The CHM's internal objects, such as #SYSTEM, must stay out of the list.
    QVERIFY(!objects.contains(u"/#SYSTEM"_s));
}

// A project with a window definition instead of the [OPTIONS] entries.
void TestHelpChm::fallsBackToWindowDefinition()
{
    const QString folder = m_dir.filePath(QStringLiteral("windows"));
    const helptest::Files files = {
        { u"start.html"_s, QByteArrayLiteral("<html><body>start</body></html>") },
        { u"toc.hhc"_s,
            QByteArrayLiteral("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" "
                              "value=\"Start\"><param name=\"Local\" "
                              "value=\"start.html\"></OBJECT></UL>") },
    };
    // [OPTIONS] names only the output file here, so the title, start page and contents file
    // checked below can come only from the "main" window line.
    const QString chm = helptest::compileChm(folder,
        QByteArrayLiteral("[OPTIONS]\nCompiled file=w.chm\n\n[WINDOWS]\n"
                          "main=\"Window Title\",\"toc.hhc\",,\"start.html\",\"start.html\",,,,,"
                          "0x2520,,0x380e,,,,,,,,0\n\n[FILES]\nstart.html\ntoc.hhc\n"),
        files);
    QVERIFY(!chm.isEmpty());
    ChmFile file;
    QVERIFY(file.open(chm));
    QCOMPARE(file.title(), u"Window Title"_s);
    QCOMPARE(file.defaultTopic(), u"/start.html"_s);
    QCOMPARE(file.contentsFile(), u"/toc.hhc"_s);
    QCOMPARE(helptest::describe(file.tableOfContents()), u"Start=start.html"_s);
}

void TestHelpChm::refusesFilesThatAreNoChm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("create");

    // Needs the sample from initTestCase, which Qt Test runs before the data functions. The cut
    // row takes the first 120 bytes of a real file, so it begins like a proper CHM and then stops.
    QFile sample(m_sample);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();

    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("text file") << QByteArray("<html>not compiled</html>") << true;
    QTest::newRow("cut after the header") << whole.first(120) << true;
}

void TestHelpChm::refusesFilesThatAreNoChm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, create);
    // Each row gets a file of its own, named after the row. For "missing file" the name is made
    // but nothing is written, so open() meets a path that does not exist.
    const QString path = m_dir.filePath(u"bad-"_s + QString::fromLatin1(QTest::currentDataTag()));
    if (create) {
        // The file must leave scope before ChmFile opens the path, as its destructor is what
        // flushes the bytes to disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ChmFile file;
    if (file.open(path)) {
        // chmlib accepts a cut file whose header survived; reading must then fail cleanly.
        QVERIFY(!file.read(u"/index.html"_s));
        QVERIFY(file.tableOfContents().isEmpty());
        return;
    }
    // A refused file must leave the object as if nothing had been opened: reads return nothing and
    // the title is empty.
    QVERIFY(!file.isOpen());
    QVERIFY(!file.read(u"/index.html"_s));
    QVERIFY(file.title().isEmpty());
}

void TestHelpChm::reopensAnotherFile()
{
    ChmFile file;
    QVERIFY(file.open(m_sample));
    // The failed open must also let go of the sample opened before it. If the old title or topic
    // lingered, a caller could show one file's details under another's name. Opening the sample
    // again shows that the failure leaves the object usable.
    QVERIFY(!file.open(m_dir.filePath(u"no-such.chm"_s)));
    QVERIFY(!file.isOpen());
    QVERIFY(file.title().isEmpty());
    QVERIFY(file.defaultTopic().isEmpty());
    QVERIFY(file.open(m_sample));
    QVERIFY(file.contains(u"index.html"_s));
}

// Runs on QCoreApplication, so no display is needed; the fixture's QImage work does without a GUI
// application.
QTEST_GUILESS_MAIN(TestHelpChm)
#include "tst_help_chm.moc"
