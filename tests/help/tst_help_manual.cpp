/*
 * Checks the built manual, ghelp.chm, for its encoding, contents, links and coverage of the
 * program's texts. initTestCase opens it once in this process and gathers the HTML pages and their
 * plain text, which the later tests share and only read. The markup checks work on decoded page
 * source, while the search for command texts uses the text as a reader sees it. One test reads the
 * same file again through the helper process and compares the two.
 */
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include "catalogue/big5.h"
#include "chmfixture.h"
#include "help/chmclient.h"
#include "help/chmfile.h"
#include "help/objectpath.h"
#include "help/pagetext.h"

using namespace vantelle::help;
using namespace Qt::StringLiterals;

// The manual as the build compiled it into the runnable folder.
class TestHelpManual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void describesItself();
    void readsThroughTheHelper();
    void pagesAreCleanBig5();
    void contentsReachEveryPage();
    void linksAndPicturesResolveInside();
    void explainsEveryCommand_data();
    void explainsEveryCommand();

private:
    // Decoded source of an object, or an empty string if the file does not hold it; a missing page
    // therefore has no anchors either.
    QString pageText(const QString &path) const;
    bool hasAnchor(const QString &path, const QString &anchor) const;

    ChmFile m_chm;
    QStringList m_pages;
    // Plain text of the HTML pages, one after the other, for explainsEveryCommand.
    QString m_allText;
};

void TestHelpManual::initTestCase()
{
    QVERIFY2(m_chm.open(QStringLiteral(VANTELLE_RUN_DIR "/ghelp.chm")), "ghelp.chm is not built");
    for (const QString &path : m_chm.objectPaths()) {
        if (path.endsWith(u".html"))
            m_pages << path;
    }
    // The later tests loop over m_pages and would pass without checking anything if it were empty.
    QVERIFY(m_pages.size() > 10);
    for (const QString &page : std::as_const(m_pages)) {
        QTextDocument document;
        // Going through a document drops the tags and resolves entities, so "&amp;F" in a page
        // becomes the "&F" that the menu texts contain.
        document.setHtml(pageText(page));
        // The line break keeps a text from being found across the end of one page and the start of
        // the next.
        m_allText += document.toPlainText() + u'\n';
    }
}

QString TestHelpManual::pageText(const QString &path) const
{
    const std::optional<QByteArray> bytes = m_chm.read(path);
    return bytes ? decodePage(*bytes) : QString();
}

bool TestHelpManual::hasAnchor(const QString &path, const QString &anchor) const
{
    const QString text = pageText(path);
    // A plain search of the source: the anchor must match in case, and the attribute must be lower
    // case with double quotes.
    return text.contains(u"id=\""_s + anchor + u'"') || text.contains(u"name=\""_s + anchor + u'"');
}

void TestHelpManual::describesItself()
{
    QCOMPARE(m_chm.title(), u"Vantelle 3.6 使用說明"_s);
    QCOMPARE(m_chm.defaultTopic(), u"/index.html"_s);
    QCOMPARE(m_chm.languageId(), 0x404u);
    QVERIFY(m_chm.contains(u"/style.css"_s));
}

void TestHelpManual::pagesAreCleanBig5()
{
    // The contents file is added because its entry names need the same encoding; the markup checks
    // further down are for pages and skip it.
    for (const QString &page : std::as_const(m_pages) + QStringList { m_chm.contentsFile() }) {
        const QString text = pageText(page);
        for (const QChar c : text) {
            // Either character marks bytes that did not decode, so one of them is enough to fail
            // the page.
            if (vantelle::big5::isByteEscape(c.unicode()) || c == QChar::ReplacementCharacter)
                QFAIL(qPrintable(page + u" holds bytes that are not Big5"_s));
        }
        if (!page.endsWith(u".html"))
            continue;
        QVERIFY2(text.contains(u"<meta charset=\"big5\">"_s), qPrintable(page));
        // The address has no folder in it, so this holds only for pages in the top folder, beside
        // style.css.
        QVERIFY2(text.contains(u"href=\"style.css\""_s), qPrintable(page));
        QVERIFY2(
            QRegularExpression(u"<title>[^<]+</title>"_s).match(text).hasMatch(), qPrintable(page));
    }
}

void TestHelpManual::contentsReachEveryPage()
{
    QSet<QString> reached;
    // Entries still to be visited. Children join at the end, so the tree is walked level by level
    // without recursion.
    QList<TocEntry> pending = m_chm.tableOfContents();
    QVERIFY(!pending.isEmpty());
    while (!pending.isEmpty()) {
        const TocEntry entry = pending.takeFirst();
        pending += entry.children;
        const QUrl url = objectUrl(entry.local);
        const QString path = objectPathOf(url);
        // An entry must lead to an object in the file, and if it names a fragment, that page must
        // have the anchor.
        QVERIFY2(m_chm.contains(path), qPrintable(entry.name + u" -> "_s + entry.local));
        if (url.hasFragment())
            QVERIFY2(hasAnchor(path, url.fragment()), qPrintable(entry.local));
        // Kept in lower case and compared in lower case below, as an entry may spell a page
        // differently from the stored name.
        reached.insert(path.toLower());
    }
    for (const QString &page : std::as_const(m_pages))
        QVERIFY2(reached.contains(page.toLower()), qPrintable(page + u" is not in the contents"_s));
}

void TestHelpManual::linksAndPicturesResolveInside()
{
    // Attributes of real tags only: "&lt;img src=..." in a page's text is an example.
    static const QRegularExpression reference(
        u"<[a-z]+\\s[^>]*?\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""_s,
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &page : std::as_const(m_pages)) {
        const QUrl base = objectUrl(page);
        auto matches = reference.globalMatch(pageText(page));
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            const QUrl link(target);
            // These addresses lead out of the manual and are left alone; nothing is fetched.
            if (link.scheme() == u"http" || link.scheme() == u"https" || link.scheme() == u"mailto")
                continue;
            // After the web and mail links, anything that still has a scheme, such as file:, is an
            // error.
            QVERIFY2(link.isRelative(), qPrintable(page + u": "_s + target));
            // Resolved as a browser would: "../index.html" on chm:/sub/a.html gives
            // chm:/index.html, and a bare "#top" stays on its own page.
            const QUrl resolved = base.resolved(link);
            const QString path = objectPathOf(resolved);
            const QString where = page + u" -> "_s + target;
            QVERIFY2(m_chm.contains(path), qPrintable(where));
            if (resolved.hasFragment())
                QVERIFY2(hasAnchor(path, resolved.fragment()), qPrintable(where));
        }
    }
}

void TestHelpManual::explainsEveryCommand_data()
{
    QTest::addColumn<QString>("text");
    // The texts must match to the last character, including two dots, three dots or an ellipsis.
    // As the search finds parts too, 複製特效 is also met by 複製特效(&L).
    const QStringList texts = {
        // menu buttons and their items
        u"軟件設置(&F)"_s,
        u"特效代碼(&C)"_s,
        u"網頁工具(&Y)"_s,
        u"軟件幫助(&H)"_s,
        u"代碼字體(&F)..."_s,
        u"背景顏色(&C).."_s,
        u"網頁編碼：Big5"_s,
        u"網頁編碼：UTF-8"_s,
        u"退出程序(&X)"_s,
        u"複製(&C)"_s,
        u"貼上(&V)"_s,
        u"剪下(&X)"_s,
        u"預覽特效"_s,
        u"複製特效(&L)"_s,
        u"儲存特效(&S)"_s,
        u"個人特效箱(&P)..."_s,
        u"使用方法(&H)"_s,
        u"咨詢信箱(&E)"_s,
        u"Orvex主頁(&H)"_s,
        u"關於本軟件(&A)..."_s,
        u"搜尋特效(&S)…"_s,
        u"語法著色"_s,
        // category buttons and the count label
        u"精靈特效"_s,
        u"時間特效"_s,
        u"文字特效"_s,
        u"滑鼠特效"_s,
        u"窗口特效"_s,
        u"圖片特效"_s,
        u"娛樂特效"_s,
        u"選單特效"_s,
        u"其他特效"_s,
        u"個人特效"_s,
        u"鼠標特效"_s,
        u"菜單特效"_s,
        u"精靈特效：12個"_s,
        u"第5個特效"_s,
        // buttons and hints of the main window
        u"下一個"_s,
        u"上一個"_s,
        u"咨詢信箱"_s,
        u"Orvex主頁"_s,
        u"複製特效"_s,
        u"儲存特效"_s,
        u"使用幫助"_s,
        u"最小化"_s,
        u"关闭"_s,
        u"Orvex首頁"_s,
        // the About window
        u"Vantelle3.6版"_s,
        u"確定(&O)"_s,
        u"關閉"_s,
        u"Orvex軟件讓你開心賺美圓"_s,
        // messages, the save dialog and the data files
        u"加載該特效失敗！"_s,
        u"文件已經存在,是否覆蓋?"_s,
        u"加載錯誤，請到"_s,
        u"重新下載程序！"_s,
        u"網頁文件(*.htm *.html)"_s,
        u"無法記住網頁編碼的設定"_s,
        u"jsp.vrn"_s,
        u"personal.vrn"_s,
        u"personaladd.vrn"_s,
        u"example.htm"_s,
        u"ghelp.chm"_s,
        u"Menu/"_s,
        u"images"_s,
    };
    // One row for each text, named by it, so a failure tells which text the manual lacks.
    for (const QString &text : texts)
        QTest::newRow(text.toUtf8().constData()) << text;
}

void TestHelpManual::explainsEveryCommand()
{
    QFETCH(QString, text);
    QVERIFY(m_allText.contains(text));
}

// The helper laid beside the program reads the manual as the program's own reader does.
void TestHelpManual::readsThroughTheHelper()
{
    ChmClient client(QStringLiteral(VANTELLE_RUN_DIR "/vantelle-chm"));
    QCOMPARE(client.open(QStringLiteral(VANTELLE_RUN_DIR "/ghelp.chm")), ChmClient::Opened::Yes);
    QCOMPARE(client.title(), m_chm.title());
    QCOMPARE(client.defaultTopic(), m_chm.defaultTopic());
    // Both trees are described in a comparable form, so a difference in either shows up in the
    // test's output.
    QCOMPARE(
        helptest::describe(client.tableOfContents()), helptest::describe(m_chm.tableOfContents()));
    // Compares the order of the listing as well as its names.
    QCOMPARE(client.objectPaths(), m_chm.objectPaths());
    for (const QString &page : std::as_const(m_pages))
        QCOMPARE(client.read(page), m_chm.read(page));
    // Checked last, so it covers the requests made above.
    QCOMPARE(client.failure(), ChmClient::Failure::None);
}

QTEST_MAIN(TestHelpManual)
#include "tst_help_manual.moc"
