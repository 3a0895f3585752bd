// Opening the manual and showing a page: what a click on the help button costs before
// the window appears; and the contents parser on large plain and hostile files.
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include "help/chmclient.h"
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

// The same through the helper process, as the viewer does it: a process start, the
// open, the contents and one page.
void openManualThroughHelper(benchmark::State &state)
{
    for (auto _ : state) {
        ChmClient client(QStringLiteral(VANTELLE_RUN_DIR "/vantelle-chm"));
        if (client.open(manual) != ChmClient::Opened::Yes) {
            state.SkipWithError("vantelle-chm or ghelp.chm is not built");
            return;
        }
        benchmark::DoNotOptimize(client.tableOfContents());
        benchmark::DoNotOptimize(client.read(client.defaultTopic()));
    }
}
BENCHMARK(openManualThroughHelper)->Unit(benchmark::kMillisecond);

void readPageThroughHelper(benchmark::State &state)
{
    ChmClient client(QStringLiteral(VANTELLE_RUN_DIR "/vantelle-chm"));
    if (client.open(manual) != ChmClient::Opened::Yes) {
        state.SkipWithError("vantelle-chm or ghelp.chm is not built");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(client.read(u"/keys.html"));
}
BENCHMARK(readPageThroughHelper);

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
                   "<param name=\"Local\" value=\"p"
                + n + ".html#s\"></OBJECT>";
        hhc += "</UL>";
    }
    hhc += "</UL>";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSitemap(hhc));
    state.SetBytesProcessed(state.iterations() * hhc.size());
}
BENCHMARK(parseLargeContents)->Arg(100)->Arg(2000);

// 10 MB of contents, plain or built to make a careless parser go quadratic; the hostile
// kinds should cost at most twice the plain one.
constexpr qsizetype contentsSize = 10 * 1000 * 1000;

QByteArray repeatedTo(const QByteArray &head, const QByteArray &unit, const QByteArray &tail)
{
    QByteArray out = head;
    out.reserve(contentsSize + unit.size() + tail.size());
    while (out.size() + tail.size() < contentsSize)
        out += unit;
    return out + tail;
}

QByteArray entry(const QByteArray &name, const QByteArray &local)
{
    return "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + name
        + "\"><param name=\"Local\" value=\"" + local + "\"></OBJECT>\n";
}

QByteArray contents(int kind)
{
    switch (kind) {
    case 0: // a long, ordinary manual
        return repeatedTo("<UL>", entry("Page &amp; more", "folder/page.html#part"), "</UL>");
    case 1: // '&' without ';' in one attribute value
        return repeatedTo("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"",
            "&", "\"></OBJECT></UL>");
    case 2: // '&' runs ending in a far ';' in every entry
        return repeatedTo("<UL>", entry(QByteArray(300, '&') + ";", "a.html"), "</UL>");
    case 3: // a page path climbing out of the file
        return repeatedTo("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Local\" value=\"",
            "../", "a.html\"></OBJECT></UL>");
    case 4: // lists nested far past the depth kept
        return repeatedTo("", "<UL>" + entry("D", "d.html"), "");
    case 5: // tags that never close their attribute list
        return repeatedTo("<UL><LI><OBJECT type=\"text/sitemap\"><param ", "a=b ", "");
    case 6: // opening brackets and comment starts
        return repeatedTo("<UL>", "<<!-<x", "");
    default: // quotes that pair up only far away
        return repeatedTo("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"", "'x ", "\">");
    }
}

void parseTenMegabytes(benchmark::State &state)
{
    const QByteArray hhc = contents(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSitemap(hhc));
    state.SetBytesProcessed(state.iterations() * hhc.size());
}
BENCHMARK(parseTenMegabytes)
    ->ArgName("kind")
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
