#include "codehighlighter.h"

#include <QTextDocument>

namespace vantelle::ui {

using syntax::Token;

QColor tokenColour(Token token)
{
    switch (token) {
    case Token::Plain:
        return {};
    case Token::Tag:
        return QColor(0x1C, 0x39, 0xA8);
    case Token::AttributeName:
        return QColor(0x8A, 0x45, 0x00);
    case Token::AttributeValue:
        return QColor(0x0B, 0x6A, 0x18);
    case Token::Comment:
        return QColor(0x56, 0x60, 0x6C);
    case Token::Entity:
        return QColor(0x8B, 0x1C, 0x8B);
    case Token::CssSelector:
        return QColor(0x1C, 0x39, 0xA8);
    case Token::CssProperty:
        return QColor(0x8A, 0x45, 0x00);
    case Token::CssValue:
        return QColor(0x0B, 0x6A, 0x18);
    case Token::CssAtRule:
        return QColor(0x7B, 0x1F, 0xA2);
    case Token::JsKeyword:
        return QColor(0x00, 0x33, 0xB3);
    case Token::JsString:
        return QColor(0x0B, 0x6A, 0x18);
    case Token::JsNumber:
        return QColor(0x00, 0x62, 0x7A);
    case Token::JsRegex:
        return QColor(0x9C, 0x33, 0x00);
    }
    return {};
}

CodeHighlighter::CodeHighlighter(QTextDocument *document, QObject *parent)
    : QSyntaxHighlighter(parent)
    , m_watched(document)
{
    for (int t = 1; t < syntax::TokenCount; ++t)
        m_formats[std::size_t(t)].setForeground(tokenColour(Token(t)));
    // Connected before the highlighter's own handler, so that it runs first.
    connect(document, &QTextDocument::contentsChange, this, &CodeHighlighter::sizeChanged);
    follow();
}

bool CodeHighlighter::isColouring() const
{
    return m_enabled && m_watched->characterCount() <= MaxCharacters;
}

void CodeHighlighter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    follow();
}

// Attached while enabled and small enough. Detaching takes the colours away; attaching
// colours the whole text anew, right after the event under way.
void CodeHighlighter::follow()
{
    const bool colour = isColouring();
    if (colour && !document())
        setDocument(m_watched);
    else if (!colour && document())
        setDocument(nullptr);
}

void CodeHighlighter::sizeChanged()
{
    // Runs before the highlighter's own handler: a text grown too large is let go before
    // that handler would walk all of it.
    follow();
}

syntax::LineState tokenizeBlock(
    QStringView text, syntax::LineState state, std::vector<syntax::Span> &spans)
{
    // A long text keeps several lines in a block, separated by U+2028.
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(QChar::LineSeparator, start);
        if (end < 0)
            end = text.size();
        const std::size_t first = spans.size();
        state = syntax::tokenizeLine(text.sliced(start, end - start), state, spans);
        for (std::size_t k = first; k < spans.size(); ++k)
            spans[k].start += int(start);
        if (end == text.size())
            return state;
        start = end + 1;
    }
}

void CodeHighlighter::highlightBlock(const QString &text)
{
    int state = previousBlockState();
    if (state < 0)
        state = syntax::DocumentStart;
    m_spans.clear();
    state = tokenizeBlock(text, state, m_spans);
    for (const syntax::Span &span : m_spans)
        setFormat(span.start, span.length, m_formats[std::size_t(span.token)]);
    setCurrentBlockState(state);
}

} // namespace vantelle::ui
