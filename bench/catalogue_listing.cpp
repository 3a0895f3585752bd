/*
 * Times reading a generated category index through CategoryListing::read against a bare read and
 * split of the same file, then Big5 decoding and encoding on generated text and on random bytes.
 * The two file benchmarks share one temporary index file per entry count, built on first use and
 * kept until the process ends. The generators use fixed seeds, so repeated runs work on the same
 * bytes, and the input is prepared before the timed loops start.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/listing.h"

using namespace vantelle;

namespace {

const char16_t NameChars[] = u"滑鼠跟隨彩色文字時鐘日曆動態圖片選單特效背景閃爍漂浮星星雪花飄落視窗"
                             u"標題欄狀態列捲動跑馬燈按鈕變色連結提示框倒數計時器四育";

QByteArray randomName(QRandomGenerator &random)
{
    QString name;
    // bounded(8) gives 0 to 7, so a name has 4 to 11 characters. The index below stops short of
    // the last array element, the terminating zero, which must not end up in a name.
    const int length = 4 + random.bounded(8);
    for (int i = 0; i < length; ++i)
        name += QChar(NameChars[random.bounded(int(std::size(NameChars)) - 1)]);
    return big5::encodeLine(name);
}

// A catalogue index file whose "Good" section holds `count` effects, other sections beside.
QByteArray indexFile(int count)
{
    QRandomGenerator random(950);
    QByteArray out = "[Time]\r\nNumber=2\r\nTime001=0|x|0|\r\nTime002=0|y|0|\r\n";
    out += "[Good]\r\nNumber=" + QByteArray::number(count) + "\r\n";
    for (int n = 1; n <= count; ++n) {
        out += CatalogueKey("Good", n) + '=';
        // About one entry in four takes the "1|" form; n = 9 gives banner9.gif and wizard2.vrn,
        // since 9 % 7 is 2.
        if (random.bounded(4) == 0) {
            out += "1|" + randomName(random) + "|1|banner" + QByteArray::number(n) + ".gif|wizard"
                + QByteArray::number(n % 7) + ".vrn|\r\n";
        } else {
            // 0 to 3 images. The count is written ahead of the names and has to match them: entry
            // 5 with two images ends in 2|img5_0.gif|img5_1.gif| before the line break.
            const int images = random.bounded(4);
            out += "0|" + randomName(random) + '|' + QByteArray::number(images) + '|';
            for (int i = 0; i < images; ++i)
                out += "img" + QByteArray::number(n) + '_' + QByteArray::number(i) + ".gif|";
            out += "\r\n";
        }
    }
    out += "[Other]\r\nNumber=0\r\n";
    return out;
}

struct Fixture
{
    QTemporaryDir dir;
    // Initialised from dir, so it has to stay declared after it.
    ExeDir exeDir { dir.path() };
    QString path;
    qint64 size = 0;
};

const Fixture &fixture(int count)
{
    // The benchmark library may call a benchmark function several times per argument; the map lets
    // those calls reuse one file. Entries are never erased, so the returned reference stays valid.
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto &f = made[count];
    if (!f) {
        f = std::make_unique<Fixture>();
        QDir().mkpath(f->dir.filePath(QStringLiteral("system")));
        f->path = indexFilePath(f->exeDir, EffectCategory::Good);
        // Closes at the end of this block, which flushes the bytes before a benchmark opens the
        // path.
        QFile file(f->path);
        file.open(QIODevice::WriteOnly);
        const QByteArray bytes = indexFile(count);
        file.write(bytes);
        f->size = bytes.size();
    }
    return *f;
}

void BM_Listing(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        const CategoryListing listing = CategoryListing::read(f.exeDir, EffectCategory::Good);
        benchmark::DoNotOptimize(listing.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_Listing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: one plain read of the same file, split into lines.
void BM_PlainReadSplit(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        // Each piece is a copy that keeps its carriage return, and the final line break adds one
        // empty piece.
        const QList<QByteArray> lines = file.readAll().split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * f.size);
}
BENCHMARK(BM_PlainReadSplit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// About 1 MB of an effect code file: markup and script with Chinese text in it.
QByteArray codeFile()
{
    QRandomGenerator random(1);
    QByteArray out;
    while (out.size() < (1 << 20)) {
        out += "<div style=\"position:absolute;left:" + QByteArray::number(random.bounded(800))
            + "px\">" + randomName(random) + "</div>\r\n";
        out += "  document.write('" + randomName(random) + randomName(random) + "');\r\n";
    }
    return out;
}

void BM_Big5Decode(benchmark::State &state)
{
    const QByteArray bytes = codeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(big5::decode(bytes).size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Big5Decode)->Unit(benchmark::kMillisecond);

void BM_Big5Encode(benchmark::State &state)
{
    const QString text = big5::decode(codeFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(big5::encode(text).size());
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Big5Encode)->Unit(benchmark::kMillisecond);

// The worst case for the run splitting: 1 MB of random bytes.
void BM_Big5RandomBytes(benchmark::State &state)
{
    QRandomGenerator random(2);
    // Left uninitialised because the loop below sets each byte, to a value from 0 to 255.
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    for (auto _ : state)
        benchmark::DoNotOptimize(big5::encodeLine(big5::decode(bytes)).size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Big5RandomBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
