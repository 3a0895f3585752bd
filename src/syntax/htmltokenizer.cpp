/*
 * Splits a line of HTML, with the script and style inside it, into coloured spans, and carries
 * what is still open to the next line in a single int. tokenizeLine() unpacks that int into a
 * State, a Lexer reads the line from left to right, and the State is packed again as the result.
 * run() picks a handler by mode; the handlers mark spans, move i and set the mode that follows.
 * Script and style go through embedded(), which finds the end tag first and lets js() or css()
 * read up to it. Lines must be fed in order.
 */
#include "htmltokenizer.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace vantelle::syntax {

namespace {

// The numbers go into a LineState: a Mode has four bits there, so 16 would fit, Content and Css
// have two and Js three. Css already uses its four values; a fifth needs a wider field, and the
// fields above it moved in both pack() and unpack().
enum class Mode : int {
    Text,
    HtmlComment,
    Declaration, // <!DOCTYPE ...>, <?xml ...?>
    InTag, // after the tag name: attributes
    AfterAttributeName,
    BeforeValue,
    ValueDouble,
    ValueSingle,
    Script,
    Style,
};
enum class Content : int { Text, Script, Style }; // what the open tag starts
enum class Js : int { Normal, BlockComment, Template, StringDouble, StringSingle };
enum class Css : int { Selector, Property, Value, AtPrelude };

// The state packed into the int the next line starts from.
struct State
{
    Mode mode = Mode::Text;
    Content content = Content::Text;
    // script
    Js js = Js::Normal;
    bool afterExpression = false; // a '/' now divides; otherwise it may start a regex
    // Set between "${" and its '}'. templateBraces counts the braces opened in between, so that
    // the '}' of an object literal is not taken for the end.
    bool inTemplateExpression = false;
    int templateBraces = 0;
    // style
    Css css = Css::Selector;
    bool cssComment = false;
    int braceDepth = 0;
    bool nested = false; // inside @media { } and the like: rules, not declarations
    bool atNests = false; // the at-rule being read opens such a block

    // A negative value gives the defaults: plain text, nothing open. The HTML modes read the
    // script fields too, but pack() leaves those bits zero for them, which again gives the
    // defaults.
    static State unpack(LineState v)
    {
        State s;
        if (v < 0)
            return s;
        s.mode = Mode(v & 0xF);
        s.content = Content((v >> 4) & 0x3);
        if (s.mode == Mode::Style) {
            s.css = Css((v >> 6) & 0x3);
            s.cssComment = (v >> 8) & 1;
            s.braceDepth = (v >> 9) & 0x7;
            s.nested = (v >> 12) & 1;
            s.atNests = (v >> 13) & 1;
        } else {
            s.js = Js((v >> 6) & 0x7);
            s.afterExpression = (v >> 9) & 1;
            s.inTemplateExpression = (v >> 10) & 1;
            s.templateBraces = (v >> 11) & 0x7;
        }
        return s;
    }
    // Bits 0 to 3 hold the mode and 4 to 5 the content. From bit 6 on, script and style share the
    // bits for different fields, so the mode decides how they are read. An open template literal
    // with its other fields at zero is 8 | 2 << 6 = 136; unpack() gets back 136 & 15 = 8 and 136
    // >> 6 = 2. Counts above 7 are stored as 7, or they would spill into the next field.
    LineState pack() const
    {
        int v = int(mode) | int(content) << 4;
        if (mode == Mode::Style)
            v |= int(css) << 6 | int(cssComment) << 8 | std::min(braceDepth, 7) << 9
                | int(nested) << 12 | int(atNests) << 13;
        else if (mode == Mode::Script)
            v |= int(js) << 6 | int(afterExpression) << 9 | int(inTemplateExpression) << 10
                | std::min(templateBraces, 7) << 11;
        return v;
    }
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r' || c == u'\n' || c.isSpace();
}
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isTagNameChar(QChar c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u':' || c == u'_' || c == u'.';
}
bool isIdentifierStart(QChar c)
{
    return isAsciiLetter(c) || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && c.isLetter());
}
bool isIdentifierChar(QChar c)
{
    return isIdentifierStart(c) || isDigit(c) || (c.unicode() >= 0x80 && c.isLetterOrNumber());
}
bool isCssIdentChar(QChar c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_' || c.unicode() >= 0x80;
}

// Sorted for binary search.
constexpr std::array<std::u16string_view, 41> Keywords
    = { u"async", u"await", u"break", u"case", u"catch", u"class", u"const", u"continue",
          u"debugger", u"default", u"delete", u"do", u"else", u"export", u"extends", u"false",
          u"finally", u"for", u"function", u"if", u"import", u"in", u"instanceof", u"let", u"new",
          u"null", u"return", u"static", u"super", u"switch", u"this", u"throw", u"true", u"try",
          u"typeof", u"undefined", u"var", u"void", u"while", u"with", u"yield" };
// After these a value follows, not an operator: a '/' after them divides.
constexpr std::array<std::u16string_view, 6> ValueKeywords
    = { u"false", u"null", u"super", u"this", u"true", u"undefined" };

bool isKeyword(std::u16string_view word)
{
    return std::binary_search(Keywords.begin(), Keywords.end(), word);
}

// Reads one line. It holds a view of the text and a reference to the caller's vector, so both must
// outlive it. i is the next unread character and n the end of the line; "to" in the script and
// style methods is the end of their text, which may come before n.
class Lexer
{
public:
    Lexer(QStringView line, State state, std::vector<Span> &spans)
        : s(line)
        , n(int(line.size()))
        , st(state)
        , out(spans)
    {
    }

    // A handler must move i or change the mode, otherwise this loop never ends.
    // afterAttributeName() and beforeValue() may change just the mode and leave the character for
    // the next round. An empty line skips the loop, so what was open stays open.
    LineState run()
    {
        while (i < n) {
            switch (st.mode) {
            case Mode::Text:
                text();
                break;
            case Mode::HtmlComment:
                htmlComment(i);
                break;
            case Mode::Declaration:
                declaration(i);
                break;
            case Mode::InTag:
                inTag();
                break;
            case Mode::AfterAttributeName:
                afterAttributeName();
                break;
            case Mode::BeforeValue:
                beforeValue();
                break;
            case Mode::ValueDouble:
                quotedValue(i, u'"');
                break;
            case Mode::ValueSingle:
                quotedValue(i, u'\'');
                break;
            case Mode::Script:
                embedded(u"</script", &Lexer::js);
                break;
            case Mode::Style:
                embedded(u"</style", &Lexer::css);
                break;
            }
        }
        // A string without a closing quote ends with its line; a backslash before the
        // line end carries it on.
        return st.pack();
    }

private:
    QStringView s;
    int n;
    int i = 0;
    State st;
    std::vector<Span> &out;

    QChar at(int k) const { return k < n ? s[k] : QChar(); }
    bool startsWith(int k, QStringView what, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return s.sliced(k).startsWith(what, cs);
    }
    int find(QStringView what, int from, int to) const
    {
        const qsizetype k = s.first(to).indexOf(what, from);
        return k < 0 ? -1 : int(k);
    }

    // Calls must come in reading order. A span that starts where the last one ended, with the same
    // token, lengthens it: a template's opening backtick and its text become one span. The vector
    // is not cleared here, so spans of another line left in it could be joined to the first one of
    // this line.
    void mark(int from, int to, Token token)
    {
        if (to <= from || token == Token::Plain)
            return;
        if (!out.empty() && out.back().token == token
            && out.back().start + out.back().length == from) {
            out.back().length += to - from;
            return;
        }
        out.push_back({ from, to - from, token });
    }

    // --- HTML ---------------------------------------------------------------------------

    void text()
    {
        while (i < n) {
            const QChar c = s[i];
            if (c == u'<') {
                // Must be tested before the "<!" below, which would take a comment for a
                // declaration and end it at its first '>'.
                if (startsWith(i, u"<!--")) {
                    st.mode = Mode::HtmlComment;
                    htmlComment(i, i + 4);
                    return;
                }
                if (at(i + 1) == u'!' || at(i + 1) == u'?') {
                    st.mode = Mode::Declaration;
                    declaration(i);
                    return;
                }
                const bool closing = at(i + 1) == u'/';
                const int nameStart = i + (closing ? 2 : 1);
                if (isAsciiLetter(at(nameStart))) {
                    int j = nameStart;
                    while (j < n && isTagNameChar(s[j]))
                        ++j;
                    const QStringView name = s.sliced(nameStart, j - nameStart);
                    // What follows the '>' is settled here, while the name is known; endTag() may
                    // run some lines later. A closing tag leaves it at Text, so "</script>" does
                    // not open a script again.
                    st.content = Content::Text;
                    if (!closing && name.compare(u"script", Qt::CaseInsensitive) == 0)
                        st.content = Content::Script;
                    else if (!closing && name.compare(u"style", Qt::CaseInsensitive) == 0)
                        st.content = Content::Style;
                    mark(i, j, Token::Tag);
                    i = j;
                    st.mode = Mode::InTag;
                    return;
                }
            } else if (c == u'&') {
                const int end = entityEnd(i);
                if (end > i) {
                    mark(i, end, Token::Entity);
                    i = end;
                    continue;
                }
            }
            ++i;
        }
    }

    // &name; &#123; &#x1F; — only with the semicolon, where it is certain.
    int entityEnd(int k) const
    {
        int j = k + 1;
        if (at(j) == u'#') {
            ++j;
            const bool hex = at(j) == u'x' || at(j) == u'X';
            if (hex)
                ++j;
            const int digits = j;
            while (j < n && (isDigit(s[j]) || (hex && QStringView(u"abcdefABCDEF").contains(s[j]))))
                ++j;
            // At least one digit is needed, so "&#;" is no entity. With "&#x1F;" at 0, digits is
            // 3, j stops at 5 on the ';' and the result is 6.
            return j > digits && at(j) == u';' ? j + 1 : -1;
        }
        if (!isAsciiLetter(at(j)))
            return -1;
        while (j < n && (isAsciiLetter(s[j]) || isDigit(s[j])))
            ++j;
        return at(j) == u';' ? j + 1 : -1;
    }

    void htmlComment(int from, int searchFrom = -1)
    {
        const int k = find(u"-->", searchFrom < 0 ? from : searchFrom, n);
        const int end = k < 0 ? n : k + 3;
        mark(from, end, Token::Comment);
        i = end;
        if (k >= 0)
            st.mode = Mode::Text;
    }

    void declaration(int from)
    {
        const int k = find(u">", from, n);
        const int end = k < 0 ? n : k + 1;
        mark(from, end, Token::Tag);
        i = end;
        if (k >= 0)
            st.mode = Mode::Text;
    }

    void skipSpace()
    {
        while (i < n && isSpace(s[i]))
            ++i;
    }

    void endTag(int length)
    {
        mark(i, i + length, Token::Tag);
        i += length;
        // A script or style element's content follows even after "/>", as browsers read it.
        const Content content = st.content;
        // The reset clears st.content as well, hence the copy. It also lets js() and css() begin
        // with nothing open and, for a script, with a regex allowed.
        st = State();
        st.mode = content == Content::Script ? Mode::Script
            : content == Content::Style      ? Mode::Style
                                             : Mode::Text;
    }

    void inTag()
    {
        skipSpace();
        if (i >= n)
            return;
        const QChar c = s[i];
        if (c == u'>') {
            endTag(1);
        } else if (c == u'/' && at(i + 1) == u'>') {
            endTag(2);
        } else if (c == u'/' || c == u'"' || c == u'\'' || c == u'<') {
            // Stray signs are stepped over one at a time. A '/' would stop the name loop below at
            // once, and i would never move.
            ++i;
        } else if (c == u'=') {
            ++i;
            st.mode = Mode::BeforeValue;
        } else {
            int j = i;
            while (j < n && !isSpace(s[j]) && s[j] != u'=' && s[j] != u'>' && s[j] != u'/')
                ++j;
            mark(i, j, Token::AttributeName);
            i = j;
            st.mode = Mode::AfterAttributeName;
        }
    }

    // The '=' may come after spaces or on a later line, so waiting for it is a mode of its own. In
    // "checked name=x" the 'n' is no '=', and it is left for inTag() to read as the next
    // attribute.
    void afterAttributeName()
    {
        skipSpace();
        if (i >= n)
            return;
        if (s[i] == u'=') {
            ++i;
            st.mode = Mode::BeforeValue;
        } else {
            st.mode = Mode::InTag;
        }
    }

    void beforeValue()
    {
        skipSpace();
        if (i >= n)
            return;
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            st.mode = c == u'"' ? Mode::ValueDouble : Mode::ValueSingle;
            quotedValue(i, c, i + 1);
        } else if (c == u'>') {
            st.mode = Mode::InTag;
        } else {
            int j = i;
            // A '/' does not end an unquoted value: "href=a/b" has the one value "a/b".
            while (j < n && !isSpace(s[j]) && s[j] != u'>')
                ++j;
            mark(i, j, Token::AttributeValue);
            i = j;
            st.mode = Mode::InTag;
        }
    }

    // A quoted value runs to its closing quote, '>' and line ends included.
    void quotedValue(int from, QChar quote, int searchFrom = -1)
    {
        // Where the value opens, searchFrom is i + 1, or the search would find the opening quote
        // itself. A value carried over from the line before is searched from its first character.
        // Without a closing quote the mode stays as it is, and the next line goes on.
        const qsizetype k = s.indexOf(quote, searchFrom < 0 ? from : searchFrom);
        const int end = k < 0 ? n : int(k) + 1;
        mark(from, end, Token::AttributeValue);
        i = end;
        if (k >= 0)
            st.mode = Mode::InTag;
    }

    // Script and style content ends at the first matching end tag, whatever the script or
    // style grammar is in the middle of (a string, a comment): that is how browsers read it.
    void embedded(QStringView endTagText, void (Lexer::*content)(int))
    {
        int k = i;
        for (;;) {
            const qsizetype found = s.indexOf(endTagText, k, Qt::CaseInsensitive);
            if (found < 0) {
                k = n;
                break;
            }
            // The name must end here: "</scripts>" is no end tag, and the search goes on one
            // character later. A null means that the line ends right after the name, which counts
            // as well.
            const QChar after = at(int(found) + int(endTagText.size()));
            if (after.isNull() || isSpace(after) || after == u'/' || after == u'>') {
                k = int(found);
                break;
            }
            k = int(found) + 1;
        }
        (this->*content)(k);
        // With an end tag at k, whatever was open is dropped and text() reads "</script" as a
        // closing tag. Without one k is n, and the state is kept for the next line.
        if (k < n) {
            st = State(); // the end tag is read as HTML
            i = k;
        }
    }

    // --- Script -------------------------------------------------------------------------

    void js(int to)
    {
        while (i < to) {
            switch (st.js) {
            case Js::BlockComment:
                blockComment(i, i, to, Token::Comment);
                break;
            case Js::Template:
                templateText(i, to);
                break;
            case Js::StringDouble:
                jsString(i, i, to, u'"');
                break;
            case Js::StringSingle:
                jsString(i, i, to, u'\'');
                break;
            case Js::Normal:
                jsToken(to);
                break;
            }
        }
    }

    void blockComment(int from, int searchFrom, int to, Token token)
    {
        const int k = find(u"*/", searchFrom, to);
        const int end = k < 0 ? to : k + 2;
        mark(from, end, token);
        i = end;
        if (st.mode == Mode::Style)
            st.cssComment = k < 0;
        else
            st.js = k < 0 ? Js::BlockComment : Js::Normal;
    }

    void templateText(int from, int to)
    {
        int j = from;
        while (j < to) {
            if (s[j] == u'\\') {
                // Skips the escaped character, so an escaped backtick does not close the template.
                // After a backslash at the very end j lies past "to", which is why the mark below
                // uses "to" and not j.
                j += 2;
            } else if (s[j] == u'`') {
                mark(from, j + 1, Token::JsString);
                i = j + 1;
                st.js = Js::Normal;
                st.afterExpression = true;
                return;
            } else if (s[j] == u'$' && at(j + 1) == u'{') {
                mark(from, j + 2, Token::JsString);
                i = j + 2;
                st.js = Js::Normal;
                st.inTemplateExpression = true;
                st.templateBraces = 0;
                st.afterExpression = false;
                return;
            } else {
                ++j;
            }
        }
        mark(from, to, Token::JsString);
        i = to;
    }

    void jsString(int from, int searchFrom, int to, QChar quote)
    {
        int j = searchFrom;
        while (j < to) {
            if (s[j] == u'\\') {
                // Compared with n and not with "to": a backslash right before an end tag is not at
                // the line's end, and the string is then closed off below.
                if (j + 1 >= n) { // a backslash at the line's end continues the string
                    mark(from, n, Token::JsString);
                    i = n;
                    st.js = quote == u'"' ? Js::StringDouble : Js::StringSingle;
                    return;
                }
                j += 2;
            } else if (s[j] == quote) {
                mark(from, j + 1, Token::JsString);
                i = j + 1;
                st.js = Js::Normal;
                st.afterExpression = true;
                return;
            } else {
                ++j;
            }
        }
        mark(from, to, Token::JsString);
        i = to;
        st.js = Js::Normal; // unterminated: it ends with the line (or the script)
        st.afterExpression = true;
    }

    bool onlySpaceBefore(int k) const
    {
        for (int j = 0; j < k; ++j)
            if (!isSpace(s[j]))
                return false;
        return true;
    }

    void jsToken(int to)
    {
        const QChar c = s[i];
        const QChar next = i + 1 < to ? s[i + 1] : QChar();
        if (isSpace(c)) {
            ++i;
        } else if (c == u'/' && next == u'/') {
            mark(i, to, Token::Comment);
            i = to;
        } else if (c == u'/' && next == u'*') {
            blockComment(i, i + 2, to, Token::Comment);
        } else if (c == u'/') {
            // In "a / b / c" the name a has set afterExpression, so "/ b /" is not coloured as a
            // regex. Elsewhere a regex is tried, and if none ends in this text the '/' counts as
            // an operator.
            const int end = st.afterExpression ? -1 : regexEnd(to);
            if (end > 0) {
                mark(i, end, Token::JsRegex);
                i = end;
                st.afterExpression = true;
            } else {
                ++i;
                st.afterExpression = false;
            }
        } else if (c == u'<' && startsWith(i, u"<!--")) {
            mark(i, to, Token::Comment); // old pages hide scripts in HTML comments
            i = to;
        } else if (c == u'-' && startsWith(i, u"-->") && onlySpaceBefore(i)) {
            // At the start of a line "-->" comments out the rest; after other text, as in "while
            // (n-->0)", it is operators.
            mark(i, to, Token::Comment);
            i = to;
        } else if (c == u'"' || c == u'\'') {
            jsString(i, i + 1, to, c);
        } else if (c == u'`') {
            mark(i, i + 1, Token::JsString);
            ++i;
            st.js = Js::Template;
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            int j = i;
            if (c == u'0' && QStringView(u"xXbBoO").contains(next)) {
                j += 2;
                while (j < to && (s[j].isLetterOrNumber() || s[j] == u'_'))
                    ++j;
            } else {
                while (j < to && (isDigit(s[j]) || s[j] == u'_' || s[j] == u'.'))
                    ++j;
                // The sign has to be taken here: in "2.5e-3" the loop below does not accept '-',
                // and the number would break in two. That loop then takes the exponent's digits,
                // or a suffix such as the n of 10n.
                if (j < to && (s[j] == u'e' || s[j] == u'E')) {
                    ++j;
                    if (j < to && (s[j] == u'+' || s[j] == u'-'))
                        ++j;
                }
                while (j < to && (isIdentifierChar(s[j])))
                    ++j;
            }
            mark(i, j, Token::JsNumber);
            i = j;
            st.afterExpression = true;
        } else if (isIdentifierStart(c)) {
            int j = i + 1;
            while (j < to && isIdentifierChar(s[j]))
                ++j;
            const std::u16string_view word(s.utf16() + i, std::size_t(j - i));
            const bool keyword = isKeyword(word);
            if (keyword)
                mark(i, j, Token::JsKeyword);
            // After "return" a '/' may start a regex; after "this" or a plain name it divides.
            st.afterExpression = !keyword
                || std::find(ValueKeywords.begin(), ValueKeywords.end(), word)
                    != ValueKeywords.end();
            // A property named like a keyword (x.default) is no keyword; colour stays cheap.
            i = j;
        } else if (c == u'}' && st.inTemplateExpression && st.templateBraces == 0) {
            // In "${ {a:1}.a }" the inner braces take templateBraces to 1 and back to 0, so the
            // last '}' is the one that gets here and returns to the template's text.
            mark(i, i + 1, Token::JsString);
            ++i;
            st.inTemplateExpression = false;
            st.js = Js::Template;
        } else {
            if (c == u'{' && st.inTemplateExpression)
                ++st.templateBraces;
            else if (c == u'}' && st.inTemplateExpression)
                --st.templateBraces;
            if ((c == u'+' || c == u'-') && next == c) {
                i += 2;
                st.afterExpression = true; // x++ / y: a division, never a regex
                return;
            }
            // After ) ] } a '/' may divide or start a regex; left uncoloured either way.
            st.afterExpression = c == u')' || c == u']' || c == u'}';
            ++i;
        }
    }

    // The end of a regex literal starting at i, or -1 when the line holds none.
    int regexEnd(int to) const
    {
        int j = i + 1;
        if (j >= to || s[j] == u'/' || s[j] == u'*')
            return -1;
        bool inClass = false;
        while (j < to) {
            const QChar c = s[j];
            if (c == u'\\') {
                j += 2;
                continue;
            }
            // Inside [ ] a '/' needs no backslash. With "/[/]/g" at 0, the '/' at 2 is passed
            // over, the one at 4 ends the body, and with the flag the result is 6.
            if (c == u'[')
                inClass = true;
            else if (c == u']')
                inClass = false;
            else if (c == u'/' && !inClass)
                break;
            ++j;
        }
        if (j >= to)
            return -1;
        ++j;
        while (j < to && isAsciiLetter(s[j]))
            ++j;
        return j;
    }

    // --- Style --------------------------------------------------------------------------

    int trimmedEnd(int from, int to) const
    {
        while (to > from && isSpace(s[to - 1]))
            --to;
        return to;
    }

    // Leaves a block and decides what is read next: selectors at depth 0, or at depth 1 inside a
    // nesting at-rule, otherwise declarations. In "@media print { a { color: red } }" the first
    // '}' goes from depth 2 to 1 with nested set, so another rule may follow; the second goes to 0
    // and clears nested. A stray '}' leaves the depth at 0.
    void closeBrace()
    {
        st.braceDepth = std::max(0, st.braceDepth - 1);
        if (st.braceDepth == 0)
            st.nested = false;
        st.css = st.braceDepth == 0 || (st.nested && st.braceDepth == 1) ? Css::Selector
                                                                         : Css::Property;
        ++i;
    }

    void openBrace()
    {
        ++st.braceDepth;
        ++i;
    }

    // Where the CSS text starting at k stops for one of `stops`, skipping strings and
    // stopping before a comment.
    int cssStop(int k, int to, QStringView stops) const
    {
        while (k < to) {
            const QChar c = s[k];
            if (stops.contains(c))
                return k;
            if (c == u'/' && at(k + 1) == u'*')
                return k;
            if (c == u'"' || c == u'\'') {
                // A stop character inside quotes does not count, as in "content: ';'". A quote
                // without its partner takes the rest of the text, but is not carried to the next
                // line.
                const qsizetype q = s.first(to).indexOf(c, k + 1);
                k = q < 0 ? to : int(q) + 1;
                continue;
            }
            ++k;
        }
        return to;
    }

    // Comments and spaces are handled before the switch and leave st.css alone. When cssStop()
    // halts at a comment inside a selector or value, the next round marks the comment and the one
    // after goes on in the same state.
    void css(int to)
    {
        while (i < to) {
            if (st.cssComment) {
                blockComment(i, i, to, Token::Comment);
                continue;
            }
            if (isSpace(s[i])) {
                ++i;
                continue;
            }
            if (s[i] == u'/' && at(i + 1) == u'*') {
                blockComment(i, i + 2, to, Token::Comment);
                continue;
            }
            // The marker alone is coloured, because CSS ignores it and reads the rules after it;
            // in a script the rest of the line goes with it.
            if (startsWith(i, u"<!--") || startsWith(i, u"-->")) {
                const int length = s[i] == u'<' ? 4 : 3;
                mark(i, std::min(to, i + length), Token::Comment);
                i = std::min(to, i + length);
                continue;
            }
            switch (st.css) {
            case Css::Selector:
                if (s[i] == u'}') {
                    closeBrace();
                } else if (s[i] == u'@') {
                    int j = i + 1;
                    while (j < to && isCssIdentChar(s[j]))
                        ++j;
                    const QStringView name = s.sliced(i + 1, j - i - 1);
                    // Found from the name but needed at the '{', which may stand on a later line,
                    // so it is part of the state. "@media" opens a block of rules, "@font-face"
                    // one of declarations.
                    st.atNests = false;
                    for (QStringView nesting : { u"media", u"supports", u"document",
                             u"-moz-document", u"container", u"layer" })
                        st.atNests = st.atNests || name.compare(nesting, Qt::CaseInsensitive) == 0;
                    mark(i, j, Token::CssAtRule);
                    i = j;
                    st.css = Css::AtPrelude;
                } else {
                    const int j = cssStop(i, to, u"{}");
                    mark(i, trimmedEnd(i, j), Token::CssSelector);
                    i = j;
                    if (i < to && s[i] == u'{') {
                        openBrace();
                        st.css = Css::Property;
                    }
                }
                break;
            case Css::AtPrelude: {
                const int j = cssStop(i, to, u"{;");
                mark(i, trimmedEnd(i, j), Token::CssValue);
                i = j;
                if (i < to && s[i] == u';') {
                    ++i;
                    st.css = Css::Selector;
                } else if (i < to && s[i] == u'{') {
                    openBrace();
                    // nested stays set when "@font-face" stands inside "@media", so that
                    // closeBrace() goes back to selectors after it. atNests has done its work once
                    // the block is open.
                    st.nested = st.nested || st.atNests;
                    st.css = st.atNests ? Css::Selector : Css::Property;
                    st.atNests = false;
                }
                break;
            }
            case Css::Property:
                if (s[i] == u'}') {
                    closeBrace();
                } else if (s[i] == u':') {
                    ++i;
                    st.css = Css::Value;
                } else if (isCssIdentChar(s[i]) || s[i] == u'*') {
                    int j = i + 1;
                    while (j < to && isCssIdentChar(s[j]))
                        ++j;
                    mark(i, j, Token::CssProperty);
                    i = j;
                } else {
                    ++i;
                }
                break;
            case Css::Value: {
                const int j = cssStop(i, to, u";}");
                mark(i, trimmedEnd(i, j), Token::CssValue);
                i = j;
                if (i < to && s[i] == u';') {
                    ++i;
                    st.css = Css::Property;
                } else if (i < to && s[i] == u'}') {
                    // The last declaration of a block may lack its ';'. The '}' stays unread so
                    // that the depth is lowered in closeBrace() and nowhere else.
                    st.css = Css::Property; // closed on the next round
                }
                break;
            }
            }
        }
    }
};

} // namespace

LineState tokenizeLine(QStringView line, LineState state, std::vector<Span> &spans)
{
    return Lexer(line, State::unpack(state), spans).run();
}

} // namespace vantelle::syntax
