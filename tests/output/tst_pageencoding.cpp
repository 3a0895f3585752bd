// Code as bytes: Big5 with references that show where they stand, UTF-8, and the
// personal code files that are read back by what they declare.
#include <QtTest>

#include "catalogue/big5.h"
#include "catalogue/charset.h"
#include "output/htmlcontext.h"
#include "output/pageencoding.h"

using namespace Qt::StringLiterals;
using vantelle::charset::PageEncoding;
namespace output = vantelle::output;

// Lets the encoding serve as a test data column in codeFiles_data().
Q_DECLARE_METATYPE(PageEncoding)

class TestPageEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void big5References_data();
    void big5References();
    void spansNeverSplitALineEnd();
    void utf8();
    void codeFiles_data();
    void codeFiles();
    void charactersOutsideBig5();
};

void TestPageEncoding::big5References_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("bytes");

    // 😀 is U+1F600, 们 U+4EEC: neither is in Big5. 中 is A4 A4.
    QTest::newRow("text") << u"<p>😀们</p>"_s << QByteArray("<p>&#128512;&#20204;</p>");
    QTest::newRow("text only") << u"😀"_s << QByteArray("&#128512;");
    QTest::newRow("attribute") << u"<a title=\"😀\">x</a>"_s
                               << QByteArray("<a title=\"&#128512;\">x</a>");
    QTest::newRow("unquoted attribute")
        << u"<a title=😀>x</a>"_s << QByteArray("<a title=&#128512;>x</a>");
    // The value is script, but a browser resolves character references in an attribute before
    // running it, so the markup form is right here.
    QTest::newRow("event handler attribute")
        << u"<b onclick=\"alert('😀')\">"_s << QByteArray("<b onclick=\"alert('&#128512;')\">");
    QTest::newRow("script") << u"<script>alert(\"😀们\")</script>"_s
                            << QByteArray("<script>alert(\"\\u{1F600}\\u{4EEC}\")</script>");
    // The form goes back to markup as soon as the script has ended.
    QTest::newRow("script, then text")
        << u"<script>x</script>😀"_s << QByteArray("<script>x</script>&#128512;");
    // Characters that Big5 does have stay as their two bytes, even next to an escaped one.
    QTest::newRow("script with Big5 text")
        << u"<script>'中😀'</script>"_s << QByteArray("<script>'\xA4\xA4\\u{1F600}'</script>");
    QTest::newRow("script of type module")
        << u"<script type=module>'😀'</script>"_s
        << QByteArray("<script type=module>'\\u{1F600}'</script>");
    QTest::newRow("script in the old language attribute")
        << u"<SCRIPT LANGUAGE=\"JavaScript\">'😀'</SCRIPT>"_s
        << QByteArray("<SCRIPT LANGUAGE=\"JavaScript\">'\\u{1F600}'</SCRIPT>");
    // A browser does not run this type, so its content is treated as markup and gets decimal
    // references.
    QTest::newRow("template that is no script")
        << u"<script type=\"text/template\"><b>😀</b></script>"_s
        << QByteArray("<script type=\"text/template\"><b>&#128512;</b></script>");
    // The '>' inside the quotes must not end the start tag, or the script would seem to begin too
    // early.
    QTest::newRow("script, an attribute with '>'")
        << u"<script data-x=\"a>b\">'😀'</script>"_s
        << QByteArray("<script data-x=\"a>b\">'\\u{1F600}'</script>");
    QTest::newRow("tags in a script string")
        << u"<script>document.write('<b>😀</b>')</script>"_s
        << QByteArray("<script>document.write('<b>\\u{1F600}</b>')</script>");
    // The tag name has to end right after "script": "</scripts>" leaves the script running, while
    // "</script >" with its space closes it.
    QTest::newRow("</scripts> does not end a script")
        << u"<script>'</scripts>😀'</script >😀"_s
        << QByteArray("<script>'</scripts>\\u{1F600}'</script >&#128512;");
    QTest::newRow("end tag in capitals")
        << u"<script>1</SCRIPT>😀"_s << QByteArray("<script>1</SCRIPT>&#128512;");
    // Once "<!--" and then "<script>" appear inside a script, the HTML rules let the first
    // "</script>" close only the inner one. The emoji after it is thus still script, and only the
    // last end tag returns to text.
    QTest::newRow("comment-hidden script in a script")
        << u"<script><!--\ndocument.write('<script>x</script>');'😀'\n//--></script>😀"_s
        << QByteArray("<script><!--\r\ndocument.write('<script>x</script>');'\\u{1F600}'\r\n//--></"
                      "script>&#128512;");
    // Without an end tag the script runs to the end of the code.
    QTest::newRow("script not closed") << u"<script>'😀'"_s << QByteArray("<script>'\\u{1F600}'");
    // Half of a surrogate pair is no character, so the replacement character U+FFFD is written for
    // it.
    QTest::newRow("lone surrogate in a script")
        << QString(u"<script>'"_s + QChar(0xD800) + u"'</script>"_s)
        << QByteArray("<script>'\\u{FFFD}'</script>");
    QTest::newRow("style") << u"<style>p::after { content: \"😀\" }</style>"_s
                           << QByteArray("<style>p::after { content: \"\\1F600 \" }</style>");
    // The space ends the escape and is swallowed by CSS. Without it the following "a" would be
    // read as another hex digit, giving \1F600a.
    QTest::newRow("style, a hex digit after")
        << u"<style>b:after{content:\"😀a\"}</style>😀"_s
        << QByteArray("<style>b:after{content:\"\\1F600 a\"}</style>&#128512;");
    QTest::newRow("comment") << u"<!-- 😀 -->"_s << QByteArray("<!-- &#128512; -->");
    // A tag inside a comment opens nothing, so both emoji get the markup form.
    QTest::newRow("script in a comment")
        << u"<!-- <script> 😀 --><p>😀"_s << QByteArray("<!-- <script> &#128512; --><p>&#128512;");
    QTest::newRow("script in an attribute")
        << u"<a title=\"<script>\">😀</a>"_s << QByteArray("<a title=\"<script>\">&#128512;</a>");
    // A textarea holds plain text, so the tag in it starts no script.
    QTest::newRow("script in a textarea")
        << u"<textarea><script>😀</script></textarea>"_s
        << QByteArray("<textarea><script>&#128512;</script></textarea>");
    QTest::newRow("bogus comment") << u"<!DOCTYPE 😀>"_s << QByteArray("<!DOCTYPE &#128512;>");
    // LF, CR LF and a lone CR each come out as one CR LF, inside a script and outside it.
    QTest::newRow("line ends") << u"<script>\n'😀'\r\n</script>\r"_s
                               << QByteArray("<script>\r\n'\\u{1F600}'\r\n</script>\r\n");
    // A byte that was no Big5 in the file goes back as it came, in any context.
    QTest::newRow("bytes from a file")
        << QString(u"<script>"_s + QChar(vantelle::big5::ByteEscapeBase + 0x7F) + u"😀</script>"_s)
        << QByteArray("<script>\xFF\\u{1F600}</script>");
}

void TestPageEncoding::big5References()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, bytes);
    QCOMPARE(output::encodeCode(code, PageEncoding::Big5), bytes);
}

void TestPageEncoding::spansNeverSplitALineEnd()
{
    const QString code = u"<script>\r\n1\r\n</script>\r\n<style>\r\nb{}\r\n</style>\r\n"_s;
    const QList<output::ReferenceSpan> spans = output::referenceSpans(code);
    // The pieces are the markup up to the script, the script's content, the markup between, the
    // style's content and the markup after it.
    QCOMPARE(spans.size(), 5);
    // A span starting between CR and LF would leave a lone CR in one piece and a lone LF in the
    // next, and pieces converted separately would then give two line ends for one. The test for
    // zero keeps the index from going below the start of the text.
    for (const output::ReferenceSpan &span : spans)
        QVERIFY(span.start == 0 || code[span.start - 1] != u'\r');
}

// UTF-8 can hold every character here, so no references are written, yet line ends are still made
// CR LF. Only encodePage() puts a charset line in front; encodeCode() leaves the code without one.
void TestPageEncoding::utf8()
{
    QCOMPARE(output::encodeCode(u"<script>'中😀'</script>\n<p>们</p>\r"_s, PageEncoding::Utf8),
        QString(u"<script>'中😀'</script>\r\n<p>们</p>\r\n"_s).toUtf8());
    QCOMPARE(output::encodePage(u"<p>😀</p>"_s, PageEncoding::Utf8),
        QByteArray("<meta charset=\"utf-8\">\r\n<p>\xF0\x9F\x98\x80</p>"));
}

// A saved file must tell its own encoding. An existing declaration is changed to the one used;
// UTF-8 without a declaration gets a byte-order mark; Big5 without one gets nothing, as that is
// how an undeclared file is read.
void TestPageEncoding::codeFiles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<PageEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack"); // with LF line ends, as the editor holds it
    const auto big5 = PageEncoding::Big5, utf8 = PageEncoding::Utf8;

    QTest::newRow("Big5, no declaration")
        << u"<p>中</p>"_s << big5 << QByteArray("<p>\xA4\xA4</p>") << u"<p>中</p>"_s;
    // The emoji was saved as a reference and stays one on reading: decoding restores bytes to
    // characters but does not resolve &#128512;.
    QTest::newRow("Big5, UTF-8 declared")
        << u"<meta charset=\"utf-8\">\n<p>中😀</p>"_s << big5
        << QByteArray("<meta charset=\"big5\">\r\n<p>\xA4\xA4&#128512;</p>")
        << u"<meta charset=\"big5\">\n<p>中&#128512;</p>"_s;
    QTest::newRow("UTF-8, no declaration: a byte-order mark")
        << u"<p>中😀</p>"_s << utf8 << QByteArray("\xEF\xBB\xBF<p>\xE4\xB8\xAD\xF0\x9F\x98\x80</p>")
        << u"<p>中😀</p>"_s;
    // Only the value changes, so a declaration written without quotes stays without them.
    QTest::newRow("UTF-8, Big5 declared")
        << u"<meta charset=big5>\n<p>中😀</p>"_s << utf8
        << QByteArray("<meta charset=utf-8>\r\n<p>\xE4\xB8\xAD\xF0\x9F\x98\x80</p>")
        << u"<meta charset=utf-8>\n<p>中😀</p>"_s;
    // The declaration already fits, so it keeps its capitals and no byte-order mark is added.
    QTest::newRow("UTF-8, declared") << u"<meta charset=\"UTF-8\"><p>中</p>"_s << utf8
                                     << QByteArray("<meta charset=\"UTF-8\"><p>\xE4\xB8\xAD</p>")
                                     << u"<meta charset=\"UTF-8\"><p>中</p>"_s;
    // Bytes that were no Big5 survive a UTF-8 file and come back in Big5.
    QTest::newRow("UTF-8, bytes from a Big5 file")
        << QString(QChar(vantelle::big5::ByteEscapeBase + 0x7F)) << utf8
        << QByteArray("\xEF\xBB\xBF\xEF\xA3\xBF")
        << QString(QChar(vantelle::big5::ByteEscapeBase + 0x7F));
}

void TestPageEncoding::codeFiles()
{
    QFETCH(QString, code);
    QFETCH(PageEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    const QByteArray file = output::encodeCodeFile(code, encoding);
    QCOMPARE(file, bytes);
    QString text = vantelle::charset::decodeDeclared(file);
    // Undoes the CR LF written on saving, so that the text compares with the LF form.
    text.replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(text, readBack);
}

// Each character is listed once, in order of first appearance. The second emoji is therefore not
// repeated, 中 is left out, and the lone surrogate is reported as U+FFFD. The last character stands
// for a raw byte kept from a file and is not reported either.
void TestPageEncoding::charactersOutsideBig5()
{
    const QString code = u"a😀们中😀"_s + QChar(0xDC00) + QChar(vantelle::big5::ByteEscapeBase);
    // The extra parentheses keep the commas in the list from being taken as separators between
    // macro arguments.
    QCOMPARE(output::charactersOutsideBig5(code), (QList<char32_t> { 0x1F600, 0x4EEC, 0xFFFD }));
    QVERIFY(output::charactersOutsideBig5(u"中文"_s).isEmpty());
}

QTEST_GUILESS_MAIN(TestPageEncoding)
#include "tst_pageencoding.moc"
