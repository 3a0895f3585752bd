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

#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "search/matcher.h"
#include "search/searchindex.h"

using namespace vantelle;

namespace {

constexpr int EffectCount = 10000;

const char16_t *const Words[] = { u"數位", u"時鐘", u"倒數", u"計時器", u"日曆", u"跑馬燈", u"閃爍",
    u"彩虹", u"文字", u"滑鼠", u"跟隨", u"星星", u"雪花", u"飄落", u"視窗", u"標題欄", u"狀態列",
    u"捲動", u"按鈕", u"變色", u"連結", u"提示框", u"背景", u"漸層", u"圖片", u"輪播", u"選單",
    u"下拉", u"彈出", u"四季", u"教育", u"星期", u"農曆", u"問候", u"秒針", u"鬧鐘", u"特效" };

QString words(QRandomGenerator &random, int from, int to)
{
    QString text;
    const int count = from + random.bounded(to - from + 1);
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf16(Words[random.bounded(int(std::size(Words)))]);
    return text;
}

// Markup, style and script with Chinese comments and text, as the catalogue's code is.
QByteArray codeOf(QRandomGenerator &random, qsizetype size)
{
    QByteArray out;
    while (out.size() < size) {
        const QString n = QString::number(random.bounded(100000));
        const QString text = u"<!-- " + words(random, 2, 6) + u" -->\n<style>\n  .fx" + n
            + u" { position: absolute; left: " + QString::number(random.bounded(800))
            + u"px; color: #" + QString::number(random.bounded(0xFFFFFF), 16) + u"; }\n</style>\n"
            + u"<div id=\"fx" + n + u"\" title=\"" + words(random, 1, 3) + u"\">"
            + words(random, 2, 12) + u"</div>\n<script>\n// " + words(random, 2, 6)
            + u"\nfunction fx" + n + u"() {\n  var el = document.getElementById('fx" + n
            + u"');\n  el.innerHTML = '" + words(random, 1, 4) + u"';\n  setTimeout('fx" + n
            + u"()', " + QString::number(100 + random.bounded(900)) + u");\n}\n</script>\n";
        out += big5::encode(text);
    }
    out.truncate(size);
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Categories 0 to 8 share the effects; about one in eight is a wizard without code.
struct Catalogue
{
    QTemporaryDir dir;
    ExeDir exeDir { dir.path() + u'/' };
    QStringList codePaths;
    qint64 codeBytes = 0;

    Catalogue()
    {
        QRandomGenerator random(17);
        QByteArray index;
        const int perCategory = EffectCount / 9 + 1;
        int made = 0;
        for (int c = 0; c < 9 && made < EffectCount; ++c) {
            const auto category = EffectCategory(c);
            const QByteArray section = categoryInfo(category).section;
            const int count = std::min(perCategory, EffectCount - made);
            index += '[' + section + "]\r\nNumber=" + QByteArray::number(count) + "\r\n";
            for (int n = 1; n <= count; ++n) {
                const QByteArray name = big5::encodeLine(words(random, 2, 5));
                if (random.bounded(8) == 0) {
                    index += CatalogueKey(section, n) + "=1|" + name + "|0|wizard.vrn|\r\n";
                } else {
                    index += CatalogueKey(section, n) + "=0|" + name + "|0|\r\n";
                    const QString path = effectCodeFilePath(exeDir, category, n);
                    const QByteArray code = codeOf(random, 1024 + random.bounded(4 * 1024 + 1));
                    writeFile(path, code);
                    codePaths << path;
                    codeBytes += code.size();
                }
            }
            made += count;
        }
        writeFile(exeDir.file(u"system/jsp.vrn"), index);
    }
};

Catalogue &catalogue()
{
    static Catalogue made;
    return made;
}

double secondsOf(QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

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
        memory = index.memoryBytes();
        indexed = qsizetype(index.entries().size());

        clock.start();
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
    state.counters["ratio"] = buildSeconds / aloneSeconds;
    state.counters["limit"] = 2.0;
    state.counters["memory_ratio"] = double(memory) / double(cat.codeBytes);
    state.counters["memory_limit"] = 2.0;
}
BENCHMARK(BM_BuildIndex)->MinTime(3.0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Queries typed one character at a time: a common word, a rare one, Chinese, absent ones.
const char16_t *const Queries[]
    = { u"settimeout", u"getelementbyid fx42", u"倒數計時", u"zqxjv", u"absolute 鬧鐘 nothing" };

void BM_Keystroke(benchmark::State &state)
{
    Catalogue &cat = catalogue();
    static const auto index
        = std::make_shared<const search::SearchIndex>(search::SearchIndex::build(cat.exeDir, cat.exeDir));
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
    std::vector<double> typed(std::size_t(query.size()) + 1),
        scanned(std::size_t(query.size()) + 1);
    QElapsedTimer clock;
    for (auto _ : state) {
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
            const QByteArray term = big5::encodeLine(last.isEmpty() ? prefix : last);
            clock.start();
            int hits = 0;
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
BENCHMARK(BM_Keystroke)
    ->ArgName("query")
    ->DenseRange(0, int(std::size(Queries)) - 1)
    ->MinTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
