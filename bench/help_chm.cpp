// Opening the manual and showing a page: what a click on the help button costs before
// the window appears.
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include "help/chmfile.h"
#include "help/pagetext.h"
#include "help/sitemap.h"

using namespace vantelle::help;

namespace {

const QString manual = QStringLiteral(VANTELLE_RUN_DIR "/ghelp.chm");

void openManual(benchmark::State &state)
{
    for (auto _ : state) {
        ChmFile file;
        benchmark::DoNotOptimize(file.open(manual));
        benchmark::DoNotOptimize(file.tableOfContents());
    }
}
BENCHMARK(openManual);

void readPage(benchmark::State &state, const QString &path)
{
    ChmFile file;
    if (!file.open(manual)) {
        state.SkipWithError("ghelp.chm is not built");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePage(file.read(path).value_or(QByteArray())));
}
BENCHMARK_CAPTURE(readPage, exact_name, QStringLiteral("/keys.html"));
BENCHMARK_CAPTURE(readPage, other_case, QStringLiteral("KEYS.HTML"));
BENCHMARK_CAPTURE(readPage, missing, QStringLiteral("/no-such.html"));

// A table of contents of n pages, each with three sections.
void parseLargeContents(benchmark::State &state)
{
    QByteArray hhc = "<UL>";
    for (int i = 0; i < state.range(0); ++i) {
        const QByteArray n = QByteArray::number(i);
        hhc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Page " + n
            + "\"><param name=\"Local\" value=\"p" + n + ".html\"></OBJECT><UL>";
        for (int s = 0; s < 3; ++s)
            hhc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Part\">"
                   "<param name=\"Local\" value=\"p" + n + ".html#s\"></OBJECT>";
        hhc += "</UL>";
    }
    hhc += "</UL>";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSitemap(hhc));
    state.SetBytesProcessed(state.iterations() * hhc.size());
}
BENCHMARK(parseLargeContents)->Arg(100)->Arg(2000);

} // namespace

BENCHMARK_MAIN();
