#include "codebox.h"

#include <QMimeData>
#include <QTextDocumentFragment>

#include "codehighlighter.h"

namespace vantelle::ui {

CodeBox::CodeBox(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new CodeHighlighter(document(), this))
{
}

QMimeData *CodeBox::createMimeDataFromSelection() const
{
    // The same plain text the default gives (line separators as '\n'), without the
    // HTML, markdown and ODF flavours.
    auto *data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

} // namespace vantelle::ui
