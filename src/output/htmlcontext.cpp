/*
 * Walks page code once from left to right and records where the form of a character reference has
 * to change. run() looks for '<' and hands comments, start tags, end tags and declarations to
 * helpers, which move the shared position m_pos forward past what they read. startTag() jumps over
 * the content of elements whose text is not markup and calls mark() for script and style content,
 * so the spans come out in ascending order. Input that breaks off early simply runs to the end of
 * the text.
 */
#include "htmlcontext.h"

#include <QString>

namespace vantelle::output {

namespace {

using big5::Reference;

bool isSpace(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

class Scanner
{
public:
    explicit Scanner(QStringView code)
        : m_code(code)
    {
    }

    QList<ReferenceSpan> run()
    {
        // mark() reads the last span without checking, so the list must never be empty there.
        m_spans = { ReferenceSpan { 0, Reference::Html } };
        while (m_pos < m_code.size()) {
            if (m_code[m_pos] != u'<') {
                ++m_pos;
                continue;
            }
            if (at(m_pos, u"<!--")) {
                skipComment();
            } else if (isAsciiLetter(charAt(m_pos + 1))) {
                startTag();
            } else if (charAt(m_pos + 1) == u'/' && isAsciiLetter(charAt(m_pos + 2))) {
                // An end tag's attributes are read too, so that a '>' inside a quoted value does
                // not end it early.
                m_pos += 2;
                tagName();
                attributes();
            } else if (charAt(m_pos + 1) == u'!' || charAt(m_pos + 1) == u'/'
                || charAt(m_pos + 1) == u'?') {
                // A doctype, "</" before a non-letter and "<?" run to the first '>', quotes or
                // not.
                skipPast(u">");
            } else {
                ++m_pos;
            }
        }
        return m_spans;
    }

private:
    struct Attribute
    {
        QString name;
        QString value;
        bool hasValue = false;
    };

    // Past the end this gives a null character, which matches no delimiter, so look-ahead needs no
    // bounds check. The index must not be negative.
    QChar charAt(qsizetype i) const { return i < m_code.size() ? m_code[i] : QChar(); }

    bool at(qsizetype i, QStringView s) const
    {
        return m_code.sliced(qMin(i, m_code.size())).startsWith(s, Qt::CaseInsensitive);
    }

    void skipPast(QStringView s)
    {
        const qsizetype found = m_code.indexOf(s, m_pos + 1, Qt::CaseInsensitive);
        m_pos = found < 0 ? m_code.size() : found + s.size();
    }

    // "<!--" to "-->"; "<!-->" and "<!--->" are closed at once.
    void skipComment()
    {
        const qsizetype found = m_code.indexOf(u"-->", m_pos + 2);
        m_pos = found < 0 ? m_code.size() : found + 3;
    }

    // Starts a new span unless the last one already has this reference. A last span with the same
    // start would be empty, so it is dropped, and the new one is added only if it differs from the
    // span now last. Calls must come with ascending starts.
    void mark(qsizetype start, Reference reference)
    {
        ReferenceSpan &last = m_spans.last();
        if (last.reference == reference)
            return;
        if (last.start == start) {
            m_spans.removeLast();
            if (m_spans.isEmpty() || m_spans.last().reference != reference)
                m_spans.append({ start, reference });
            return;
        }
        m_spans.append({ start, reference });
    }

    QString tagName()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_code.size() && !isSpace(m_code[m_pos]) && m_code[m_pos] != u'/'
            && m_code[m_pos] != u'>')
            ++m_pos;
        return m_code.sliced(start, m_pos - start).toString().toLower();
    }

    // The attributes up to and past the tag's '>'.
    QList<Attribute> attributes()
    {
        QList<Attribute> list;
        const qsizetype n = m_code.size();
        for (;;) {
            while (m_pos < n && (isSpace(m_code[m_pos]) || m_code[m_pos] == u'/'))
                ++m_pos;
            if (m_pos >= n)
                return list;
            if (m_code[m_pos] == u'>') {
                ++m_pos;
                return list;
            }
            Attribute attribute;
            // The first character is taken unchecked, so each pass moves on.
            const qsizetype nameStart = m_pos++; // a leading '=' belongs to the name
            while (m_pos < n && !isSpace(m_code[m_pos]) && m_code[m_pos] != u'/'
                && m_code[m_pos] != u'>' && m_code[m_pos] != u'=')
                ++m_pos;
            attribute.name = m_code.sliced(nameStart, m_pos - nameStart).toString().toLower();
            while (m_pos < n && isSpace(m_code[m_pos]))
                ++m_pos;
            if (m_pos < n && m_code[m_pos] == u'=') {
                ++m_pos;
                while (m_pos < n && isSpace(m_code[m_pos]))
                    ++m_pos;
                attribute.hasValue = true;
                const QChar quote = charAt(m_pos);
                qsizetype valueStart = m_pos;
                if (quote == u'"' || quote == u'\'') {
                    valueStart = ++m_pos;
                    const qsizetype close = m_code.indexOf(quote, m_pos);
                    // An unclosed quote swallows the rest of the code, '>' included, so no tag
                    // after it is seen.
                    m_pos = close < 0 ? n : close;
                    attribute.value = m_code.sliced(valueStart, m_pos - valueStart).toString();
                    if (m_pos < n)
                        ++m_pos;
                } else {
                    while (m_pos < n && !isSpace(m_code[m_pos]) && m_code[m_pos] != u'>')
                        ++m_pos;
                    attribute.value = m_code.sliced(valueStart, m_pos - valueStart).toString();
                }
            }
            list.append(attribute);
        }
    }

    // Decides from the first type attribute, or without one from the first language attribute. No
    // attribute or an empty type counts as script; language="JavaScript" becomes text/javascript
    // and matches, while language="VBScript" becomes text/vbscript and does not.
    static bool holdsScript(const QList<Attribute> &attributes)
    {
        const Attribute *type = nullptr;
        const Attribute *language = nullptr;
        for (const Attribute &attribute : attributes) {
            if (attribute.name == u"type" && !type)
                type = &attribute;
            else if (attribute.name == u"language" && !language)
                language = &attribute;
        }
        QString kind;
        if (type)
            kind = type->value.trimmed().toLower();
        else if (language && !language->value.isEmpty())
            kind = QStringLiteral("text/") + language->value.trimmed().toLower();
        // Parameters are cut off: "text/javascript; charset=big5" is compared as
        // "text/javascript".
        kind = kind.section(u';', 0, 0).trimmed();
        static const QStringView scriptTypes[] = { u"", u"module", u"text/javascript",
            u"application/javascript", u"application/ecmascript", u"application/x-ecmascript",
            u"application/x-javascript", u"text/ecmascript", u"text/javascript1.0",
            u"text/javascript1.1", u"text/javascript1.2", u"text/javascript1.3",
            u"text/javascript1.4", u"text/javascript1.5", u"text/jscript", u"text/livescript",
            u"text/x-ecmascript", u"text/x-javascript" };
        for (QStringView scriptType : scriptTypes) {
            if (kind == scriptType)
                return true;
        }
        return false;
    }

    // "</name" followed by white space, '/' or '>'.
    bool endTagAt(qsizetype i, QStringView name) const
    {
        // The character after the name is checked so that "</scripts>" does not end a script; a
        // name cut off by the end of the code does not count either.
        if (charAt(i) != u'<' || charAt(i + 1) != u'/' || !at(i + 2, name))
            return false;
        const QChar after = charAt(i + 2 + name.size());
        return isSpace(after) || after == u'/' || after == u'>';
    }

    bool scriptStartAt(qsizetype i) const
    {
        if (!at(i, u"<script"))
            return false;
        const QChar after = charAt(i + 7);
        return isSpace(after) || after == u'/' || after == u'>';
    }

    // Where a script element's content ends: its end tag, unless the end tag stands in a
    // "<!-- <script> ... -->" run, where the tokenizer does not end the element.
    qsizetype scriptEnd(qsizetype i) const
    {
        // In "<!-- <script> a </script> b --> </script>" the first end tag only leads from
        // DoubleEscaped back to Escaped, the "-->" returns to Data, and the last end tag is the
        // one whose index is returned.
        enum { Data, Escaped, DoubleEscaped } state = Data;
        const qsizetype n = m_code.size();
        while (i < n) {
            switch (state) {
            case Data:
                if (endTagAt(i, u"script"))
                    return i;
                if (at(i, u"<!--")) {
                    state = Escaped;
                    i += 2; // its dashes may also close it: "<!-->"
                    continue;
                }
                break;
            case Escaped:
                if (at(i, u"-->")) {
                    state = Data;
                    i += 3;
                    continue;
                }
                // A comment alone does not hide the end tag; only a script start inside it does.
                if (endTagAt(i, u"script"))
                    return i;
                if (scriptStartAt(i)) {
                    state = DoubleEscaped;
                    i += 7;
                    continue;
                }
                break;
            case DoubleEscaped:
                if (at(i, u"-->")) {
                    state = Data;
                    i += 3;
                    continue;
                }
                if (endTagAt(i, u"script")) {
                    state = Escaped;
                    i += 8;
                    continue;
                }
                break;
            }
            ++i;
        }
        return n;
    }

    qsizetype rawTextEnd(qsizetype i, QStringView name) const
    {
        for (; i < m_code.size(); ++i) {
            if (endTagAt(i, name))
                return i;
        }
        return m_code.size();
    }

    // Expects m_pos on the '<'. After skipped content it leaves m_pos on the end tag, which run()
    // then reads like any other.
    void startTag()
    {
        ++m_pos;
        const QString name = tagName();
        const QList<Attribute> list = attributes();
        const qsizetype content = m_pos;
        if (name == u"script") {
            m_pos = scriptEnd(content);
            // Content of another type, such as a text/template block, is skipped all the same but
            // keeps the Html reference. Empty content adds no span.
            if (holdsScript(list) && m_pos > content) {
                mark(content, Reference::Script);
                // When the end tag is absent this span starts at the end of the code and covers
                // nothing.
                mark(m_pos, Reference::Html);
            }
        } else if (name == u"style") {
            m_pos = rawTextEnd(content, name);
            if (m_pos > content) {
                mark(content, Reference::Css);
                mark(m_pos, Reference::Html);
            }
        } else if (name == u"textarea" || name == u"title" || name == u"xmp" || name == u"iframe"
            || name == u"noembed" || name == u"noframes" || name == u"noscript") {
            // Skipped so that a "<script>" shown inside a textarea or title opens no script span.
            m_pos = rawTextEnd(content, name);
        } else if (name == u"plaintext") {
            m_pos = m_code.size();
        }
    }

    QStringView m_code;
    qsizetype m_pos = 0;
    QList<ReferenceSpan> m_spans;
};

} // namespace

QList<ReferenceSpan> referenceSpans(QStringView code)
{
    return Scanner(code).run();
}

} // namespace vantelle::output
