// One more typed character in the real window's search field over the generated
// catalogue of 10,000 effects: matching, the list's new rows and their painting.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>

#include <benchmark/benchmark.h>

#include "application.h"
#include "benchmain.h"
#include "fakeseam.h"
#include "searchcatalogue.h"
#include "ui/form_main.h"

using namespace vantelle;

namespace {

const char16_t *const Queries[] = { u"settimeout", u"getelementbyid fx42", u"倒數計時", u"zqxjv" };

// Each timed keystroke covers the key event, a forced repaint of the result list and the events
// that follow. Building the window and waiting for the search to be ready happen before the loop.
void BM_WindowKeystroke(benchmark::State &state)
{
    searchbench::Catalogue &cat = searchbench::catalogue();
    // Declared before the window, which uses it, so that it is destroyed after it.
    FakeSeam seam;
    ui::TForm_Main window(cat.exeDir, seam);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the main window was not exposed");
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("Edit_Search"));
    auto *count = window.findChild<QLabel *>(QStringLiteral("Label_SearchCount"));
    auto *results = window.findChild<QListView *>(QStringLiteral("ListView_Search"));
    QElapsedTimer wait;
    wait.start();
    // Polls until the label shows something other than "…", for 60 s at most. qWait() keeps the
    // event loop running in between, which a plain sleep would block.
    while (count->text() == QStringLiteral("…") && wait.elapsed() < 60000)
        QTest::qWait(20);

    const QString query = QString::fromUtf16(Queries[state.range(0)]);
    std::vector<double> typed(std::size_t(query.size()) + 1);
    QElapsedTimer clock;
    for (auto _ : state) {
        // Emptying the field and handling the events this causes stay outside the clock, so the
        // first character does not pay for them.
        field->clear();
        QCoreApplication::processEvents();
        double total = 0;
        for (qsizetype k = 0; k < query.size(); ++k) {
            clock.start();
            // The character travels as the event's text, so Chinese characters, which have no key
            // code of their own, take the same path as Latin ones.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(query[k]), {});
            // repaint() paints before it returns, whereas update() would only schedule it.
            results->viewport()->repaint();
            QCoreApplication::processEvents();
            const double t = double(clock.nsecsElapsed()) / 1e9;
            typed[std::size_t(k) + 1] += t;
            total += t;
        }
        state.SetIterationTime(total);
    }
    double worst = 0;
    // Slot 0 is always 0 and cannot win the maximum.
    for (double t : typed)
        worst = std::max(worst, 1000 * t / double(state.iterations()));
    state.SetLabel(query.toStdString());
    state.counters["worst_keystroke_ms"] = worst;
    state.counters["limit_ms"] = 30;
    // Rows left by the last iteration, that is, for the complete query.
    state.counters["matches"] = results->model()->rowCount();
}
BENCHMARK(BM_WindowKeystroke)
    ->ArgName("query")
    ->DenseRange(0, int(std::size(Queries)) - 1)
    ->MinTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    vantelle::bench::preferOffscreen();
    QApplication app(argc, argv);
    vantelle::app::substituteFonts();
    return vantelle::bench::runBenchmarks(argc, argv);
}
