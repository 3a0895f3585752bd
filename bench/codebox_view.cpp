// A big code file shown in the read-only code view, against reading and decoding it
// alone, the two measured in turn in every iteration; the editor as it is today for
// comparison; and the hand-over from the view to the editor at the first edit.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "catalogue/big5.h"
#include "paintcounter.h"
#include "ui/codebox.h"
#include "ui/codehighlighter.h"
#include "ui/codeview.h"

using namespace vantelle;

namespace {

// Markup, style and script with Chinese text, CR LF line ends.
QByteArray codeFile(qsizetype size)
{
    QRandomGenerator random(3);
    QByteArray out;
    int part = 0;
    while (out.size() < size) {
        const QString n = QString::number(++part);
        const QString text = u"<!-- 特效 " + n + u" -->\r\n<style>\r\n  .fx" + n
            + u" { position: absolute; left: " + QString::number(random.bounded(800))
            + u"px; color: #fe0; }\r\n</style>\r\n<div class=\"fx" + n
            + u"\" title=\"說明 &amp; 提示\">文字 " + n
            + u"</div>\r\n<script>\r\n/* 註解 */\r\nfunction fx" + n
            + u"() {\r\n  var s = 'a' + \"b\" + `c${" + n
            + u"}`;\r\n  if (/^x+$/i.test(s)) s = s / 2;\r\n  setTimeout('fx" + n + u"()', "
            + QString::number(100 + random.bounded(900)) + u");\r\n}\r\n</script>\r\n";
        out += big5::encode(text);
    }
    return out;
}

struct CodeFile
{
    explicit CodeFile(qsizetype size)
    {
        path = dir.filePath(QStringLiteral("code.htm"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(codeFile(size));
    }
    QString readDecode() const
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return big5::decode(file.readAll());
    }
    QTemporaryDir dir;
    QString path;
};

// What the window does to a long text before the editor takes it: up to 32 lines in a
// block, joined by U+2028.
QString grouped(QString text)
{
    int inBlock = 0;
    for (QChar &ch : text)
        if (ch == u'\n')
            ch = ++inBlock % 32 ? QChar::LineSeparator : QChar(u'\n');
    return text;
}

using vantelle::bench::PaintCounter;

void report(benchmark::State &state, double shown, double alone)
{
    const double n = double(state.iterations());
    state.counters["shown_ms"] = 1000 * shown / n;
    state.counters["read_decode_ms"] = 1000 * alone / n;
    state.counters["ratio"] = shown / alone;
    state.counters["limit"] = 3;
}

// range(0): size in MB; range(1): 0 the code box (its read-only view), 1 a bare editor
// given the text grouped as the code box hands it over.
void BM_ShowCodeFile(benchmark::State &state)
{
    const CodeFile file(state.range(0) << 20);
    const bool editor = state.range(1) != 0;
    ui::CodeBox box;
    QPlainTextEdit bare;
    QAbstractScrollArea &shownWidget = editor ? static_cast<QAbstractScrollArea &>(bare)
                                              : static_cast<QAbstractScrollArea &>(box);
    shownWidget.resize(486, 367);
    shownWidget.show();
    box.setPlainText(file.readDecode());
    QCoreApplication::processEvents();
    QWidget *painting = editor ? bare.viewport() : box.readOnlyView()->viewport();
    PaintCounter painted(painting);
    QElapsedTimer clock;
    double shown = 0, alone = 0;
    for (auto _ : state) {
        box.setPlainText(QString());
        bare.setPlainText(QString());
        QCoreApplication::processEvents();

        clock.start();
        benchmark::DoNotOptimize(file.readDecode().size());
        alone += double(clock.nsecsElapsed()) / 1e9;

        clock.start();
        if (editor)
            bare.setPlainText(
                grouped(file.readDecode().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        else
            box.setPlainText(file.readDecode());
        painting->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (painted.paints == 0 || (!editor && !box.readOnlyView())) {
            state.SkipWithError("nothing was painted");
            return;
        }
        painted.paints = 0;
        shown += seconds;
        state.SetIterationTime(seconds);
    }
    if (!editor)
        state.counters["lines"] = double(box.readOnlyView()->lineCount());
    report(state, shown, alone);
}
BENCHMARK(BM_ShowCodeFile)
    ->ArgNames({ "MB", "editor" })
    ->Args({ 1, 0 })
    ->Args({ 10, 0 })
    ->Args({ 1, 1 })
    ->Args({ 10, 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A jump from the top to the end of a freshly shown text, what the window waits for: the
// page is drawn at once, its colours follow once idle time has worked out the states.
void BM_JumpToEnd(benchmark::State &state)
{
    const CodeFile file(state.range(0) << 20);
    const QString text = file.readDecode();
    ui::CodeView view;
    view.resize(486, 367);
    view.show();
    QCoreApplication::processEvents();
    PaintCounter painted(view.viewport());
    QElapsedTimer clock;
    for (auto _ : state) {
        view.setText(text);
        view.viewport()->repaint();
        clock.start();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.viewport()->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // The colours follow from idle time.
        for (int turns = 0; turns < 100000 && view.lineFormats(view.lineCount() - 2).isEmpty();
             ++turns)
            QCoreApplication::processEvents();
        if (painted.paints < 2 || view.lineFormats(view.lineCount() - 2).isEmpty()) {
            state.SkipWithError("the last page was not painted in colour");
            return;
        }
        painted.paints = 0;
        state.SetIterationTime(seconds);
    }
    state.counters["limit_ms"] = 50;
}
BENCHMARK(BM_JumpToEnd)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The code box scrolled to the middle of a long text and clicked there: the first key
// hands the text, caret and top line over to the editor, which paints.
void BM_HandOver(benchmark::State &state)
{
    const CodeFile file(state.range(0) << 20);
    const QString text = file.readDecode();
    ui::CodeBox box;
    box.resize(486, 367);
    box.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    for (auto _ : state) {
        box.setPlainText(text);
        ui::CodeView *view = box.readOnlyView();
        view->verticalScrollBar()->setValue(int(view->lineCount() / 2));
        const qsizetype caret = view->positionAt(QPoint(40, 40));
        view->setSelection(caret, caret);
        QCoreApplication::processEvents();
        clock.start();
        box.makeEditable();
        box.viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (box.readOnlyView() || box.textCursor().position() != caret) {
            state.SkipWithError("the editor did not take the caret");
            return;
        }
    }
    state.counters["limit_ms"] = 50;
}
BENCHMARK(BM_HandOver)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    vantelle::bench::preferOffscreen();
    QApplication app(argc, argv);
    return vantelle::bench::runBenchmarks(argc, argv);
}
