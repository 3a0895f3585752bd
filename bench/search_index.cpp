// The search over a generated catalogue of 10,000 effects with 1-5 KB of code each:
// building the index beside reading and decoding the files, one more typed character
// beside a plain QByteArray::indexOf scan of all the code bytes, and the index's memory.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

#include "search/matcher.h"
#include "search/searchindex.h"
#include "searchcatalogue.h"

using namespace vantelle;
using searchbench::Catalogue;
using searchbench::catalogue;

namespace {

// Reads the clock without restarting it, so the caller must have called start(): 2500000 ns gives
// 0.0025.
double secondsOf(QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// Times the index build, then a plain read and decode of the same files, in the same iteration, so
// that a change in machine load touches both. Only the build counts as the iteration's time; the
// second figure feeds the ratio.
void BM_BuildIndex(benchmark::State &state)
{
    Catalogue &cat = catalogue();
    double buildSeconds = 0, aloneSeconds = 0;
    qsizetype memory = 0, indexed = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const search::SearchIndex index = search::SearchIndex::build(cat.exeDir, cat.exeDir);
        const double build = secondsOf(clock);
        // Overwritten in each iteration, so the counters show the last index. Both are read after
        // the build time was taken, and the index is destroyed only at the end of the iteration,
        // outside both timings.
        memory = index.memoryBytes();
        indexed = qsizetype(index.entries().size());

        clock.start();
        // The sum gives the decoded texts a use, and DoNotOptimize() below keeps the compiler from
        // dropping the work.
        qsizetype chars = 0;
        for (const QString &path : cat.codePaths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            chars += big5::decode(file.readAll()).size();
        }
        benchmark::DoNotOptimize(chars);
        const double alone = secondsOf(clock);
        state.SetIterationTime(build);
        buildSeconds += build;
        aloneSeconds += alone;
    }
    const double n = double(state.iterations());
    state.counters["effects"] = double(indexed);
    state.counters["code_MB"] = double(cat.codeBytes) / 1e6;
    state.counters["build_ms"] = 1000 * buildSeconds / n;
    state.counters["read_decode_ms"] = 1000 * aloneSeconds / n;
    // Both sums cover the same iterations, so this equals the ratio of the means: 1.8 s against
    // 1.2 s gives 1.5. The limits are printed beside the figures for comparison; exceeding one
    // does not fail the run.
    state.counters["ratio"] = buildSeconds / aloneSeconds;
    state.counters["limit"] = 2.0;
    state.counters["memory_ratio"] = double(memory) / double(cat.codeBytes);
    state.counters["memory_limit"] = 2.0;
}
BENCHMARK(BM_BuildIndex)->MinTime(3.0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Queries typed one character at a time: a common word, a rare one, Chinese, absent ones.
const char16_t *const Queries[]
    = { u"settimeout", u"getelementbyid fx42", u"倒數計時", u"zqxjv", u"absolute 鬧鐘 nothing" };

// One iteration types a whole query, one prefix after another, and its time is the sum of the
// update() calls. The scan that serves as yardstick runs between them and is left out of that
// time.
void BM_Keystroke(benchmark::State &state)
{
    Catalogue &cat = catalogue();
    // Static, because the library calls this function several times, for each query and while it
    // settles the iteration count. The index is built once and shared by all those calls.
    static const auto index = std::make_shared<const search::SearchIndex>(
        search::SearchIndex::build(cat.exeDir, cat.exeDir));
    // The files are held in memory, so the yardstick measures the byte scan alone, without disk
    // reads.
    static const std::vector<QByteArray> code = [&] {
        std::vector<QByteArray> files;
        for (const QString &path : cat.codePaths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.push_back(file.readAll());
        }
        return files;
    }();
    const QString query = QString::fromUtf16(Queries[state.range(0)]);
    // Slot k sums the times for the prefix of k characters. Slot 0 stays unused, hence the extra
    // element.
    std::vector<double> typed(std::size_t(query.size()) + 1),
        scanned(std::size_t(query.size()) + 1);
    QElapsedTimer clock;
    for (auto _ : state) {
        // A new matcher per iteration, so that nothing kept from the full query of the last round
        // can speed up its first character.
        search::Matcher matcher(index);
        matcher.update(u""); // the search as it opens
        double total = 0;
        for (qsizetype k = 1; k <= query.size(); ++k) {
            const QString prefix = query.left(k);
            clock.start();
            benchmark::DoNotOptimize(matcher.update(prefix).size());
            const double t = secondsOf(clock);
            typed[std::size_t(k)] += t;
            total += t;

            // The yardstick: one indexOf per file for the last term as typed, in Big5.
            const QString last = prefix.section(u' ', -1, -1, QString::SectionSkipEmpty);
            // "getelementbyid fx" scans for "fx", and "getelementbyid " with its trailing space
            // still for "getelementbyid". The whole prefix is used only when it holds no term.
            // Encoding comes before the clock starts, so the scan is not charged for it.
            const QByteArray term = big5::encodeLine(last.isEmpty() ? prefix : last);
            clock.start();
            int hits = 0;
            // Counts files, not occurrences. indexOf() stops at the first match, so a frequent
            // term is cheap while an absent one reads every byte.
            for (const QByteArray &file : code)
                hits += file.indexOf(term) >= 0;
            benchmark::DoNotOptimize(hits);
            scanned[std::size_t(k)] += secondsOf(clock);
        }
        state.SetIterationTime(total);
    }
    const double n = double(state.iterations());
    double worstMs = 0, worstRatio = 0;
    std::size_t worstAt = 1, slowestAt = 1;
    // Starts at 1, as slot 0 was never filled and would give 0/0. Both maxima are taken over
    // per-prefix means, and separately: the slowest prefix need not be the one with the worst
    // ratio.
    for (std::size_t k = 1; k < typed.size(); ++k) {
        if (1000 * typed[k] / n > worstMs) {
            worstMs = 1000 * typed[k] / n;
            slowestAt = k;
        }
        if (typed[k] / scanned[k] > worstRatio) {
            worstRatio = typed[k] / scanned[k];
            worstAt = k;
        }
    }
    state.SetLabel(query.toStdString() + " (worst ratio at \""
        + query.left(qsizetype(worstAt)).toStdString()
        + "\": " + std::to_string(1000 * typed[worstAt] / n) + " ms vs "
        + std::to_string(1000 * scanned[worstAt] / n) + " ms; slowest at \""
        + query.left(qsizetype(slowestAt)).toStdString() + "\")");
    state.counters["worst_keystroke_ms"] = worstMs;
    state.counters["worst_ratio_to_indexOf"] = worstRatio;
    state.counters["limit_ms"] = 30;
    state.counters["limit_ratio"] = 3;
}
// DenseRange includes its end, hence the - 1: five queries run as 0 to 4.
BENCHMARK(BM_Keystroke)
    ->ArgName("query")
    ->DenseRange(0, int(std::size(Queries)) - 1)
    ->MinTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
