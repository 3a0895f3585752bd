#pragma once

#include <QPlainTextEdit>

namespace vantelle::ui {

class CodeHighlighter;
class CodeView;
class LongTextColouring;

// The code box: plain text editing with syntax colouring. What it copies, cuts or drags
// out is plain text only, so that a rich editor pastes the code, not formatted text.
//
// A long text is shown at first by a read-only view laid over the editor, which lays out
// only the lines in sight; the first edit hands the text, caret and scroll position over
// to the editor. The text functions below hide the editor's own so that callers need not
// know which of the two holds the text: while the view shows it, document() is empty.
class CodeBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Texts from this size on go to the view. QTextDocument spends about 5 us on every
    // block it creates, so such a text would take several times as long to show as to
    // read and decode.
    static constexpr qsizetype LongText = 64 * 1024; // characters

    explicit CodeBox(QWidget *parent = nullptr);

    void setPlainText(const QString &text);
    QString toPlainText() const;
    void selectAll();
    void copy();
    void cut();
    void paste();

    void setColouring(bool on);
    CodeHighlighter *highlighter() const { return m_highlighter; }
    // The view, while it holds the text; null once the editor does.
    CodeView *readOnlyView() const;
    // Hands a text shown by the view over to the editor; nothing when the editor has it.
    void makeEditable();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followColouring();

    CodeHighlighter *m_highlighter;
    // Takes over where the highlighter lets a text go for its length.
    LongTextColouring *m_longColours;
    CodeView *m_view;
    bool m_viewing = false;
};

} // namespace vantelle::ui
