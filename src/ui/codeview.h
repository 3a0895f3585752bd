#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <array>
#include <memory>
#include <vector>

#include "syntax/htmltokenizer.h"

class QKeyEvent;
class QPlainTextEdit;
class QTimer;

namespace vantelle::ui {

// A read-only view of a long code text: an index of line starts, only the visible lines
// laid out and drawn, wrapped and scrolled line by line as the code box does, coloured
// from the tokenizer with its state kept every StateInterval lines. Selection, Select all
// and Copy work as in the editor; anything that would change the text is passed on with
// editRequested(), so that the owner can hand over to the editable document.
class CodeView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int StateInterval = 64;
    // Lines a paint may tokenize to reach the state it needs; beyond that the lines are
    // drawn plain until the states, worked out in idle time, reach them.
    static constexpr int MaxLinesAtOnce = 16384;

    explicit CodeView(QWidget *parent = nullptr);

    // The text as decoded; line ends CR LF, LF or lone CR.
    void setText(const QString &text);
    // The text with every line end as '\n', as the editor's toPlainText() gives it.
    QString toPlainText() const;
    // The same, as stored: no-break spaces and separators not yet made plain.
    const QString &text() const { return m_plain; }
    qsizetype lineCount() const { return qsizetype(m_starts.size()); }

    void setColouring(bool on);
    bool isColouring() const { return m_colouring; }

    // Selection in positions of toPlainText().
    void setSelection(qsizetype anchor, qsizetype position);
    qsizetype anchor() const { return m_anchor; }
    qsizetype position() const { return m_position; }
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // The keys the view answers itself: Select all, Copy, Page Up and Page Down. False for
    // any other key, which would move the caret or edit.
    bool readKey(QKeyEvent *event);

    int firstVisibleLine() const;
    // The coloured spans of one line, as drawn; none while its state is not known yet.
    QList<QTextLayout::FormatRange> lineFormats(qsizetype line);
    // The position under a point of the viewport, or -1 below the last line shown.
    qsizetype positionAt(const QPoint &point);

    // Fills `editor` with `editorText` (this text, its lines grouped into blocks as the
    // owner does, same positions) and gives it this view's selection, caret and top line.
    void handOver(QPlainTextEdit &editor, const QString &editorText) const;

Q_SIGNALS:
    // A key or command that edits the text reached the view; `position` is where the
    // caret is.
    void editRequested(qsizetype position);
    // A double click, which selects a word in the editor: `point` is in the viewport.
    void doubleClicked(const QPoint &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A line as a paint drew it: its layout, with the spans it was coloured with.
    struct KeptLine
    {
        std::unique_ptr<QTextLayout> layout;
        std::vector<syntax::Span> spans;
    };

    // Plain-text positions: line `n` starts at m_starts[n] in m_plain.
    qsizetype lineStart(qsizetype line) const { return m_starts[std::size_t(line)]; }
    qsizetype lineLength(qsizetype line) const;
    qsizetype lineOf(qsizetype position) const;
    // False where getting the state would take more than MaxLinesAtOnce lines.
    bool stateBefore(qsizetype line, syntax::LineState &state);
    void extendStates(std::size_t checkpoints);
    void fillStates();
    void layoutLine(QTextLayout &layout, qsizetype line, bool coloured = true);
    void layoutLine(
        QTextLayout &layout, qsizetype line, const QList<QTextLayout::FormatRange> &formats);
    // The layout a paint draws `line` with, coloured with m_spans: the one the last paint
    // drew for the same text and spans, or one laid out anew, put in `drawn`.
    QTextLayout &paintLayout(qsizetype line, std::vector<KeptLine> &drawn);
    void keepLayouts(std::vector<KeptLine> &&drawn);
    void dropLayouts();
    // The spans of `line` from `state`, its state at the line's start, in m_spans; leaves in
    // `state` the state the next line starts with.
    void spansFrom(qsizetype line, syntax::LineState &state);
    QList<QTextLayout::FormatRange> formatsOfSpans() const;
    void updateScrollBar();
    int pageLines() const;
    qreal topOffset() const;
    void setMouseSelection() const;

    QString m_plain;
    std::vector<qsizetype> m_starts;
    // m_states[k]: the tokenizer's state at the start of line k * StateInterval.
    std::vector<syntax::LineState> m_states;
    std::array<QTextCharFormat, syntax::TokenCount> m_formats;
    std::vector<syntax::Span> m_spans;
    // The lines the last paint drew, in order, laid out at m_keptWidth, for lines drawn again
    // with the same text and colours: scrolled by a few lines, painted again for the caret,
    // focus or selection, or shown again.
    std::vector<KeptLine> m_kept;
    qreal m_keptWidth = -1;
    std::size_t m_keptNext = 0;
    // Layouts no longer drawn, taken for new lines: coloured ones keep their collection of
    // formats, each resolved to a font, from line to line.
    std::vector<std::unique_ptr<QTextLayout>> m_spareColoured;
    std::vector<std::unique_ptr<QTextLayout>> m_sparePlain;
    QTimer *m_fill;
    bool m_waiting = false;
    bool m_rangeExact = true;
    bool m_colouring = true;
    bool m_selecting = false;
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
};

} // namespace vantelle::ui
