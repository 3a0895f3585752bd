#include "codeview.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "codehighlighter.h"
#include "picturecopy.h"

namespace vantelle::ui {

namespace {

// QTextDocument's default margin and tab stop, so that lines fall where the editor puts
// them.
constexpr qreal Margin = 4;
constexpr qreal TabStop = 80;

// What the editor's toPlainText() and copy make of stored text: no-break spaces become
// spaces, and paragraph and line separators become '\n'.
QString editorPlain(QString text)
{
    // Each replacement is one character for one, so positions in the stored text hold in the
    // result too.
    for (QChar &ch : text) {
        if (ch == QChar::Nbsp)
            ch = u' ';
        else if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            ch = u'\n';
    }
    return text;
}

// One character from `in` to `out`, a line end (CR LF, lone CR or LF) written as '\n' and
// the next line's start noted.
inline void copyOne(const QChar *&in, const QChar *const end, QChar *const first, QChar *&out,
    std::vector<qsizetype> &starts)
{
    const QChar ch = *in++;
    if (ch == u'\r' || ch == u'\n') {
        if (ch == u'\r' && in != end && *in == u'\n')
            ++in;
        *out++ = u'\n';
        starts.push_back(out - first);
    } else {
        *out++ = ch;
    }
}

// Copies text from `in` to `out` with CR LF and lone CR made '\n', as the editor stores
// line ends, noting where each line starts (from `first`) in `starts`; returns the end of
// what it wrote. Eight characters are checked at once for anything up to CR: a code file
// has a line end only every few dozen characters.
QChar *copyLinesFrom(const QChar *in, const QChar *const end, QChar *const first, QChar *out,
    std::vector<qsizetype> &starts)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16(0x0D);
    const __m128i zero = _mm_setzero_si128();
#endif
    while (in != end) {
#ifdef __SSE2__
        if (end - in >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            // A bit pair set where a unit is at most CR (unsigned).
            const int low = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, cr), zero));
            // `out` never runs ahead of `in`: the eight units fit.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), units);
            const int plain = low == 0 ? 8 : __builtin_ctz(unsigned(low)) / 2;
            in += plain;
            out += plain;
            if (plain == 8)
                continue;
        }
#endif
        copyOne(in, end, first, out, starts);
    }
    return out;
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same, sixteen characters at a time while that many are left.
__attribute__((target("avx2"))) QChar *copyLinesWide(
    const QChar *in, const QChar *const end, QChar *const first, std::vector<qsizetype> &starts)
{
    QChar *out = first;
    const __m256i cr = _mm256_set1_epi16(0x0D);
    const __m256i zero = _mm256_setzero_si256();
    while (end - in >= 16) {
        const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in));
        const auto low = unsigned(
            _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_subs_epu16(units, cr), zero)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), units);
        const int plain = low == 0 ? 16 : __builtin_ctz(low) / 2;
        in += plain;
        out += plain;
        if (plain == 16)
            continue;
        copyOne(in, end, first, out, starts);
    }
    return copyLinesFrom(in, end, first, out, starts);
}
#endif

QChar *copyLines(
    const QChar *in, const QChar *const end, QChar *const first, std::vector<qsizetype> &starts)
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return copyLinesWide(in, end, first, starts);
#endif
    return copyLinesFrom(in, end, first, first, starts);
}

// The view's scroll bar keeps what the style drew: a view shown again over the editor
// would otherwise have the bar drawn again, at the cost of a few lines of code. The kept
// picture is used only while the bar would be drawn alike and only if it is opaque, so that
// drawing it gives the same pixels.
class KeptScrollBar final : public QScrollBar
{
public:
    KeptScrollBar()
        : QScrollBar(Qt::Vertical)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Hovered or pressed, the bar shows which part is: the style draws it then.
        if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        // As QScrollBar draws itself with no part hovered or pressed.
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const qreal ratio = devicePixelRatio();
        if (!m_opaque || !alike(option) || m_drawn.devicePixelRatio() != ratio) {
            m_drawn = QPixmap(size() * ratio);
            m_drawn.setDevicePixelRatio(ratio);
            m_drawn.fill(Qt::transparent);
            {
                QPainter painter(&m_drawn);
                style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            }
            m_opaque = !m_drawn.hasAlphaChannel() || opaqueImage(m_drawn.toImage());
            m_option = option;
            m_style = style();
            if (!m_opaque) {
                QScrollBar::paintEvent(event);
                return;
            }
        }
        QPainter(this).drawPixmap(0, 0, m_drawn);
    }

private:
    bool alike(const QStyleOptionSlider &o) const
    {
        const QStyleOptionSlider &k = m_option;
        return m_style == style() && o.rect == k.rect && o.state == k.state
            && o.direction == k.direction && o.palette == k.palette
            && o.palette.cacheKey() == k.palette.cacheKey() && o.minimum == k.minimum
            && o.maximum == k.maximum && o.sliderPosition == k.sliderPosition
            && o.sliderValue == k.sliderValue && o.pageStep == k.pageStep
            && o.singleStep == k.singleStep && o.orientation == k.orientation
            && o.upsideDown == k.upsideDown && o.subControls == k.subControls
            && o.activeSubControls == k.activeSubControls && o.tickPosition == k.tickPosition
            && o.tickInterval == k.tickInterval && o.notchTarget == k.notchTarget
            && o.dialWrapping == k.dialWrapping && o.keyboardModifiers == k.keyboardModifiers
            && o.styleObject == k.styleObject;
    }

    QPixmap m_drawn;
    QStyleOptionSlider m_option;
    const QStyle *m_style = nullptr;
    bool m_opaque = false;
};

} // namespace

CodeView::CodeView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_fill(new QTimer(this))
{
    m_fill->setInterval(0);
    connect(m_fill, &QTimer::timeout, this, &CodeView::fillStates);
    for (int t = 1; t < syntax::TokenCount; ++t)
        m_formats[std::size_t(t)].setForeground(tokenColour(syntax::Token(t)));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new KeptScrollBar);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_starts.push_back(0);
    m_states.push_back(syntax::DocumentStart);
}

void CodeView::setText(const QString &text)
{
    m_starts.clear();
    m_starts.reserve(std::size_t(text.size() / 32 + 1));
    m_starts.push_back(0);
    m_plain.resize(text.size());
    QChar *const first = m_plain.data();
    m_plain.truncate(
        copyLines(text.constData(), text.constData() + text.size(), first, m_starts) - first);
    m_states.assign(1, syntax::DocumentStart);
    m_waiting = false;
    m_anchor = m_position = 0;
    // The exact scroll range needs the last page laid out: it follows in idle time, after
    // the text has been drawn.
    m_rangeExact = false;
    m_fill->stop();
    verticalScrollBar()->setRange(0, int(lineCount() - 1));
    // The page needs no layout: the slider has its size from the first paint on.
    verticalScrollBar()->setPageStep(pageLines());
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QString CodeView::toPlainText() const
{
    return editorPlain(m_plain);
}

void CodeView::setColouring(bool on)
{
    if (on == m_colouring)
        return;
    m_colouring = on;
    viewport()->update();
}

qsizetype CodeView::lineLength(qsizetype line) const
{
    const qsizetype next = line + 1 < lineCount() ? lineStart(line + 1) - 1 : m_plain.size();
    return next - lineStart(line);
}

qsizetype CodeView::lineOf(qsizetype position) const
{
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return qsizetype(it - m_starts.begin()) - 1;
}

void CodeView::setSelection(qsizetype anchor, qsizetype position)
{
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_plain.size());
    m_position = std::clamp<qsizetype>(position, 0, m_plain.size());
    viewport()->update();
}

QString CodeView::selectedText() const
{
    const qsizetype from = std::min(m_anchor, m_position);
    return editorPlain(m_plain.mid(from, std::max(m_anchor, m_position) - from));
}

void CodeView::selectAll()
{
    setSelection(0, m_plain.size());
    setMouseSelection();
}

void CodeView::copy() const
{
    if (m_anchor == m_position)
        return;
    // Plain text only, as the code box copies.
    auto *data = new QMimeData;
    data->setText(selectedText());
    QGuiApplication::clipboard()->setMimeData(data);
}

// The bar counts lines of the text, not wrapped rows, so a wrapped line scrolls by as a whole.
int CodeView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

qreal CodeView::topOffset() const
{
    // The editor leaves the document margin above the first line only.
    return firstVisibleLine() == 0 ? Margin : 0;
}

void CodeView::extendStates(std::size_t checkpoints)
{
    const std::size_t target = std::min(checkpoints, std::size_t(lineCount() / StateInterval) + 1);
    while (m_states.size() < target) {
        const qsizetype from = qsizetype(m_states.size() - 1) * StateInterval;
        const qsizetype to = std::min(from + StateInterval, lineCount());
        syntax::LineState state = m_states.back();
        for (qsizetype l = from; l < to; ++l) {
            m_spans.clear();
            state = syntax::tokenizeLine(
                QStringView(m_plain).sliced(lineStart(l), lineLength(l)), state, m_spans);
        }
        m_states.push_back(state);
    }
}

// One timer tick. The exact scroll range takes a tick of its own; later ticks add up to 16
// checkpoints, or 1024 lines. Once stopped, the timer is started again by a paint that still finds
// states lacking.
void CodeView::fillStates()
{
    if (!m_rangeExact) {
        updateScrollBar();
        return;
    }
    if (!m_colouring) {
        m_fill->stop();
        return;
    }
    // Under a millisecond at a time, so that the window stays responsive.
    extendStates(m_states.size() + 16);
    if (m_states.size() > std::size_t(lineCount() / StateInterval)) {
        m_fill->stop();
        if (m_waiting)
            viewport()->update();
        m_waiting = false;
        return;
    }
    if (m_waiting && std::size_t(firstVisibleLine() / StateInterval) + 2 < m_states.size()) {
        m_waiting = false;
        viewport()->update();
    }
}

bool CodeView::stateBefore(qsizetype line, syntax::LineState &state)
{
    const std::size_t checkpoint = std::size_t(line / StateInterval);
    if (checkpoint >= m_states.size()
        && (checkpoint - m_states.size()) * StateInterval > MaxLinesAtOnce) {
        m_waiting = true;
        if (!m_fill->isActive())
            m_fill->start();
        return false;
    }
    extendStates(checkpoint + 1);
    state = m_states[checkpoint];
    for (qsizetype l = qsizetype(checkpoint) * StateInterval; l < line; ++l) {
        m_spans.clear();
        state = syntax::tokenizeLine(
            QStringView(m_plain).sliced(lineStart(l), lineLength(l)), state, m_spans);
    }
    return true;
}

QList<QTextLayout::FormatRange> CodeView::lineFormats(qsizetype line)
{
    QList<QTextLayout::FormatRange> formats;
    if (!m_colouring || line < 0 || line >= lineCount())
        return formats;
    syntax::LineState state = syntax::DocumentStart;
    if (!stateBefore(line, state))
        return formats;
    spansFrom(line, state);
    return formatsOfSpans();
}

void CodeView::spansFrom(qsizetype line, syntax::LineState &state)
{
    m_spans.clear();
    state = syntax::tokenizeLine(
        QStringView(m_plain).sliced(lineStart(line), lineLength(line)), state, m_spans);
}

QList<QTextLayout::FormatRange> CodeView::formatsOfSpans() const
{
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(qsizetype(m_spans.size()));
    for (const syntax::Span &span : m_spans)
        formats.append({ span.start, span.length, m_formats[std::size_t(span.token)] });
    return formats;
}

void CodeView::layoutLine(QTextLayout &layout, qsizetype line, bool coloured)
{
    layoutLine(layout, line, coloured ? lineFormats(line) : QList<QTextLayout::FormatRange>());
}

void CodeView::layoutLine(
    QTextLayout &layout, qsizetype line, const QList<QTextLayout::FormatRange> &formats)
{
    layout.setText(m_plain.mid(lineStart(line), lineLength(line)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(TabStop);
    layout.setTextOption(option);
    if (!formats.isEmpty() || layout.formats().size() != 0)
        layout.setFormats(formats);
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * Margin);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        // Line heights as the editor's plain text layout gives them.
        l.setLeadingIncluded(true);
        l.setLineWidth(width);
        l.setPosition(QPointF(Margin, height));
        height += l.height();
        if (l.leading() < 0)
            height += std::ceil(l.leading());
    }
    layout.endLayout();
}

namespace {

bool sameSpans(const std::vector<syntax::Span> &a, const std::vector<syntax::Span> &b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const syntax::Span &x, const syntax::Span &y) {
            return x.start == y.start && x.length == y.length && x.token == y.token;
        });
}

} // namespace

QTextLayout &CodeView::paintLayout(qsizetype line, std::vector<KeptLine> &drawn)
{
    const QStringView text = QStringView(m_plain).sliced(lineStart(line), lineLength(line));
    // The lines drawn last come in the same order: the search starts after the last found.
    const std::size_t count = m_kept.size();
    const std::size_t from = drawn.empty() ? 0 : m_keptNext;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = (from + i) % count;
        KeptLine &kept = m_kept[k];
        if (kept.layout && kept.layout->text() == text && sameSpans(kept.spans, m_spans)) {
            m_keptNext = k + 1;
            drawn.push_back(std::move(kept));
            return *drawn.back().layout;
        }
    }
    // A fresh layout would build its own collection of formats, each resolved to a font
    // again; a spare coloured one has them from the lines it drew.
    std::vector<std::unique_ptr<QTextLayout>> &spares
        = m_spans.empty() ? m_sparePlain : m_spareColoured;
    std::unique_ptr<QTextLayout> layout;
    if (!spares.empty()) {
        layout = std::move(spares.back());
        spares.pop_back();
    } else {
        layout = std::make_unique<QTextLayout>();
        // The glyphs shaped to break the line are drawn; without the cache they would be
        // freed at the end of the layout and shaped again to draw.
        layout->setCacheEnabled(true);
    }
    layoutLine(*layout, line, formatsOfSpans());
    drawn.push_back({ std::move(layout), m_spans });
    return *drawn.back().layout;
}

void CodeView::keepLayouts(std::vector<KeptLine> &&drawn)
{
    // Spares beyond a page's worth would only hold memory.
    const std::size_t keep = std::max(m_kept.size(), drawn.size()) + 1;
    for (KeptLine &kept : m_kept) {
        if (!kept.layout)
            continue;
        // Its glyphs go now; its formats stay for the line it is taken for.
        kept.layout->setText(QString());
        (kept.spans.empty() ? m_sparePlain : m_spareColoured).push_back(std::move(kept.layout));
    }
    m_kept = std::move(drawn);
    if (m_sparePlain.size() > keep)
        m_sparePlain.resize(keep);
    if (m_spareColoured.size() > keep)
        m_spareColoured.resize(keep);
}

void CodeView::dropLayouts()
{
    m_kept.clear();
    m_sparePlain.clear();
    m_spareColoured.clear();
}

// Walks down as paintEvent() does and takes the first row whose bottom is below the point, so the
// top margin belongs to the first row. It is not const because colouring the layouts may extend
// the checkpoints.
qsizetype CodeView::positionAt(const QPoint &point)
{
    qreal top = topOffset();
    for (qsizetype line = firstVisibleLine(); line < lineCount(); ++line) {
        QTextLayout layout;
        layoutLine(layout, line);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            if (point.y() < top + l.y() + l.height())
                return lineStart(line) + l.xToCursor(point.x());
        }
        top += layout.boundingRect().height();
        if (top > viewport()->height())
            break;
    }
    return -1;
}

void CodeView::handOver(QPlainTextEdit &editor, const QString &editorText) const
{
    const qsizetype top = lineStart(firstVisibleLine());
    // setPlainText() is not virtual: through this reference QPlainTextEdit's own runs, even where
    // a derived class hides it.
    editor.setPlainText(editorText);
    // The editor shows its scroll bar from a queued call; take it now, so that lines are
    // wrapped at the width the view has before anything is measured.
    QCoreApplication::sendPostedEvents(&editor, QEvent::MetaCall);
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(m_anchor));
    cursor.setPosition(int(m_position), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    // The editor scrolls by visual lines; step until the view's top line is at its top.
    QScrollBar *bar = editor.verticalScrollBar();
    const int lineHeight = std::max(1, editor.fontMetrics().lineSpacing());
    QTextCursor atTop(editor.document());
    atTop.setPosition(int(top));
    // Each round turns the distance left into rows of lineSpacing() and scrolls by that many: 480
    // pixels at 16 a row move the bar by 30. Rows of another height leave a rest for the next
    // round, and eight rounds are the limit.
    for (int step = 0; step < 8; ++step) {
        const int offset = editor.cursorRect(atTop).top() - (bar->value() == 0 ? int(Margin) : 0);
        const int lines = offset / lineHeight;
        if (lines == 0)
            break;
        bar->setValue(bar->value() + lines);
    }
}

int CodeView::pageLines() const
{
    return std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
}

void CodeView::updateScrollBar()
{
    // As in the editor, the last line can go no higher than the bottom of a full page.
    qsizetype last = lineCount() - 1;
    qreal filled = 2 * Margin;
    while (last > 0) {
        QTextLayout layout;
        // Colours do not change line heights; the states above need not be known yet.
        layoutLine(layout, last, false);
        filled += layout.boundingRect().height();
        if (filled > viewport()->height())
            break;
        --last;
    }
    verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, last + (last > 0))));
    verticalScrollBar()->setPageStep(pageLines());
    verticalScrollBar()->setSingleStep(1);
    m_rangeExact = true;
}

void CodeView::paintEvent(QPaintEvent *)
{
    // Idle work starts once the text has been drawn.
    if ((!m_rangeExact
            || (m_colouring && m_states.size() <= std::size_t(lineCount() / StateInterval)))
        && !m_fill->isActive())
        m_fill->start();
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qsizetype selFrom = std::min(m_anchor, m_position);
    const qsizetype selTo = std::max(m_anchor, m_position);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    qreal top = topOffset();
    const qsizetype first = firstVisibleLine();
    // The state goes on from line to line: each line in sight is tokenized once.
    syntax::LineState state = syntax::DocumentStart;
    const bool coloured = m_colouring && first < lineCount() && stateBefore(first, state);
    // Lines are broken at the width the kept ones were laid out for.
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * Margin);
    if (width != m_keptWidth) {
        keepLayouts({});
        m_keptWidth = width;
    }
    std::vector<KeptLine> drawn;
    drawn.reserve(m_kept.size() + 1);
    for (qsizetype line = first; line < lineCount() && top < viewport()->height(); ++line) {
        if (coloured)
            spansFrom(line, state);
        else
            m_spans.clear();
        QTextLayout &layout = paintLayout(line, drawn);
        const qsizetype start = lineStart(line);
        const qsizetype length = lineLength(line);
        QList<QTextLayout::FormatRange> selection;
        if (selFrom < start + length + 1 && selTo > start) {
            const qsizetype from = std::max(selFrom, start) - start;
            const qsizetype to = std::min(selTo, start + length) - start;
            selection.append({ int(from), int(to - from), selected });
        }
        layout.draw(&painter, QPointF(0, top), selection);
        if (hasFocus() && m_position >= start && m_position <= start + length)
            layout.drawCursor(&painter, QPointF(0, top), int(m_position - start));
        top += layout.boundingRect().height();
    }
    keepLayouts(std::move(drawn));
}

void CodeView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A range still to be worked out for a new text follows in idle time, at the size the
    // view has by then.
    if (m_rangeExact)
        updateScrollBar();
}

void CodeView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        // The kept lines were laid out, and their formats resolved, in the fonts there were.
        dropLayouts();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        updateScrollBar();
        viewport()->update();
    }
}

// A point below the last line means the end of the text. Shift keeps the anchor and moves only the
// caret.
void CodeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    qsizetype at = positionAt(event->position().toPoint());
    if (at < 0)
        at = m_plain.size();
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(m_anchor, at);
    else
        setSelection(at, at);
    m_selecting = true;
}

void CodeView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return;
    qsizetype at = positionAt(event->position().toPoint());
    if (at < 0)
        at = m_plain.size();
    setSelection(m_anchor, at);
}

void CodeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    // Done when the drag ends rather than at each move, as it copies the whole selected text.
    setMouseSelection();
}

void CodeView::setMouseSelection() const
{
    // As the editor does on X11: what is selected can be pasted with the middle button.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_anchor != m_position) {
        auto *data = new QMimeData;
        data->setText(selectedText());
        clipboard->setMimeData(data, QClipboard::Selection);
    }
}

// With m_selecting cleared, the release that follows a double click does nothing.
void CodeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_selecting = false;
    Q_EMIT doubleClicked(event->position().toPoint());
}

// Page Up and Page Down are matched by key alone, whatever the modifiers, and move by the page
// step from updateScrollBar().
bool CodeView::readKey(QKeyEvent *event)
{
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return true;
    }
    if (event == QKeySequence::Copy) {
        copy();
        return true;
    }
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    default:
        return false;
    }
}

void CodeView::keyPressEvent(QKeyEvent *event)
{
    if (readKey(event))
        return;
    // Ctrl+Tab is passed on without editRequested(), so it does not cause a hand-over to the
    // editor.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Tab) {
        event->ignore();
        return;
    }
    // Everything else moves the caret or edits: the owner hands over to the editor, and
    // the ignored key goes on to it.
    Q_EMIT editRequested(m_position);
    event->ignore();
}

} // namespace vantelle::ui
