#include "codebox.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "codehighlighter.h"
#include "codeview.h"
#include "longcolouring.h"

namespace vantelle::ui {

namespace {

// A long text goes into the editor with up to LinesPerBlock lines in a block, joined by
// U+2028: the editor breaks the line there, and toPlainText() and copying give it back as
// '\n'. Texts of the usual size keep one block per line, so that a triple click still
// selects one line.
constexpr int LinesPerBlock = 32;

// `text` as the view stores it: every line end a '\n'.
QString groupedLines(QString text)
{
    int inBlock = 0;
    for (QChar &ch : text) {
        if (ch != u'\n')
            continue;
        if (++inBlock == LinesPerBlock)
            inBlock = 0;
        else
            ch = QChar::LineSeparator;
    }
    return text;
}

} // namespace

CodeBox::CodeBox(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new CodeHighlighter(document(), this))
    , m_longColours(new LongTextColouring(document(), this))
    , m_view(new CodeView(this))
{
    // Connected after the highlighter, which decides first whether a text is too long.
    connect(document(), &QTextDocument::contentsChange, this, &CodeBox::followColouring);
    connect(
        m_longColours, &LongTextColouring::statesReady, viewport(), qOverload<>(&QWidget::update));
    m_view->hide();
    m_view->setFrameShape(QFrame::NoFrame);
    // The box keeps the focus and passes the view the keys it reads; a click on the view
    // focuses the box.
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setFocusProxy(this);
    // The editor knows words: it takes the text and the click.
    connect(m_view, &CodeView::doubleClicked, this, [this](const QPoint &point) {
        makeEditable();
        const QPointF at(point);
        const QPointF global(viewport()->mapToGlobal(point));
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport(), &press);
        QMouseEvent twice(
            QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport(), &twice);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(viewport(), &release);
    });
    // Both viewports start at the box's contents corner, so positions need no mapping.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (contextMenuPolicy() == Qt::CustomContextMenu)
            Q_EMIT customContextMenuRequested(pos);
    });
}

void CodeBox::setPlainText(const QString &text)
{
    if (text.size() < LongText) {
        m_viewing = false;
        m_view->hide();
        verticalScrollBar()->setUpdatesEnabled(true);
        m_view->setText(QString());
        QPlainTextEdit::setPlainText(text);
        return;
    }
    QPlainTextEdit::setPlainText(QString());
    // The editor's scroll bar policy, so that one always shown is there from the start
    // rather than from a queued call that lays the view out again.
    m_view->setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    m_view->setText(text);
    m_view->setGeometry(contentsRect());
    m_view->raise();
    m_view->show();
    // The view's own covers it: painting it would cost as much as a few lines of code.
    verticalScrollBar()->setUpdatesEnabled(false);
    m_viewing = true;
}

QString CodeBox::toPlainText() const
{
    return m_viewing ? m_view->toPlainText() : QPlainTextEdit::toPlainText();
}

void CodeBox::selectAll()
{
    if (m_viewing)
        m_view->selectAll();
    else
        QPlainTextEdit::selectAll();
}

void CodeBox::copy()
{
    if (m_viewing)
        m_view->copy();
    else
        QPlainTextEdit::copy();
}

void CodeBox::cut()
{
    makeEditable();
    QPlainTextEdit::cut();
}

void CodeBox::paste()
{
    makeEditable();
    QPlainTextEdit::paste();
}

void CodeBox::setColouring(bool on)
{
    m_highlighter->setEnabled(on);
    m_view->setColouring(on);
    followColouring();
}

void CodeBox::followColouring()
{
    m_longColours->setActive(m_highlighter->isEnabled() && !m_highlighter->isColouring());
}

CodeView *CodeBox::readOnlyView() const
{
    return m_viewing ? m_view : nullptr;
}

void CodeBox::makeEditable()
{
    if (!m_viewing)
        return;
    m_view->handOver(*this, groupedLines(m_view->text()));
    m_viewing = false;
    m_view->hide();
    verticalScrollBar()->setUpdatesEnabled(true);
    m_view->setText(QString());
}

QMimeData *CodeBox::createMimeDataFromSelection() const
{
    // The same plain text the default gives (line separators as '\n'), without the
    // HTML, markdown and ODF flavours.
    auto *data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

void CodeBox::keyPressEvent(QKeyEvent *event)
{
    if (m_viewing) {
        if (m_view->readKey(event))
            return;
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            // Pressed on their way to a shortcut: no edit yet.
            return;
        case Qt::Key_Escape:
            event->ignore();
            return;
        default:
            makeEditable();
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodeBox::inputMethodEvent(QInputMethodEvent *event)
{
    makeEditable();
    QPlainTextEdit::inputMethodEvent(event);
}

void CodeBox::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_viewing)
        m_view->viewport()->update();
}

void CodeBox::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_viewing)
        m_view->viewport()->update();
}

void CodeBox::paintEvent(QPaintEvent *event)
{
    if (m_longColours->isActive()) {
        // Colours the blocks in sight before they are drawn.
        const QPointF offset = contentOffset();
        const int height = viewport()->height();
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            if (blockBoundingGeometry(block).translated(offset).top() > height)
                break;
            m_longColours->colour(block);
        }
    }
    QPlainTextEdit::paintEvent(event);
}

void CodeBox::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    m_view->setGeometry(contentsRect());
}

} // namespace vantelle::ui
