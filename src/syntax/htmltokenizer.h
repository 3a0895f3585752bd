#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

namespace vantelle::syntax {

enum class Token : std::uint8_t {
    Plain, // not coloured: shown in the code box's own text colour
    Tag, // <name, </name, >, />, <!DOCTYPE ...>
    AttributeName,
    AttributeValue,
    Comment, // HTML, CSS and script comments
    Entity, // &amp; &#38; &#x26;
    CssSelector,
    CssProperty,
    CssValue,
    CssAtRule,
    JsKeyword,
    JsString, // strings and template literals
    JsNumber,
    JsRegex,
};
inline constexpr int TokenCount = int(Token::JsRegex) + 1;

struct Span
{
    int start = 0;
    int length = 0;
    Token token = Token::Plain;
};

// What the tokenizer carries from the end of one line to the start of the next. 0 is the
// start of a document (HTML text). A line is tokenized from the state the previous line
// ended in, so a view can colour any line once it knows the state above it.
using LineState = int;
inline constexpr LineState DocumentStart = 0;

// Appends the coloured spans of one line (no line break inside it), in order, without
// overlaps; Plain stretches are left out. Returns the state at the line's end.
LineState tokenizeLine(QStringView line, LineState state, std::vector<Span> &spans);

} // namespace vantelle::syntax
