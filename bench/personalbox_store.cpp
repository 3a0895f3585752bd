// Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "catalogue/category.h"
#include "personalboxform.h"
#include "personalstore.h"

using namespace vantelle;
using namespace vantelle::personalbox;

namespace {

// Answers each question at once with a refusal: no to confirm(), Cancel to askToSave(), nullopt
// for file names. No dialog opens, so a benchmark iteration cannot hang waiting for a person.
class SilentPrompter final : public Prompter
{
public:
    void warn(QWidget *, const QString &) override { }
    bool confirm(QWidget *, const QString &) override { return false; }
    SaveChoice askToSave(QWidget *, const QString &) override { return SaveChoice::Cancel; }
    std::optional<QString> openFileName(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void openUrl(const QUrl &) override { }
};

enum class Files {
    Missing, // records name absolute paths of code files that are not there
    Written, // records and code files as the box writes them: "personal/001.htm", present
};

// A catalogue whose personal index lists `effects` effects under "Number=count".
struct Catalogue
{
    // Any negative `count` means "as many as there are records", while an explicit one is written
    // as it stands: Catalogue(0, 2000000000) gives an index that claims two billion effects and
    // holds none.
    explicit Catalogue(int effects, int count = -1, Files files = Files::Missing)
    {
        // QFile::open() creates no directories, so both must exist before the files below are
        // opened.
        QDir(dir.path()).mkpath(QStringLiteral("system"));
        QDir(dir.path()).mkpath(QStringLiteral("personal"));
        QByteArray index
            = "[Personal]\r\nNumber=" + QByteArray::number(count < 0 ? effects : count) + "\r\n";
        for (int n = 1; n <= effects; ++n) {
            QByteArray path;
            if (files == Files::Written) {
                // The padding widens short numbers and leaves longer ones whole: 7 becomes
                // "personal/007.htm", 1000 becomes "personal/1000.htm".
                path = "personal/" + QByteArray::number(n).rightJustified(3, '0') + ".htm";
                QFile code(dir.path() + u'/' + QFile::decodeName(path));
                code.open(QIODevice::WriteOnly);
                code.write("<b>" + QByteArray::number(n) + "</b>\r\n");
            } else {
                // Absolute and unpadded, for example ".../personal/7.htm". Only the name goes into
                // the record; no file is created for it.
                path
                    = QFile::encodeName(dir.path()) + "/personal/" + QByteArray::number(n) + ".htm";
            }
            index += CatalogueKey("Personal", n) + "=0|Effect " + QByteArray::number(n) + "|0|"
                + path + "|\r\n";
        }
        // The file is flushed and closed when `file` goes out of scope at the end of the
        // constructor, so a store loaded afterwards reads the whole index.
        QFile file(dir.path() + QStringLiteral("/system/personal.vrn"));
        file.open(QIODevice::WriteOnly);
        file.write(index);
    }
    ExeDir exeDir() const { return ExeDir(dir.path() + u'/'); }
    // Deletes the whole tree when destroyed, so a Catalogue has to outlive the stores and forms
    // that work on it. The benchmarks declare it first for that reason.
    QTemporaryDir dir;
};

// The catalogue is written once, outside the loop. Each iteration makes a new store, so load()
// starts from an unloaded object each time; the store's construction and destruction are part of
// the measured time.
void BM_Load(benchmark::State &state)
{
    const Catalogue catalogue(int(state.range(0)));
    for (auto _ : state) {
        PersonalStore store(catalogue.exeDir());
        store.load();
        benchmark::DoNotOptimize(store.count());
    }
}
BENCHMARK(BM_Load)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A count far beyond the keys: the host lists up to 10000 rows past the last record.
void BM_LoadDamagedCount(benchmark::State &state)
{
    // No records at all under a count of 2000000000, which still fits a 32-bit int (2147483647 at
    // most).
    const Catalogue catalogue(0, 2000000000);
    for (auto _ : state) {
        PersonalStore store(catalogue.exeDir());
        store.load();
        benchmark::DoNotOptimize(store.count());
    }
}
BENCHMARK(BM_LoadDamagedCount)->Unit(benchmark::kMillisecond);

// One effect added and removed again: two code file writes and two index rewrites.
// range(1): the code files are there, named as the box names them.
void BM_AddAndRemove(benchmark::State &state)
{
    const Catalogue catalogue(
        int(state.range(0)), -1, state.range(1) ? Files::Written : Files::Missing);
    // One store serves all iterations. Each remove() takes back the add() before it, so every
    // iteration starts from the same number of effects and the times stay comparable.
    PersonalStore store(catalogue.exeDir());
    store.load();
    QElapsedTimer clock;
    double addSeconds = 0, removeSeconds = 0;
    for (auto _ : state) {
        clock.start();
        const StoreResult added = store.add(QStringLiteral("New"), QStringLiteral("<b>x</b>"));
        addSeconds += double(clock.nsecsElapsed()) / 1e9;
        // Restarting the clock splits the two halves for the counters. The benchmark's own time
        // still covers both.
        clock.start();
        const StoreResult removed = store.remove(added.index);
        removeSeconds += double(clock.nsecsElapsed()) / 1e9;
        // SkipWithError() does not leave the loop by itself, hence the return; the counters are
        // then not set.
        if (!added.ok || !removed.ok) {
            state.SkipWithError("the change was not written");
            return;
        }
    }
    // Mean per iteration in milliseconds: 0.5 s summed over 100 iterations gives 5.
    state.counters["add_ms"] = 1000 * addSeconds / double(state.iterations());
    state.counters["remove_ms"] = 1000 * removeSeconds / double(state.iterations());
}
BENCHMARK(BM_AddAndRemove)
    ->ArgNames({ "effects", "files" })
    ->Args({ 10, 0 })
    ->Args({ 1000, 0 })
    ->Args({ 10000, 0 })
    ->Args({ 1000, 1 })
    ->Args({ 10000, 1 })
    ->Unit(benchmark::kMillisecond);

void BM_OpenForm(benchmark::State &state)
{
    // With range(1) set, the index claims 2000000000 effects whatever range(0) says; otherwise -1
    // makes the count match the records.
    const Catalogue catalogue(
        int(state.range(0)), state.range(1) ? 2000000000 : -1, Files::Written);
    QWidget panel;
    panel.resize(486, 367);
    for (auto _ : state) {
        // The form is a child of `panel`, which outlives the loop, so it is deleted in each
        // iteration; otherwise the forms would pile up until the panel's destructor. Running the
        // pending events first puts the work that opening the form has queued inside the measured
        // time.
        auto *form
            = new PersonalBoxForm(&panel, catalogue.exeDir(), std::make_unique<SilentPrompter>());
        QCoreApplication::processEvents();
        delete form;
    }
}
BENCHMARK(BM_OpenForm)
    ->ArgNames({ "effects", "damaged", "files" })
    ->Args({ 10, 0, 0 })
    ->Args({ 1000, 0, 0 })
    ->Args({ 10000, 0, 0 })
    ->Args({ 0, 1, 0 })
    ->Args({ 1000, 0, 1 })
    ->Args({ 10000, 0, 1 })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, whose constructor picks the platform plugin.
    vantelle::bench::preferOffscreen();
    QApplication app(argc, argv);
    return vantelle::bench::runBenchmarks(argc, argv);
}
