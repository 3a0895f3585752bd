// Colouring in the code box: setting a text of the largest coloured size, with colouring
// on and off, and one keystroke in it. Whatever colouring costs here the window waits
// for, so it must stay under 50 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "ui/codebox.h"
#include "ui/codehighlighter.h"

using namespace Qt::StringLiterals;

namespace {

QString effectText(qsizetype size)
{
    QRandomGenerator random(3);
    QString text;
    int part = 0;
    while (text.size() < size) {
        const QString n = QString::number(++part);
        text += u"<!-- 特效 " + n + u" -->\n<style>\n  .fx" + n + u" { position: absolute; left: "
            + QString::number(random.bounded(800))
            + u"px; color: #fe0; }\n</style>\n<div class=\"fx" + n
            + u"\" title=\"說明 &amp; 提示\">文字 " + n
            + u"</div>\n<script>\n/* 註解 */\nfunction fx" + n
            + u"() {\n  var s = 'a' + \"b\" + `c${" + n
            + u"}`;\n  if (/^x+$/i.test(s)) s = s / 2;\n" + u"  setTimeout('fx" + n + u"()', "
            + QString::number(100 + random.bounded(900)) + u");\n}\n</script>\n";
    }
    text.truncate(size);
    return text;
}

void BM_SetColouredText(benchmark::State &state)
{
    const bool colour = state.range(0) != 0;
    vantelle::ui::CodeBox box;
    box.resize(486, 367);
    box.setColouring(colour);
    const QString text = effectText(vantelle::ui::CodeHighlighter::MaxCharacters - 16);
    double worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        box.setPlainText(QString());
        clock.start();
        // What the editor costs when a text of this size is handed over to it.
        box.QPlainTextEdit::setPlainText(text);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["chars"] = double(text.size());
    state.counters["worst_ms"] = 1000 * worst;
    state.counters["limit_ms"] = 50;
}
BENCHMARK(BM_SetColouredText)
    ->ArgName("colour")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_KeystrokeAtTop(benchmark::State &state)
{
    // Opening a comment at the top of a text that never closes one changes the state of
    // every line below it: the whole text is coloured again.
    vantelle::ui::CodeBox box;
    box.setPlainText(effectText(vantelle::ui::CodeHighlighter::MaxCharacters - 16)
                         .replace(u"<!--"_s, u""_s)
                         .replace(u"-->"_s, u""_s));
    box.makeEditable();
    QTextCursor cursor(box.document());
    double worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("<!--"));
        if (box.document()->firstBlock().userState() != box.document()->lastBlock().userState())
            state.SkipWithError("the comment did not reach the last line");
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = 1000 * worst;
    state.counters["limit_ms"] = 50;
    state.counters["blocks"] = box.document()->blockCount();
    state.counters["last_state"] = box.document()->lastBlock().previous().userState();
}
BENCHMARK(BM_KeystrokeAtTop)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same in a text of range(0) MB, too long for the highlighter: what is in sight is
// coloured again before it is drawn.
void BM_LongTextKeystrokeAtTop(benchmark::State &state)
{
    vantelle::ui::CodeBox box;
    box.resize(486, 367);
    box.show();
    box.setPlainText(effectText(qsizetype(state.range(0)) << 20)
                         .replace(u"<!--"_s, u""_s)
                         .replace(u"-->"_s, u""_s));
    box.makeEditable();
    QCoreApplication::processEvents();
    box.viewport()->repaint();
    QTextCursor cursor(box.document());
    double worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("<!--"));
        box.viewport()->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const QTextBlock top = box.document()->firstBlock();
        if (top.layout()->formats().isEmpty()
            || top.layout()->formats().constLast().format.foreground().color()
                != vantelle::ui::tokenColour(vantelle::syntax::Token::Comment))
            state.SkipWithError("the comment was not coloured");
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        box.viewport()->repaint();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = 1000 * worst;
    state.counters["limit_ms"] = 50;
    state.counters["blocks"] = box.document()->blockCount();
}
BENCHMARK(BM_LongTextKeystrokeAtTop)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    vantelle::bench::preferOffscreen();
    QApplication app(argc, argv);
    return vantelle::bench::runBenchmarks(argc, argv);
}
