/*
 * Colours the blocks of a long document one at a time, as callers ask for them. colour() needs the
 * tokenizer state at the block's start, which depends on the text above; stateAt() works it out at
 * once when it is near the known states, otherwise a zero-interval timer extends them in steps and
 * statesReady() tells the caller to ask again. An edit cuts the known states and colour flags back
 * to the changed block.
 */
#include "longcolouring.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include "codehighlighter.h"

namespace vantelle::ui {

LongTextColouring::LongTextColouring(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_fill(new QTimer(this))
{
    for (int t = 1; t < syntax::TokenCount; ++t)
        m_formats[std::size_t(t)].setForeground(tokenColour(syntax::Token(t)));
    m_fill->setInterval(0);
    connect(m_fill, &QTimer::timeout, this, &LongTextColouring::fillStates);
    connect(document, &QTextDocument::contentsChange, this, &LongTextColouring::contentsChanged);
}

void LongTextColouring::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        // Also the blocks whose colours an edit made stale.
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
            if (!block.layout()->formats().isEmpty()) {
                block.layout()->clearFormats();
                m_document->markContentsDirty(block.position(), block.length());
            }
        }
        m_fill->stop();
    }
    forget(0);
}

// With 20 known states and fromBlock 5, min(20, 6) keeps entries 0 to 5, as entry 5 depends only
// on blocks 0 to 4. Clearing m_waitingFor makes a running timer stop at its next tick without a
// signal.
void LongTextColouring::forget(int fromBlock)
{
    m_states.resize(std::min(m_states.size(), std::size_t(fromBlock) + 1));
    m_coloured.resize(std::size_t(m_document->blockCount()), false);
    std::fill(m_coloured.begin() + std::min<qsizetype>(fromBlock, qsizetype(m_coloured.size())),
        m_coloured.end(), false);
    m_waitingFor = -1;
}

void LongTextColouring::contentsChanged(int position, int, int)
{
    // The state at the start of the changed block still holds; nothing below it does.
    forget(m_document->findBlock(position).blockNumber());
}

void LongTextColouring::extendStates(int blocks)
{
    const auto target = std::min(std::size_t(blocks), std::size_t(m_document->blockCount()));
    if (m_states.size() >= target)
        return;
    // The last entry is the state at the start of block size - 1, so tokenizing that block yields
    // the next entry; the spans are not used here.
    QTextBlock block = m_document->findBlockByNumber(int(m_states.size() - 1));
    syntax::LineState state = m_states.back();
    while (m_states.size() < target && block.isValid()) {
        m_spans.clear();
        state = tokenizeBlock(block.text(), state, m_spans);
        m_states.push_back(state);
        block = block.next();
    }
}

bool LongTextColouring::stateAt(int block, syntax::LineState &state)
{
    // With one known state, block 512 is still worked out here, by tokenizing 512 blocks; block
    // 513 is left to the timer.
    if (block >= int(m_states.size()) + MaxBlocksAtOnce) {
        m_waitingFor = block;
        m_fill->start();
        return false;
    }
    extendStates(block + 1);
    state = m_states[std::size_t(block)];
    return true;
}

void LongTextColouring::fillStates()
{
    // About a millisecond at a time, so that the window stays responsive.
    extendStates(int(m_states.size()) + 64);
    if (m_waitingFor < 0 || m_states.size() > std::size_t(m_waitingFor)) {
        m_fill->stop();
        if (m_waitingFor >= 0) {
            // Reset before the signal: a slot that calls colour() may set a new waiting block,
            // which a later reset would lose.
            m_waitingFor = -1;
            Q_EMIT statesReady();
        }
    }
}

// True also for an inactive object or an invalid block, as there is nothing to wait for.
bool LongTextColouring::colour(const QTextBlock &block)
{
    const int n = block.blockNumber();
    if (!m_active || n < 0)
        return true;
    if (m_coloured.size() != std::size_t(m_document->blockCount()))
        m_coloured.resize(std::size_t(m_document->blockCount()), false);
    if (m_coloured[std::size_t(n)])
        return true;
    syntax::LineState state = syntax::DocumentStart;
    if (!stateAt(n, state))
        return false;
    m_spans.clear();
    tokenizeBlock(block.text(), state, m_spans);
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(qsizetype(m_spans.size()));
    for (const syntax::Span &span : m_spans)
        formats.append({ span.start, span.length, m_formats[std::size_t(span.token)] });
    block.layout()->setFormats(formats);
    // Laid out again with the colours; no change of the text is reported.
    m_document->markContentsDirty(block.position(), block.length());
    m_coloured[std::size_t(n)] = true;
    return true;
}

} // namespace vantelle::ui
