#pragma once

#include <QObject>
#include <QTextCharFormat>

#include <array>
#include <vector>

#include "syntax/htmltokenizer.h"

class QTextBlock;
class QTextDocument;
class QTimer;

namespace vantelle::ui {

// Colours a document too long for the highlighter, which would colour all of it at
// once: only the blocks about to be drawn, from the tokenizer's state at the start of
// every block above them. An edit forgets the states and colours from its block down;
// they are worked out again as blocks come into sight, in idle time where that would
// take long.
class LongTextColouring final : public QObject
{
    Q_OBJECT

public:
    // Blocks a paint may tokenize to reach the state it needs.
    static constexpr int MaxBlocksAtOnce = 512;

    LongTextColouring(QTextDocument *document, QObject *parent);

    // Switching off takes the colours it gave away again.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // Colours `block` unless it is already; false when its state is not known yet.
    bool colour(const QTextBlock &block);

Q_SIGNALS:
    // Idle time has worked out states a paint was waiting for.
    void statesReady();

private:
    void contentsChanged(int position, int removed, int added);
    bool stateAt(int block, syntax::LineState &state);
    void extendStates(int blocks);
    void fillStates();
    void forget(int fromBlock);

    QTextDocument *m_document;
    // m_states[n]: the state at the start of block n; known for the blocks listed.
    std::vector<syntax::LineState> m_states { syntax::DocumentStart };
    std::vector<bool> m_coloured;
    std::vector<syntax::Span> m_spans;
    std::array<QTextCharFormat, syntax::TokenCount> m_formats;
    QTimer *m_fill;
    int m_waitingFor = -1;
    bool m_active = false;
};

} // namespace vantelle::ui
