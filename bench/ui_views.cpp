// What the window adds on top of the catalogue layer: switching to a large category, and
// showing a large code file, each timed through the real main window over a generated
// catalogue and set beside the catalogue work alone, in the same run.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <benchmark/benchmark.h>

#include "application.h"
#include "benchmain.h"
#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/listing.h"
#include "fakeseam.h"
#include "paintcounter.h"
#include "ui/codebox.h"
#include "ui/codeview.h"
#include "ui/form_main.h"

using namespace vantelle;
using vantelle::bench::reportRatio;

namespace {

// --- Realistic catalogue text ---------------------------------------------------------

// Words effect names and code comments are made of; 四 and 育 carry a 0x7C trail byte.
const char16_t *const Words[] = {
    u"數位",
    u"時鐘",
    u"倒數",
    u"計時器",
    u"日曆",
    u"萬年曆",
    u"世界時間",
    u"跑馬燈",
    u"閃爍",
    u"彩虹",
    u"文字",
    u"滑鼠",
    u"跟隨",
    u"星星",
    u"雪花",
    u"飄落",
    u"視窗",
    u"標題欄",
    u"狀態列",
    u"捲動",
    u"按鈕",
    u"變色",
    u"連結",
    u"提示框",
    u"背景",
    u"漸層",
    u"圖片",
    u"輪播",
    u"選單",
    u"下拉",
    u"彈出",
    u"四季",
    u"教育",
    u"星期",
    u"農曆",
    u"節日",
    u"問候",
    u"上午",
    u"下午",
    u"秒針",
    u"指針",
    u"電子錶",
    u"沙漏",
    u"鬧鐘",
    u"（十二小時制）",
    u"（二十四小時制）",
    u"特效",
};

QString words(QRandomGenerator &random, int from, int to)
{
    QString text;
    const int count = from + random.bounded(to - from + 1);
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf16(Words[random.bounded(int(std::size(Words)))]);
    return text;
}

// One [Time] record: mostly plain effects with a few images, some wizards.
QByteArray timeRecord(QRandomGenerator &random, int n)
{
    const QByteArray name = big5::encodeLine(words(random, 2, 6));
    if (random.bounded(8) == 0)
        return "1|" + name + "|0|clock" + QByteArray::number(n % 5) + ".vrn|";
    QByteArray record = "0|" + name + '|';
    const int images = random.bounded(4);
    record += QByteArray::number(images) + '|';
    for (int i = 0; i < images; ++i)
        record += "time" + QByteArray::number(n) + '_' + QByteArray::number(i) + ".gif|";
    return record;
}

// A catalogue index with a small [Good] (the window's start-up category) and `timeCount`
// records in [Time], other sections beside.
QByteArray indexFile(int timeCount)
{
    QRandomGenerator random(950);
    QByteArray out = "[Good]\r\nNumber=2\r\nGood001=1|" + big5::encodeLine(u"橫幅廣告")
        + "|0|banner.vrn|\r\n" + "Good002=0|" + big5::encodeLine(u"數位時鐘") + "|0|\r\n";
    out += "[Time]\r\nNumber=" + QByteArray::number(timeCount) + "\r\n";
    for (int n = 1; n <= timeCount; ++n)
        out += CatalogueKey("Time", n) + '=' + timeRecord(random, n) + "\r\n";
    out += "[Text]\r\nNumber=1\r\nText001=0|" + big5::encodeLine(u"打字效果") + "|0|\r\n";
    return out;
}

// About 1 MB of an effect code file as the catalogue holds them: markup, style and script
// with Chinese comments, strings and text, CR LF line ends, lines of mixed length.
QByteArray codeFile(qsizetype size, quint32 seed = 1)
{
    QRandomGenerator random(seed);
    QString text;
    QByteArray out;
    int part = 0;
    while (out.size() < size) {
        text.clear();
        ++part;
        text += u"<!-- " + words(random, 3, 10) + u" -->\n";
        text += u"<style>\n  .fx" + QString::number(part) + u" { position: absolute; left: "
            + QString::number(random.bounded(800)) + u"px; top: "
            + QString::number(random.bounded(600)) + u"px; color: #"
            + QString::number(random.bounded(0xFFFFFF), 16)
            + u"; font: 12px \"細明體\", sans-serif; }\n</style>\n";
        text += u"<div class=\"fx" + QString::number(part) + u"\" title=\"" + words(random, 1, 3)
            + u"\">" + words(random, 4, 30) + u"</div>\n";
        text += u"<script>\n// " + words(random, 2, 8) + u"\nfunction fx" + QString::number(part)
            + u"() {\n  var names = ['" + words(random, 1, 2) + u"', '" + words(random, 1, 2)
            + u"', '" + words(random, 1, 2) + u"'];\n  for (var i = 0; i < names.length; i++) {\n"
            + u"    document.getElementById('fx" + QString::number(part)
            + u"').innerHTML += '<span>' + names[i] + '</span>';\n  }\n" + u"  window.status = '"
            + words(random, 2, 12) + u"';\n" + u"  setTimeout('fx" + QString::number(part)
            + u"()', " + QString::number(100 + random.bounded(900)) + u");\n}\n</script>\n\n";
        out += big5::encode(text);
    }
    const qsizetype cut = out.lastIndexOf("\r\n", size - 1);
    out.truncate(cut + 2);
    return out;
}

// --- A window over a generated catalogue -----------------------------------------------

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Catalogue
{
    QTemporaryDir dir;
    ExeDir exeDir { dir.path() };
    FakeSeam seam;
    std::unique_ptr<ui::TForm_Main> window;

    explicit Catalogue(const QByteArray &index)
    {
        writeFile(exeDir.file(u"system/jsp.vrn"), index);
    }

    void open()
    {
        window = std::make_unique<ui::TForm_Main>(exeDir, seam);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window was not exposed");
        QCoreApplication::processEvents();
    }
    template <typename T> T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
};

using vantelle::bench::PaintCounter;

// Runs the event loop until the widget has painted since `before` paints: a change shows in
// a second pass at the latest (the list lays its rows out in a timer, then paints), so
// this stops well within its bound. False when it never painted.
bool processUntilPainted(const PaintCounter &painted, int before)
{
    for (int pass = 0; pass < 100 && painted.paints == before; ++pass)
        QCoreApplication::processEvents();
    return painted.paints != before;
}

// --- Switching to a category of 10,000 effects ------------------------------------------

// range(1) 1: the category was shown just before, as when switching back and forth; 0: its
// rows are drawn for the first time (the list's kept row pictures are dropped by a change
// of face while the small category shows).
void BM_SwitchToLargeCategory(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool shownBefore = state.range(1) != 0;
    Catalogue cat(indexFile(count));
    cat.open();
    auto *good = cat.child<QToolButton>("ToolButton_Good");
    auto *time = cat.child<QToolButton>("ToolButton_Time");
    auto *list = cat.child<QAbstractItemView>("ListView_JspName");
    PaintCounter painted(list->viewport());
    const QFont face = list->font();
    QFont otherFace = face;
    otherFace.setItalic(!face.italic());

    QElapsedTimer clock;
    double windowSeconds = 0, aloneSeconds = 0;
    for (auto _ : state) {
        // From a window with nothing left to paint, to the new list painted: the clock
        // takes both button repaints, the listing, the list's layout and its first paint.
        if (!shownBefore)
            list->setFont(otherFace);
        QTest::mouseClick(good, Qt::LeftButton);
        if (!processUntilPainted(painted, painted.paints)) {
            state.SkipWithError("the list did not show the small category");
            return;
        }
        if (!shownBefore) {
            const int before = painted.paints;
            list->setFont(face);
            processUntilPainted(painted, before);
        }
        QCoreApplication::processEvents();
        const int paintsBefore = painted.paints;

        clock.start();
        QTest::mouseClick(time, Qt::LeftButton);
        const bool shown = processUntilPainted(painted, paintsBefore);
        const double window = double(clock.nsecsElapsed()) / 1e9;

        clock.start();
        const CategoryListing listing = CategoryListing::read(cat.exeDir, EffectCategory::Time);
        benchmark::DoNotOptimize(listing.rowCount());
        const double alone = double(clock.nsecsElapsed()) / 1e9;

        if (list->model()->rowCount() != count || !shown) {
            state.SkipWithError("the list did not show the category");
            return;
        }
        state.SetIterationTime(window);
        windowSeconds += window;
        aloneSeconds += alone;
    }
    reportRatio(state, windowSeconds, aloneSeconds, 2.0);
}
BENCHMARK(BM_SwitchToLargeCategory)
    ->ArgNames({ "records", "shown_before" })
    ->ArgsProduct({ { 1000, 10000, 100000 }, { 1, 0 } })
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Selecting a row of a large category ----------------------------------------------

// The last row against the first, in turns, each from the middle one and until the code box
// has painted the effect's code: a selection must not scan the whole index.
void BM_SelectLastRow(benchmark::State &state)
{
    const int count = int(state.range(0));
    Catalogue cat(indexFile(count));
    const int rows[] = { 0, count / 2, count - 1 };
    // All three plain effects with a code file, whatever the generator drew.
    QByteArray index = indexFile(count);
    for (const int row : rows) {
        const QByteArray key = CatalogueKey("Time", row + 1);
        index.replace(QByteArray(key + "=1|"), QByteArray(key + "=0|"));
        const QString text = u"<script>\n// 第" + QString::number(row + 1)
            + u"個特效\ndocument.write('時間');\n</script>\n";
        writeFile(
            effectCodeFilePath(cat.exeDir, EffectCategory::Time, row + 1), big5::encode(text));
    }
    writeFile(cat.exeDir.file(u"system/jsp.vrn"), index);
    cat.open();
    QTest::mouseClick(cat.child<QToolButton>("ToolButton_Time"), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *list = cat.child<QAbstractItemView>("ListView_JspName");
    auto *code = cat.child<QPlainTextEdit>("RichEdit_Code");
    if (list->model()->rowCount() != count) {
        state.SkipWithError("the list did not show the category");
        return;
    }
    PaintCounter painted(code->viewport());
    // Selecting as the arrow keys and a click do, through the list's selection; false
    // when the code box did not show that row's code.
    auto select = [&](int row) {
        const int before = painted.paints;
        list->setCurrentIndex(list->model()->index(row, 0));
        return processUntilPainted(painted, before)
            && code->toPlainText().contains(u"第" + QString::number(row + 1) + u"個特效");
    };

    QElapsedTimer clock;
    double lastSeconds = 0, firstSeconds = 0;
    for (auto _ : state) {
        bool shown = select(rows[1]);
        clock.start();
        shown = select(rows[0]) && shown;
        const double first = double(clock.nsecsElapsed()) / 1e9;
        shown = select(rows[1]) && shown;
        clock.start();
        shown = select(rows[2]) && shown;
        const double last = double(clock.nsecsElapsed()) / 1e9;
        if (!shown) {
            state.SkipWithError("the code box did not show the selected effect");
            return;
        }
        state.SetIterationTime(last);
        lastSeconds += last;
        firstSeconds += first;
    }
    reportRatio(state, lastSeconds, firstSeconds, 2.0, "last_ms", "first_ms");
}
BENCHMARK(BM_SelectLastRow)
    ->ArgName("records")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Showing a 1 MB effect code file ------------------------------------------------------

void BM_ShowLargeCodeFile(benchmark::State &state)
{
    // Row 0 a small effect to step away to, row 1 one of range(1) MB; with range(2), rows 1
    // and 2 two different files of that size in turns, so that no line the code box drew
    // before comes again. range(0) records in [Time] besides, as every selection looks its
    // record up in the index.
    const int count = int(state.range(0));
    const bool newFile = state.range(2) != 0;
    const int largeFiles = newFile ? 2 : 1;
    if (count < 1 + largeFiles) {
        state.SkipWithError("too few records for the files");
        return;
    }
    Catalogue cat(indexFile(count));
    writeFile(effectCodeFilePath(cat.exeDir, EffectCategory::Time, 1),
        big5::encode(u"<script>\n// 小特效\ndocument.write('時間');\n</script>\n"));
    QStringList largePaths;
    QList<QByteArray> large;
    for (int i = 0; i < largeFiles; ++i) {
        largePaths.append(effectCodeFilePath(cat.exeDir, EffectCategory::Time, 2 + i));
        large.append(codeFile(qsizetype(state.range(1)) << 20, quint32(1 + i)));
        writeFile(largePaths.last(), large.last());
    }
    // The rows must be plain effects whatever the generator drew.
    {
        QByteArray index = indexFile(count);
        for (int row = 1; row <= 1 + largeFiles; ++row) {
            const QByteArray key = CatalogueKey("Time", row);
            index.replace(QByteArray(key + "=1|"), QByteArray(key + "=0|"));
        }
        writeFile(cat.exeDir.file(u"system/jsp.vrn"), index);
    }
    cat.open();
    QTest::mouseClick(cat.child<QToolButton>("ToolButton_Time"), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *list = cat.child<QAbstractItemView>("ListView_JspName");
    auto *code = cat.child<vantelle::ui::CodeBox>("RichEdit_Code");
    // A long text is painted by the box's read-only view, a short one by the editor.
    PaintCounter painted(code->viewport());
    PaintCounter viewPainted(code->findChild<vantelle::ui::CodeView *>()->viewport());

    auto clickRow = [list](int row) {
        const QModelIndex index = list->model()->index(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    };

    QElapsedTimer clock;
    double windowSeconds = 0, aloneSeconds = 0;
    int shown = 0;
    for (auto _ : state) {
        shown = (shown + 1) % largeFiles;
        clickRow(0);
        QCoreApplication::processEvents();
        const int paintsBefore = painted.paints + viewPainted.paints;

        clock.start();
        clickRow(1 + shown);
        QCoreApplication::processEvents();
        const double window = double(clock.nsecsElapsed()) / 1e9;

        clock.start();
        {
            QFile file(largePaths[shown]);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(big5::decode(file.readAll()).size());
        }
        const double alone = double(clock.nsecsElapsed()) / 1e9;

        if (painted.paints + viewPainted.paints == paintsBefore
            || code->toPlainText().size() < large[shown].size() / 4) {
            state.SkipWithError("the code box did not show the file");
            return;
        }
        state.SetIterationTime(window);
        windowSeconds += window;
        aloneSeconds += alone;
    }
    if (code->toPlainText()
        != big5::decode(large[shown]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        state.SkipWithError("the code box holds other text than the file");
    state.SetBytesProcessed(state.iterations() * large[shown].size());
    state.counters["lines"] = double(large[shown].count('\n'));
    reportRatio(state, windowSeconds, aloneSeconds, 3.0);
}
// new_file 0 shows the same file at every selection (the lines drawn before come again),
// 1 two files in turns (every visible line is laid out anew).
BENCHMARK(BM_ShowLargeCodeFile)
    ->ArgNames({ "index_records", "MB", "new_file" })
    ->Args({ 2, 0, 0 })
    ->Args({ 2, 1, 0 })
    ->Args({ 3, 1, 1 })
    ->Args({ 10000, 1, 0 })
    ->Args({ 10000, 1, 1 })
    ->Args({ 2, 10, 0 })
    ->Args({ 2, 60, 0 })
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    vantelle::bench::preferOffscreen();
    QApplication app(argc, argv);
    // The program's font set-up, so that the window draws with the faces it shows.
    vantelle::app::substituteFonts();
    return vantelle::bench::runBenchmarks(argc, argv);
}
