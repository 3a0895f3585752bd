// The read-only code view: the text it gives back, selection and Copy as the editor does
// them, colouring carried across its state checkpoints, and edits passed on.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QtTest>

#include "syntax/htmltokenizer.h"
#include "ui/codeview.h"

using namespace Qt::StringLiterals;
using vantelle::ui::CodeView;

class TestCodeView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainTextAsTheEditorGivesIt_data();
    void plainTextAsTheEditorGivesIt();
    void dragSelectsAndCopiesPlainText();
    void selectAllCopiesEverything();
    void colouringCarriesStateAcrossCheckpoints();
    void farLinesColouredFromIdleTime();
    void editKeyIsPassedOn();
    void scrollBarDrawnAsTheStyleDrawsIt_data();
    void scrollBarDrawnAsTheStyleDrawsIt();
    void scrollRangeFollowsTheSize_data();
    void scrollRangeFollowsTheSize();
    void handOverKeepsCaretAndScroll_data();
    void handOverKeepsCaretAndScroll();
    void linesDrawnAgainAsDrawnAnew_data();
    void linesDrawnAgainAsDrawnAnew();
};

void TestCodeView::plainTextAsTheEditorGivesIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("crlf") << u"<p>\r\n中文\r\n"_s;
    QTest::newRow("mixed ends") << u"a\rb\nc\r\nd\r\r\ne"_s;
    QTest::newRow("lone cr at end") << u"x\r"_s;
    QTest::newRow("nbsp and tab") << u"\u00a0\tx\n"_s;
    QTest::newRow("lf only") << u"ab\n\ncd\ne"_s;
    QTest::newRow("crlf with lf and no last end") << u"\r\n\r\nab\r\ncd\nef\r\ngh"_s;
    // Line ends at every offset of an eight-character step, tabs and CJK besides.
    QTest::newRow("long mixed ends")
        << u"abcdefg\r\nhijklmnopq\rrstuvwxyz0123\n中文字元\t測試一二三\r\n\r\n\r"_s.repeated(5);
    // Lines of every length up to past two sixteen-character steps, ending by turns in
    // CR LF, LF and CR.
    QString steps;
    for (int n = 0; n < 40; ++n)
        steps += QString(n, u'x') + (n % 3 == 0 ? u"\r\n"_s : n % 3 == 1 ? u"\n"_s : u"\r"_s);
    QTest::newRow("every offset of a sixteen-character step") << steps;
}

void TestCodeView::plainTextAsTheEditorGivesIt()
{
    QFETCH(QString, text);
    CodeView view;
    view.setText(text);
    QPlainTextEdit editor;
    editor.setPlainText(text);
    QCOMPARE(view.toPlainText(), editor.toPlainText());
    QCOMPARE(view.lineCount(), qsizetype(editor.document()->blockCount()));
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        // The length of a block counts its separator, hence the 1 taken off. Positions must count
        // a CRLF as one character: in "<p>\r\n中文\r\n" the second line starts at 4, not 5, and is
        // selected as 4 to 6.
        view.setSelection(block.position(), block.position() + block.length() - 1);
        // Selected text is plain as the editor's: a no-break space becomes a space.
        QCOMPARE(view.selectedText(), QString(block.text()).replace(QChar::Nbsp, u' '));
    }
}

void TestCodeView::dragSelectsAndCopiesPlainText()
{
    CodeView view;
    view.resize(400, 300);
    view.setText(u"first line\r\nsecond line\r\nthird line\r\n"_s);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int lineHeight = view.fontMetrics().lineSpacing();
    const QPoint from(4, 4 + lineHeight / 2);
    // Ends right of the short second line, at the middle of its height, so the selection takes
    // that line whole but not its line end.
    const QPoint to(view.viewport()->width() - 10, 4 + lineHeight + lineHeight / 2);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(view.selectedText(), u"first line\nsecond line"_s);

    // Emptied first, so that text left by an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Plain text must be the one format offered: no HTML or rich text carries the colours along.
    QCOMPARE(data->formats(), QStringList { u"text/plain"_s });
    QCOMPARE(data->text(), u"first line\nsecond line"_s);
}

void TestCodeView::selectAllCopiesEverything()
{
    CodeView view;
    QString text;
    for (int i = 0; i < 500; ++i)
        text += u"<div>行 %1</div>\r\n"_s.arg(i);
    view.setText(text);
    view.show();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // Replaces in a copy, since replace() changes the string it is called on. The line end after
    // the last row has to be copied too.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(text).replace(u"\r\n"_s, u"\n"_s));
}

void TestCodeView::colouringCarriesStateAcrossCheckpoints()
{
    // A comment opened on the first line and closed far below: every line between is
    // comment, whichever order the lines are asked for in.
    const int lines = 5 * CodeView::StateInterval;
    QString text = u"<!-- open\n"_s;
    for (int i = 1; i < lines; ++i)
        text += u"<b>%1</b>\n"_s.arg(i);
    text += u"--> <b>x</b>\n"_s;
    CodeView view;
    view.setText(text);
    // The far line comes first, so its state must be worked out through the lines above it. The
    // two later calls go back up and must not be misled by what the first one left.
    for (const qsizetype line : { qsizetype(lines - 3), qsizetype(1), qsizetype(lines / 2) }) {
        const auto formats = view.lineFormats(line);
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats.front().start, 0);
        QCOMPARE(formats.front().length, int(u"<b>%1</b>"_s.arg(line).size()));
    }
    // After the close the tags are coloured as tags again, like a sequential pass says.
    std::vector<vantelle::syntax::Span> spans;
    vantelle::syntax::LineState state = vantelle::syntax::DocumentStart;
    const QStringList all = view.toPlainText().split(u'\n');
    for (int i = 0; i <= lines; ++i) {
        // Emptied on each turn, so after the loop only the spans of the closing line are left to
        // compare.
        spans.clear();
        state = vantelle::syntax::tokenizeLine(all.at(i), state, spans);
    }
    const auto formats = view.lineFormats(lines);
    QCOMPARE(qsizetype(formats.size()), qsizetype(spans.size()));
    for (qsizetype k = 0; k < formats.size(); ++k) {
        QCOMPARE(formats.at(k).start, spans[std::size_t(k)].start);
        QCOMPARE(formats.at(k).length, spans[std::size_t(k)].length);
    }
    view.setColouring(false);
    QVERIFY(view.lineFormats(lines).isEmpty());
}

void TestCodeView::farLinesColouredFromIdleTime()
{
    // A line far below the last known state is drawn plain at first, not waited for.
    QString text;
    for (int i = 0; i < 3 * CodeView::MaxLinesAtOnce; ++i)
        text += u"<b>%1</b>\n"_s.arg(i);
    CodeView view;
    view.setText(text);
    // The text ends in a line end, so the last line is empty; the one before it is the last with
    // tags.
    const qsizetype last = view.lineCount() - 2;
    QVERIFY(view.lineFormats(last).isEmpty());
    // A line near the top gets its formats at once, even right after a far one was asked for.
    QVERIFY(!view.lineFormats(5).isEmpty());
    // Retries while running the event loop, which gives the view its idle time. The checks above
    // run no events, so the far line is still plain there.
    QTRY_VERIFY(!view.lineFormats(last).isEmpty());
}

void TestCodeView::editKeyIsPassedOn()
{
    CodeView view;
    view.setText(u"abc\ndef\n"_s);
    // The first line and its end take positions 0 to 3, so 5 is a bare caret between d and e.
    view.setSelection(5, 5);
    QSignalSpy spy(&view, &CodeView::editRequested);
    QTest::keyClick(&view, Qt::Key_X);
    QCOMPARE(spy.size(), 1);
    // The signal carries the caret position, so whoever takes the edit over knows where the key
    // was meant to go.
    QCOMPARE(spy.front().front().value<qsizetype>(), qsizetype(5));
    QCOMPARE(view.toPlainText(), u"abc\ndef\n"_s);
}

namespace {

// Opens the state a scroll bar draws itself from: the member is QScrollBar's own, so it
// applies to any scroll bar without a cast.
struct StyleOptionOf : QScrollBar
{
    using QScrollBar::initStyleOption;
};
constexpr auto initScrollBarOption = &StyleOptionOf::initStyleOption;

} // namespace

void TestCodeView::scrollBarDrawnAsTheStyleDrawsIt_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("topLine");
    QTest::addColumn<bool>("disabled");
    QTest::newRow("long, at the top") << 30000 << 0 << false;
    QTest::newRow("long, further down") << 30000 << 12000 << false;
    QTest::newRow("a few pages, in the middle") << 60 << 20 << false;
    QTest::newRow("a few pages, disabled") << 60 << 20 << true;
}

void TestCodeView::scrollBarDrawnAsTheStyleDrawsIt()
{
    // The view's scroll bar, drawn again after the view was hidden, looks as a bar the
    // style draws afresh in the same state.
    QFETCH(int, lines);
    QFETCH(int, topLine);
    QFETCH(bool, disabled);
    QString text;
    for (int i = 0; i < lines; ++i)
        text += u"<p>第 %1 行</p>\r\n"_s.arg(i);
    CodeView view;
    view.resize(400, 300);
    view.setText(text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.verticalScrollBar()->maximum() < view.lineCount() - 1);
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(topLine);
    view.setDisabled(disabled);
    // What the style draws for the bar's state, with no part hovered or pressed.
    QStyleOptionSlider option;
    (bar->*initScrollBarOption)(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    QImage expected(bar->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
    }
    QCOMPARE(bar->grab().toImage(), expected);
    view.hide();
    view.show();
    QCOMPARE(bar->grab().toImage(), expected);
    bar->setValue(topLine == 0 ? bar->maximum() : 0);
    QVERIFY(bar->grab().toImage() != expected);
}

void TestCodeView::scrollRangeFollowsTheSize_data()
{
    QTest::addColumn<bool>("settledFirst");
    QTest::newRow("resized before the range is worked out") << false;
    QTest::newRow("resized after") << true;
}

void TestCodeView::scrollRangeFollowsTheSize()
{
    // A view resized while its range is still to be worked out ends with the range of one
    // shown at that size from the start: the last line at the bottom of a full page.
    QFETCH(bool, settledFirst);
    QString text;
    for (int i = 0; i < 500; ++i)
        text += u"<p>第 %1 行</p>%2\r\n"_s.arg(i).arg(QString(i % 5 * 31, u'x'));
    CodeView fresh;
    fresh.resize(300, 200);
    fresh.setText(text);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QTRY_VERIFY(fresh.verticalScrollBar()->maximum() < fresh.lineCount() - 1);

    CodeView view;
    view.resize(500, 400);
    view.setText(text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (settledFirst)
        QTRY_VERIFY(view.verticalScrollBar()->maximum() < view.lineCount() - 1);
    view.resize(300, 200);
    QTRY_COMPARE(view.verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
    QCOMPARE(view.verticalScrollBar()->pageStep(), fresh.verticalScrollBar()->pageStep());
}

void TestCodeView::handOverKeepsCaretAndScroll_data()
{
    QTest::addColumn<int>("topLine");
    QTest::newRow("top") << 0;
    QTest::newRow("middle") << 1234;
    QTest::newRow("near the end") << 2990;
}

void TestCodeView::handOverKeepsCaretAndScroll()
{
    // Lines of mixed length, some wrapping several times; the editor gets them 32 to a
    // block as the window gives long texts.
    QFETCH(int, topLine);
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += u"<p>第 %1 行</p>%2\r\n"_s.arg(i).arg(QString(i % 7 * 23, u'x'));
    CodeView view;
    view.resize(400, 300);
    view.setText(text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.verticalScrollBar()->setValue(topLine);
    const QPoint click(60, 3 * view.fontMetrics().lineSpacing() + 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, click);
    const qsizetype caret = view.position();
    // Makes sure that the click moved the caret; a caret still at 0 would make the comparison
    // below say little.
    QVERIFY(caret > 0);

    QString grouped = view.toPlainText();
    int inBlock = 0;
    // Of every 32 line ends, 31 become line separators and the last stays a block end. Each swap
    // is one character for one, so a position means the same in both texts.
    for (QChar &ch : grouped)
        if (ch == u'\n')
            ch = ++inBlock % 32 ? QChar::LineSeparator : QChar(u'\n');
    QPlainTextEdit editor;
    // Font and size must match before the hand-over, or the lines would wrap at other places and
    // the points below would differ.
    editor.setFont(view.font());
    editor.resize(view.size());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    view.handOver(editor, grouped);
    QCOMPARE(editor.textCursor().position(), int(caret));
    QCOMPARE(editor.toPlainText(), view.toPlainText());
    // The same character under every point: nothing moved.
    // The same character under every point: nothing moved, lines wrap alike.
    const int lineHeight = view.fontMetrics().lineSpacing();
    // Starts near the middle of the first row and goes down a row at a time, leaving out the last
    // line height, where a row may be cut off.
    for (int y = lineHeight / 2 + 4; y < view.viewport()->height() - lineHeight; y += lineHeight)
        for (const int x : { 0, 60, 200, 390 }) {
            const QPoint p(x, y);
            QCOMPARE(editor.cursorForPosition(p).position(), int(view.positionAt(p)));
        }
}

namespace {

// The steps a view goes through before it is compared with one put straight in the last
// state: each a text, a top line, a selection, colouring and a width, drawn in turn.
struct ViewState
{
    int text = 0; // 0: the text, 1: another with lines in common, 2: the text in a comment
    int topLine = 0;
    int selectionEnd = 0; // from position 0
    bool colouring = true;
    int width = 400;
};

} // namespace

Q_DECLARE_METATYPE(QList<ViewState>)

void TestCodeView::linesDrawnAgainAsDrawnAnew_data()
{
    QTest::addColumn<QList<ViewState>>("steps");
    const ViewState start;
    auto with = [](ViewState state, auto change) {
        change(state);
        return state;
    };
    const ViewState scrolled = with(start, [](ViewState &s) { s.topLine = 3; });
    const ViewState selected = with(start, [](ViewState &s) { s.selectionEnd = 150; });
    const ViewState plain = with(start, [](ViewState &s) { s.colouring = false; });
    const ViewState narrow = with(start, [](ViewState &s) { s.width = 220; });
    const ViewState other = with(start, [](ViewState &s) { s.text = 1; });
    const ViewState inComment = with(start, [](ViewState &s) { s.text = 2; });
    QTest::newRow("scrolled by a few lines") << QList<ViewState> { start, scrolled };
    QTest::newRow("scrolled away and back")
        << QList<ViewState> { start, with(start, [](ViewState &s) { s.topLine = 80; }), start };
    QTest::newRow("selected") << QList<ViewState> { start, selected };
    QTest::newRow("selection taken away") << QList<ViewState> { selected, start };
    QTest::newRow("colouring turned off") << QList<ViewState> { start, plain };
    QTest::newRow("colouring turned on again") << QList<ViewState> { start, plain, start };
    QTest::newRow("narrower") << QList<ViewState> { start, narrow };
    QTest::newRow("narrower and back") << QList<ViewState> { start, narrow, start };
    QTest::newRow("another text, lines in common") << QList<ViewState> { start, other };
    QTest::newRow("the same text again") << QList<ViewState> { start, other, start };
    QTest::newRow("the same lines, coloured as a comment") << QList<ViewState> { start, inComment };
}

void TestCodeView::linesDrawnAgainAsDrawnAnew()
{
    // What a view keeps of the lines it drew is drawn only where a line laid out anew would
    // look the same.
    QFETCH(QList<ViewState>, steps);
    QString texts[3];
    for (int i = 0; i < 200; ++i)
        texts[0] += u"<p class=\"c%1\">第 %1 行 &amp; x</p>%2\r\n"_s.arg(i).arg(
            QString(i % 5 * 17, u'x'));
    // Every other line new, the rest as in the text but one line further down.
    for (const QString &line : texts[0].split(u"\r\n"_s).mid(0, 199))
        texts[1] += u"<b>新</b>\n"_s + line + u'\n';
    texts[2] = u"<!--\n"_s + texts[0];

    auto apply = [&texts](CodeView &view, const ViewState &state) {
        if (view.toPlainText() != QString(texts[state.text]).replace(u"\r\n"_s, u"\n"_s))
            view.setText(texts[state.text]);
        view.setColouring(state.colouring);
        view.resize(state.width, 300);
        view.verticalScrollBar()->setValue(state.topLine);
        view.setSelection(0, state.selectionEnd);
        return view.viewport()->grab().toImage();
    };
    CodeView view;
    for (const ViewState &state : steps)
        apply(view, state);
    CodeView fresh;
    const QImage expected = apply(fresh, steps.back());
    QCOMPARE(view.viewport()->grab().toImage(), expected);
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestCodeView)
#include "tst_codeview.moc"
