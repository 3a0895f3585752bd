// Opening a help file whose contents are long or deeply nested: what the reader waits for
// before the window answers. The files are compiled with chmcmd into a temporary folder.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "help/helpviewer.h"

using namespace vantelle::help;

namespace {

// Borrowed from main, which sets it before the benchmarks run and keeps the folder alive until
// they are done.
QTemporaryDir *scratch = nullptr;

// Every entry links to index.html, the one page compiled in, so entries differ only by number.
QByteArray entry(int n)
{
    return "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Entry "
        + QByteArray::number(n) + "\"><param name=\"Local\" value=\"index.html\"></OBJECT>";
}

// kind 0: a flat list at the 100,000-line cap; 1: 3,000 lines each a level deeper;
// 2: 3,000 lines each 64 levels down and back.
QString buildChm(int kind)
{
    QByteArray toc = "<UL>";
    if (kind == 0) {
        for (int i = 0; i < 100000; ++i)
            toc += entry(i);
    } else {
        // Kind 1 leaves its lists open, so entry 0 sits two lists deep and entry 2999 sits 3001
        // deep. Kind 2 closes all 64 again, so each entry sits 65 deep, counting the outer list.
        for (int i = 0; i < 3000; ++i) {
            if (kind == 1)
                toc += "<UL>" + entry(i);
            else
                toc += QByteArray("<UL>").repeated(64) + entry(i)
                    + QByteArray("</UL>").repeated(64);
        }
    }
    toc += "</UL>";
    // One subfolder per kind keeps the compiled files apart.
    const QDir dir(scratch->filePath(QString::number(kind)));
    dir.mkpath(QStringLiteral("."));
    const QList<std::pair<QString, QByteArray>> files = {
        { QStringLiteral("index.html"), "<html><body>index</body></html>" },
        { QStringLiteral("toc.hhc"), toc },
        { QStringLiteral("p.hhp"),
            "[OPTIONS]\nCompiled file=x.chm\nDefault topic=index.html\nContents file=toc.hhc\n"
            "Title=T\n\n[FILES]\nindex.html\ntoc.hhc\n" },
    };
    for (const auto &[name, bytes] : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
    }
    // The project file names its files relative to the working directory, so x.chm lands beside
    // them. A failed start, a run past 60 seconds or a nonzero exit code gives an empty path, as a
    // failed write does above.
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(dir.path());
    chmcmd.start(QStringLiteral(VANTELLE_CHMCMD),
        { QStringLiteral("--no-html-scan"), QStringLiteral("p.hhp") });
    if (!chmcmd.waitForFinished(60000) || chmcmd.exitCode() != 0)
        return {};
    return dir.filePath(QStringLiteral("x.chm"));
}

void openLargeContents(benchmark::State &state)
{
    // Compiled before the loop, so the time chmcmd takes is not measured.
    const QString chm = buildChm(int(state.range(0)));
    if (chm.isEmpty()) {
        state.SkipWithError("chmcmd failed");
        return;
    }
    for (auto _ : state) {
        // A fresh viewer per pass, so its construction and destruction are timed with the opening.
        HelpViewer viewer;
        viewer.setHelperPath(QStringLiteral(VANTELLE_RUN_DIR "/vantelle-chm"));
        if (!viewer.openFile(chm)) {
            state.SkipWithError("vantelle-chm is not built");
            return;
        }
    }
}
BENCHMARK(openLargeContents)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, whose constructor picks the platform plugin.
    vantelle::bench::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    scratch = &dir;
    return vantelle::bench::runBenchmarks(argc, argv);
}
