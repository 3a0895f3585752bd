#pragma once

#include <QPlainTextEdit>

namespace vantelle::ui {

class CodeHighlighter;

// The code box: plain text editing with syntax colouring. What it copies, cuts or drags
// out is plain text only, so that a rich editor pastes the code, not formatted text.
class CodeBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CodeBox(QWidget *parent = nullptr);

    CodeHighlighter *highlighter() const { return m_highlighter; }

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    CodeHighlighter *m_highlighter;
};

} // namespace vantelle::ui
