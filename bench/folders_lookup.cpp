// What the case-insensitive lookup costs a selection: a name spelt as on disk (the usual
// case) against one that differs in case, in a code folder of `entries` files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "folders/nocase.h"

namespace {

QString codeFolder(QTemporaryDir &dir, int entries)
{
    const QString folder = dir.path() + QStringLiteral("/picture/");
    QDir().mkpath(folder);
    for (int n = 1; n <= entries; ++n) {
        QFile file(folder + QString::number(n).rightJustified(3, u'0') + QStringLiteral(".BOS"));
        file.open(QIODevice::WriteOnly);
    }
    return dir.path() + u'/';
}

void exactName(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = codeFolder(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vantelle::findNoCase(root, QStringLiteral("picture/007.BOS")));
}

void otherCase(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = codeFolder(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vantelle::findNoCase(root, QStringLiteral("PICTURE/007.bos")));
}

} // namespace

BENCHMARK(exactName)->Arg(10)->Arg(1000);
BENCHMARK(otherCase)->Arg(10)->Arg(1000);
BENCHMARK_MAIN();
