// Charset declarations: what a browser's prescan finds, rewriting and adding them, and
// reading a file by what it declares.
#include <QtTest>

#include "catalogue/big5.h"
#include "catalogue/charset.h"

using namespace Qt::StringLiterals;
using vantelle::charset::PageEncoding;
namespace charset = vantelle::charset;

// Lets the enum travel through a QTest column, which addColumn and QFETCH in the declare slots
// rely on.
Q_DECLARE_METATYPE(PageEncoding)

class TestCharset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declarations_data();
    void declarations();
    void declare_data();
    void declare();
    void decodeDeclared_data();
    void decodeDeclared();
};

namespace {

// Filler that pushes what follows past the bytes a browser looks at first.
QByteArray pastPrescan()
{
    // The filler is a comment 11 bytes longer than the prescan, so whatever follows starts out of
    // reach and the filler itself declares nothing.
    return "<!-- " + QByteArray(charset::PrescanBytes, 'x') + " -->\r\n";
}

} // namespace

void TestCharset::declarations_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArrayList>("labels"); // the labels found, as written

    QTest::newRow("meta charset") << QByteArray("<meta charset=\"utf-8\">")
                                  << QByteArrayList { "utf-8" };
    QTest::newRow("unquoted") << QByteArray("<meta charset=utf-8>") << QByteArrayList { "utf-8" };
    QTest::newRow("single quotes, capitals")
        << QByteArray("<META CHARSET='UTF-8'>") << QByteArrayList { "UTF-8" };
    // A slash separates the tag name from an attribute just as a space does.
    QTest::newRow("after a slash")
        << QByteArray("<meta/charset=\"gbk\"/>") << QByteArrayList { "gbk" };
    QTest::newRow("http-equiv") << QByteArray(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">")
                                << QByteArrayList { "gb2312" };
    // The order of the two attributes does not matter, and the inner quotes are not part of the
    // label.
    QTest::newRow("content first")
        << QByteArray("<meta content='text/html;charset=\"utf-8\"' http-equiv=content-type>")
        << QByteArrayList { "utf-8" };
    // A charset inside content counts only when http-equiv names the content type.
    QTest::newRow("content without http-equiv")
        << QByteArray("<meta content=\"text/html; charset=utf-8\">") << QByteArrayList {};
    QTest::newRow("charset without a value") << QByteArray("<meta charset>") << QByteArrayList {};
    QTest::newRow("in a comment") << QByteArray("<!-- <meta charset=\"utf-8\"> -->")
                                  << QByteArrayList {};
    // <!--> is already a complete comment, so the tag behind it is live.
    QTest::newRow("after <!-->") << QByteArray("<!--><meta charset=\"utf-8\">")
                                 << QByteArrayList { "utf-8" };
    // Text inside a quoted attribute value is no tag, even if it looks like one.
    QTest::newRow("in another tag's attribute")
        << QByteArray("<div title='<meta charset=\"utf-8\">'>") << QByteArrayList {};
    QTest::newRow("not meta") << QByteArray("<metal charset=\"utf-8\">") << QByteArrayList {};
    QTest::newRow("cut off") << QByteArray("<meta charset=\"utf-8\"") << QByteArrayList {};
    // The open quote swallows the '>', so the tag never ends and its charset=x does not count
    // either.
    QTest::newRow("cut off in a quote")
        << QByteArray("<meta charset=x content=\"text/html>") << QByteArrayList {};
    // Unknown labels are reported too, in page order; choosing among them is left to the caller.
    QTest::newRow("two") << QByteArray("<meta charset=x-unknown><meta charset=big5>")
                         << QByteArrayList { "x-unknown", "big5" };
    QTest::newRow("after Big5 text")
        << QByteArray("<p>\xA5\x7C\xA8\x7C</p><meta charset=big5>") << QByteArrayList { "big5" };
    QTest::newRow("past the first 1024 bytes")
        << QByteArray(pastPrescan() + "<meta charset=\"utf-8\">") << QByteArrayList {};
    const QByteArray tag = "<meta charset=\"utf-8\">";
    // The tag is 22 bytes long, so with 1002 spaces before it the '>' is byte 1024, the last one
    // looked at. The next row adds one space and the tag is cut off.
    QTest::newRow("ending at byte 1024")
        << QByteArray(QByteArray(charset::PrescanBytes - tag.size(), ' ') + tag)
        << QByteArrayList { "utf-8" };
    QTest::newRow("ending at byte 1025")
        << QByteArray(QByteArray(charset::PrescanBytes - tag.size() + 1, ' ') + tag)
        << QByteArrayList {};
}

void TestCharset::declarations()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArrayList, labels);
    QByteArrayList found;
    for (const charset::Declaration &d : charset::declarations(page)) {
        // The label is the half-open range from labelStart to labelEnd, and tagEnd is one past the
        // '>'. For <meta charset=utf-8> these are 14, 19 and 20.
        found << page.mid(d.labelStart, d.labelEnd - d.labelStart);
        QCOMPARE(page.at(d.tagEnd - 1), '>');
    }
    QCOMPARE(found, labels);
}

void TestCharset::declare_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<PageEncoding>("encoding");
    QTest::addColumn<QByteArray>("written");
    const auto big5 = PageEncoding::Big5, utf8 = PageEncoding::Utf8;

    QTest::newRow("none, Big5") << QByteArray("<p>x</p>") << big5
                                << QByteArray("<meta charset=\"big5\">\r\n<p>x</p>");
    QTest::newRow("none, UTF-8") << QByteArray("<p>x</p>") << utf8
                                 << QByteArray("<meta charset=\"utf-8\">\r\n<p>x</p>");
    QTest::newRow("empty page") << QByteArray() << big5
                                << QByteArray("<meta charset=\"big5\">\r\n");
    QTest::newRow("after the doctype")
        << QByteArray("<!DOCTYPE html>\r\n<html>") << utf8
        << QByteArray("<!DOCTYPE html>\r\n<meta charset=\"utf-8\">\r\n<html>");
    // With no line end after the doctype, one is inserted before the new tag as well as after it.
    QTest::newRow("after a doctype on the same line")
        << QByteArray("<!doctype html><html>") << big5
        << QByteArray("<!doctype html>\r\n<meta charset=\"big5\">\r\n<html>");
    // Comments may precede a leading doctype. The page's own lone LFs stay; only the inserted line
    // ends in CR LF.
    QTest::newRow("after comments and the doctype")
        << QByteArray("<!-- a -->\n<!DOCTYPE html>\n<p>") << big5
        << QByteArray("<!-- a -->\n<!DOCTYPE html>\n<meta charset=\"big5\">\r\n<p>");
    // Other markup comes before this doctype, so the tag goes to the very top.
    QTest::newRow("a doctype later is no leading one")
        << QByteArray("<p>\r\n<!DOCTYPE html>") << big5
        << QByteArray("<meta charset=\"big5\">\r\n<p>\r\n<!DOCTYPE html>");
    // Case, surrounding spaces and the HKSCS suffix still name Big5, so the page stays byte for
    // byte the same.
    QTest::newRow("same encoding kept as written") << QByteArray(
        "<meta charset=' Big5-HKSCS '>") << big5 << QByteArray("<meta charset=' Big5-HKSCS '>");
    QTest::newRow("UTF8 kept") << QByteArray("<meta charset=UTF8>") << utf8
                               << QByteArray("<meta charset=UTF8>");
    QTest::newRow("utf-8 to big5") << QByteArray("<meta charset=\"utf-8\">\r\n<p>") << big5
                                   << QByteArray("<meta charset=\"big5\">\r\n<p>");
    // Only the label's bytes are replaced; the missing quotes and the space before '>' remain.
    QTest::newRow("big5 to utf-8")
        << QByteArray("<meta charset=big5 >") << utf8 << QByteArray("<meta charset=utf-8 >");
    QTest::newRow("unknown label") << QByteArray("<meta charset=\"x-klingon\">") << big5
                                   << QByteArray("<meta charset=\"big5\">");
    QTest::newRow("empty label") << QByteArray("<meta charset=\"\">") << utf8
                                 << QByteArray("<meta charset=\"utf-8\">");
    QTest::newRow("http-equiv")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />")
        << big5
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\" />");
    // Rewriting does not stop at the first declaration, so no later one is left contradicting it.
    QTest::newRow("every declaration")
        << QByteArray("<meta charset=gbk><meta charset=big5><meta charset=utf-8>") << big5
        << QByteArray("<meta charset=big5><meta charset=big5><meta charset=big5>");
    // A declaration beyond the prescan is neither found nor rewritten, so a new one goes in front
    // and the old one keeps its label.
    QTest::newRow("past the first 1024 bytes")
        << QByteArray(pastPrescan() + "<meta charset=\"utf-8\">") << big5
        << QByteArray("<meta charset=\"big5\">\r\n" + pastPrescan() + "<meta charset=\"utf-8\">");
    // The tag is 19 bytes and ends exactly at byte 1024. Its rewritten form is one byte longer and
    // ends at 1025, out of reach, so a second declaration is added at the top.
    const QByteArray late = QByteArray(charset::PrescanBytes - 19, ' ') + "<meta charset=big5>";
    QTest::newRow("rewriting pushes it past the first 1024 bytes")
        << late << utf8
        << QByteArray("<meta charset=\"utf-8\">\r\n" + QByteArray(late).replace("big5", "utf-8"));
    // This doctype takes 1039 bytes. A tag after it would lie beyond the prescan, so it goes
    // before the doctype instead.
    const QByteArray longDoctype = "<!DOCTYPE html" + QByteArray(charset::PrescanBytes, ' ') + ">";
    QTest::newRow("a doctype too long to go after")
        << longDoctype << big5 << QByteArray("<meta charset=\"big5\">\r\n" + longDoctype);
    QTest::newRow("only in a comment")
        << QByteArray("<!-- <meta charset=\"utf-8\"> -->") << big5
        << QByteArray("<meta charset=\"big5\">\r\n<!-- <meta charset=\"utf-8\"> -->");
}

void TestCharset::declare()
{
    QFETCH(QByteArray, page);
    QFETCH(PageEncoding, encoding);
    QFETCH(QByteArray, written);
    QCOMPARE(charset::declare(page, encoding), written);
    // Reads the result back, which catches a declaration written where the prescan would not find
    // it.
    QCOMPARE(charset::declaredEncoding(written), encoding);
}

void TestCharset::decodeDeclared_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString chinese = u"中文😀"_s;
    const QByteArray utf8 = chinese.toUtf8();

    // The mark alone selects UTF-8, and it is not part of the decoded text.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" + utf8) << chinese;
    QTest::newRow("declares UTF-8") << QByteArray("<meta charset=\"utf-8\">" + utf8)
                                    << QString(u"<meta charset=\"utf-8\">"_s + chinese);
    QTest::newRow("http-equiv UTF-8")
        << QByteArray("<meta http-equiv=content-type content='text/html; charset=UTF-8'>" + utf8)
        << QString(
               u"<meta http-equiv=content-type content='text/html; charset=UTF-8'>"_s + chinese);
    // Big5 bytes that an earlier version stored under a UTF-8 declaration.
    QTest::newRow("declares UTF-8, holds Big5")
        << QByteArray("<meta charset=\"utf-8\">\xA4\xA4\xA4\xE5")
        << u"<meta charset=\"utf-8\">中文"_s;
    QTest::newRow("declares Big5")
        << QByteArray("<meta charset=big5>\xA4\xA4") << u"<meta charset=big5>中"_s;
    // Without a mark or a declaration the bytes are read as Big5.
    QTest::newRow("declares nothing") << QByteArray("\xA4\xA4\xA4\xE5") << u"中文"_s;
    // An unknown label is passed over and the next one decides; stopping at it would turn the
    // UTF-8 text into Big5 characters.
    QTest::newRow("the first known label counts")
        << QByteArray("<meta charset=x-unknown><meta charset=utf-8>" + utf8)
        << QString(u"<meta charset=x-unknown><meta charset=utf-8>"_s + chinese);
    // A declaration out of the prescan's reach has no effect, so the expected text is the plain
    // Big5 reading of the whole page.
    QTest::newRow("UTF-8 declared past the first 1024 bytes")
        << QByteArray(pastPrescan() + "<meta charset=utf-8>\xA4\xA4")
        << vantelle::big5::decode(QByteArray(pastPrescan() + "<meta charset=utf-8>\xA4\xA4"));
}

void TestCharset::decodeDeclared()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(charset::decodeDeclared(bytes), text);
}

// These tests need no window system, so the main function creates only a core application.
QTEST_GUILESS_MAIN(TestCharset)
#include "tst_charset.moc"
