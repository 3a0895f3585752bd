#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>
#include <vector>

#include "syntax/htmltokenizer.h"

namespace vantelle::ui {

// The colour of each token kind; Plain has none (the code box's own text colour). Chosen
// for at least 4.5:1 contrast on the code box's pale blue.
QColor tokenColour(syntax::Token token);

// Tokenizes one block of the code box, whose lines may be joined by U+2028; returns the
// state at its end. Span starts are positions in the block.
syntax::LineState tokenizeBlock(
    QStringView text, syntax::LineState state, std::vector<syntax::Span> &spans);

// Colours HTML, embedded CSS and script in a document, block by block, the tokenizer's
// state carried from each block to the next. A document longer than MaxCharacters is
// left uncoloured: colouring it whole would hold the window far too long.
class CodeHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    static constexpr int MaxCharacters = 128 * 1024;

    // Watches `document`; colours it while enabled.
    CodeHighlighter(QTextDocument *document, QObject *parent);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Enabled and the document small enough.
    bool isColouring() const;

protected:
    void highlightBlock(const QString &text) override;

private:
    void sizeChanged();
    void follow();

    QTextDocument *m_watched;
    bool m_enabled = true;
    std::vector<syntax::Span> m_spans;
    std::array<QTextCharFormat, syntax::TokenCount> m_formats;
};

} // namespace vantelle::ui
