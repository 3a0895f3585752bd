// The code box's tokenizer on lines where HTML, CSS and script meet, the state carried
// from line to line.
#include <QtTest>

#include "syntax/htmltokenizer.h"

using namespace Qt::StringLiterals;
using namespace vantelle::syntax;

// The table in tokens_data() checks what each kind of text becomes; the other two tests check
// rules that hold whatever the kinds are: resuming from a saved state, and where spans may lie.
class TestTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data();
    void tokens();
    void stateIsLineByLine();
    void spansStayInsideTheLine();
};

namespace {

// Indexed by the token's integer value, so the order here has to follow the token enum, and a new
// kind needs its name at the same place.
const char *const Names[TokenCount]
    = { "Plain", "Tag", "AttrName", "AttrValue", "Comment", "Entity", "Selector", "Property",
          "CssValue", "AtRule", "Keyword", "String", "Number", "Regex" };

// "Kind(text) Kind(text) / next line ...", the lines tokenized in order.
QString render(const QStringList &lines)
{
    // Text that gets no span is left out, so the expected strings show plain text only by its
    // absence. A line without spans still adds an empty part, which puts two spaces between its
    // slashes.
    QStringList out;
    LineState state = DocumentStart;
    std::vector<Span> spans;
    for (const QString &line : lines) {
        spans.clear();
        state = tokenizeLine(line, state, spans);
        QStringList parts;
        for (const Span &s : spans)
            parts << QLatin1String(Names[int(s.token)]) + u'(' + line.mid(s.start, s.length) + u')';
        out << parts.join(u' ');
    }
    return out.join(u" / "_s);
}

} // namespace

void TestTokenizer::tokens_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    // The end tag wins over the open quote, so the string span is cut down to the quote alone.
    QTest::newRow("</script> inside a script string ends the script")
        << QStringList { u"<script>var s = \"</script>\";"_s }
        << u"Tag(<script>) Keyword(var) String(\") Tag(</script>)"_s;
    // Neither half is a whole end tag, so both strings run to their closing quotes and the script
    // goes on.
    QTest::newRow("split end tag stays a string")
        << QStringList { u"<script>document.write(\"</scr\" + \"ipt>\");"_s }
        << u"Tag(<script>) String(\"</scr\") String(\"ipt>\")"_s;
    QTest::newRow("> inside an attribute value") << QStringList {
        u"<a title=\"a > b\" href=x.htm>link</a>"_s
    } << u"Tag(<a) AttrName(title) AttrValue(\"a > b\") AttrName(href) AttrValue(x.htm) Tag(>) Tag(</a>)"_s;
    // The open quote travels in the line state: the second line starts as value text and returns
    // to attribute names after the quote.
    QTest::newRow("attribute value across lines") << QStringList {
        u"<div title='one"_s, u"two' id=x>text"_s
    } << u"Tag(<div) AttrName(title) AttrValue('one) / AttrValue(two') AttrName(id) AttrValue(x) Tag(>)"_s;
    QTest::newRow("HTML comment across lines") << QStringList { u"a <!-- one <b>"_s,
        u"two --> <b>"_s } << u"Comment(<!-- one <b>) / Comment(two -->) Tag(<b>)"_s;
    // What stands before a slash decides its meaning: after "=" it opens a regex, whose flags
    // belong to the span, while after the names a and b it divides and gets no span.
    QTest::newRow("regex and division")
        << QStringList { u"<script>"_s, u"var r = /ab+c/i, d = a / b / 2;"_s }
        << u"Tag(<script>) / Keyword(var) Regex(/ab+c/i) Number(2)"_s;
    QTest::newRow("slash in a character class")
        << QStringList { u"<script>x = /[/]+/g.test(s);"_s } << u"Tag(<script>) Regex(/[/]+/g)"_s;
    // After ")" a slash divides. Taken for a regex, "/ 2 /" would become one span and the number
    // would be lost.
    QTest::newRow("division after a bracket")
        << QStringList { u"<script>y = (a + b) / 2 / c;"_s } << u"Tag(<script>) Number(2)"_s;
    // A keyword such as return is spelled like a name, yet a slash after it opens a regex.
    QTest::newRow("regex after return")
        << QStringList { u"<script>return /x/.test(s) ? 1 : 0"_s }
        << u"Tag(<script>) Keyword(return) Regex(/x/) Number(1) Number(0)"_s;
    // A regex could start here, but without a second slash on the line it is left plain and the 2
    // is still read as a number.
    QTest::newRow("no closing slash: no regex")
        << QStringList { u"<script>x = / 2"_s } << u"Tag(<script>) Number(2)"_s;
    QTest::newRow("script comment across lines")
        << QStringList { u"<script>/* a"_s, u"b */ var x = 0x1F;"_s }
        << u"Tag(<script>) Comment(/* a) / Comment(b */) Keyword(var) Number(0x1F)"_s;
    // Inside a script, "<!--" makes a comment of its own line only, so f(1) on the next line is
    // code again.
    QTest::newRow("line comment and HTML comment hiding") << QStringList {
        u"<script><!--"_s, u"f(1); // note"_s, u"//-->"_s, u"</script>"_s
    } << u"Tag(<script>) Comment(<!--) / Number(1) Comment(// note) / Comment(//-->) / Tag(</script>)"_s;
    // The string pieces take the "${" and the "}" with them. Between the two, script rules apply,
    // so n stays plain and 1 is a number; after them the literal stays open into the next line.
    QTest::newRow("template literal across lines") << QStringList {
        u"<script>let t = `one ${n + 1} two"_s, u"three`; let k = 4;"_s
    } << u"Tag(<script>) Keyword(let) String(`one ${) Number(1) String(} two) / String(three`) Keyword(let) Number(4)"_s;
    // The C++ escape leaves one backslash as the last character, and that alone carries the string
    // over; the next row shows the same string without it.
    QTest::newRow("string continued by a backslash") << QStringList { u"<script>s = 'a\\"_s,
        u"b'; k = 1"_s } << u"Tag(<script>) String('a\\) / String(b') Number(1)"_s;
    QTest::newRow("unclosed string ends with its line") << QStringList { u"<script>s = 'a"_s,
        u"k = 1"_s } << u"Tag(<script>) String('a) / Number(1)"_s;
    // Braces decide the kind: ".a > b" inside the @media block is still a selector, and "color"
    // inside the rule is a property. The line with only "}" has no spans, hence the two spaces
    // between slashes.
    QTest::newRow("style block") << QStringList {
        u"<style>"_s, u"@media screen {"_s, u"  .a > b { color: red; /* c */ }"_s, u"}"_s,
        u"p{margin:0}</style>"_s
    } << u"Tag(<style>) / AtRule(@media) CssValue(screen) / Selector(.a > b) Property(color) CssValue(red) Comment(/* c */) /  / Selector(p) Property(margin) CssValue(0) Tag(</style>)"_s;
    // The closing "}" line is empty in the result, so the expected text ends in a slash and a
    // space.
    QTest::newRow("declarations across lines")
        << QStringList { u"<style>div {"_s, u"  font: 12px \"細明體\";"_s, u"}"_s }
        << u"Tag(<style>) Selector(div) / Property(font) CssValue(12px \"細明體\") / "_s;
    QTest::newRow("</style> inside a CSS string ends the style")
        << QStringList { u"<style>a { content: \"</style>\"; }"_s }
        << u"Tag(<style>) Selector(a) Property(content) CssValue(\") Tag(</style>)"_s;
    QTest::newRow("entities need their semicolon")
        << QStringList { u"a &amp; b &copy c &#x41; &#65;"_s }
        << u"Entity(&amp;) Entity(&#x41;) Entity(&#65;)"_s;
    // Touching spans of one kind come out as one, as with the doctype and the script tag. The
    // space in "</SCRIPT >" gets no span, so that tag comes out in two.
    QTest::newRow("doctype and upper-case tags")
        << QStringList { u"<!DOCTYPE html><SCRIPT>if(a)x()</SCRIPT >"_s }
        << u"Tag(<!DOCTYPE html><SCRIPT>) Keyword(if) Tag(</SCRIPT) Tag(>)"_s;
    QTest::newRow("text after a script is HTML again")
        << QStringList { u"<script src=\"a.js\"></script> var x"_s }
        << u"Tag(<script) AttrName(src) AttrValue(\"a.js\") Tag(></script>)"_s;
    // Neither a space nor a digit can begin a tag name, so no span is expected at all.
    QTest::newRow("a lone < is text") << QStringList { u"1 < 2 <3"_s } << u""_s;
}

void TestTokenizer::tokens()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(render(lines), expected);
}

void TestTokenizer::stateIsLineByLine()
{
    // Tokenizing from a line's saved state gives what tokenizing from the top gives, so a
    // view may start anywhere it knows the state.
    const QStringList lines = { u"<div class=\"x"_s, u"y\"><script>var a = `t"_s, u"${b}`; /* c"_s,
        u"*/ </script><style>p {"_s, u"color: red; }"_s, u"</style><!-- e"_s, u"-->"_s };
    // states[k] is the state before line k and states[k + 1] the one after it, so seven lines give
    // eight states. The line breaks fall inside an attribute value, a template literal, a script
    // comment, a CSS rule and an HTML comment.
    std::vector<LineState> states { DocumentStart };
    std::vector<Span> spans;
    for (const QString &line : lines)
        states.push_back(tokenizeLine(line, states.back(), spans));
    for (int k = 0; k < lines.size(); ++k) {
        std::vector<Span> again;
        QCOMPARE(tokenizeLine(lines[k], states[std::size_t(k)], again), states[std::size_t(k) + 1]);
    }
    // The last line closes the comment, so nothing may be left open.
    QCOMPARE(states.back(), DocumentStart);
}

void TestTokenizer::spansStayInsideTheLine()
{
    // Odd and cut-off input: spans in order, inside the line, never overlapping.
    const QStringList lines = { u"<"_s, u"<a"_s, u"<a b="_s, u"<script>/"_s, u"<script>`${"_s,
        u"<style>@"_s, u"<style>a{b:"_s, u"&#"_s, u"<!--"_s, u"<script>'\\"_s, u"<style>/*"_s,
        u"<script>0x"_s, u"</"_s, u"<script>x=/["_s };
    for (const QString &line : lines) {
        std::vector<Span> spans;
        tokenizeLine(line, DocumentStart, spans);
        // Holds where the previous span ended. After a span at 0 of length 2 the next may start at
        // 2, touching it, but not at 1; an empty span fails as well.
        int end = 0;
        for (const Span &s : spans) {
            QVERIFY2(s.start >= end && s.length > 0 && s.start + s.length <= line.size(),
                qPrintable(line));
            end = s.start + s.length;
        }
    }
}

// Only strings are handled here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestTokenizer)
#include "tst_tokenizer.moc"
