/*
 * Writes a temporary catalogue tree: one index, system/jsp.vrn, and a Big5 code file for each
 * effect that is not a wizard. A single generator with a fixed seed passes through words() and
 * codeOf(), so each draw depends on those before it, and adding, dropping or reordering one
 * changes everything generated after it. The Catalogue constructor does all the writing and
 * records paths and byte totals for the benchmarks. catalogue() gives a program one shared
 * instance, so a change made through it would be seen by every later benchmark.
 */
#pragma once
// A generated catalogue of 10,000 effects with 1-5 KB of code each, for the search
// benchmarks: markup, style and script with Chinese comments and text.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "catalogue/big5.h"
#include "catalogue/category.h"

namespace searchbench {

using namespace vantelle;

constexpr int EffectCount = 10000;

const char16_t *const Words[] = { u"數位", u"時鐘", u"倒數", u"計時器", u"日曆", u"跑馬燈", u"閃爍",
    u"彩虹", u"文字", u"滑鼠", u"跟隨", u"星星", u"雪花", u"飄落", u"視窗", u"標題欄", u"狀態列",
    u"捲動", u"按鈕", u"變色", u"連結", u"提示框", u"背景", u"漸層", u"圖片", u"輪播", u"選單",
    u"下拉", u"彈出", u"四季", u"教育", u"星期", u"農曆", u"問候", u"秒針", u"鬧鐘", u"特效" };

// Both bounds are included: bounded(n) yields 0 to n - 1, so words(random, 2, 5) joins 2 + (0 to
// 3) words. They follow one another without separators and may repeat.
inline QString words(QRandomGenerator &random, int from, int to)
{
    QString text;
    const int count = from + random.bounded(to - from + 1);
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf16(Words[random.bounded(int(std::size(Words)))]);
    return text;
}

// Markup, style and script with Chinese comments and text, as the catalogue's code is.
inline QByteArray codeOf(QRandomGenerator &random, qsizetype size)
{
    QByteArray out;
    while (out.size() < size) {
        // Drawn once per block, so the style class, the element's id and the function name agree.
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
    // Whole blocks overshoot, so the text is cut to exactly `size` bytes. The cut ignores the
    // markup and may fall inside a tag or a two-byte character.
    out.truncate(size);
    return out;
}

// Creates the parent directories as needed. A failed open or a short write ends the program, so no
// benchmark runs on a partial catalogue.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Categories 0 to 8 share the effects; about one in eight is a wizard without code.
struct Catalogue
{
    // Must stay ahead of exeDir: members are initialised in declaration order, and exeDir takes
    // its path from here.
    QTemporaryDir dir;
    ExeDir exeDir { dir.path() + u'/' };
    // Holds only effects with a code file, so it is shorter than the list of index records.
    QStringList codePaths;
    qint64 codeBytes = 0;

    Catalogue()
    {
        QRandomGenerator random(17);
        QByteArray index;
        // Rounded up to 1112, so nine categories are enough: eight full ones make 8896 and the
        // ninth takes the remaining 1104.
        const int perCategory = EffectCount / 9 + 1;
        int made = 0;
        for (int c = 0; c < 9 && made < EffectCount; ++c) {
            const auto category = EffectCategory(c);
            const QByteArray section = categoryInfo(category).section;
            const int count = std::min(perCategory, EffectCount - made);
            index += '[' + section + "]\r\nNumber=" + QByteArray::number(count) + "\r\n";
            for (int n = 1; n <= count; ++n) {
                const QByteArray name = big5::encodeLine(words(random, 2, 5));
                // A wizard gets an index record but no file. It still uses up its number, so the
                // keys run on without gaps.
                if (random.bounded(8) == 0) {
                    index += CatalogueKey(section, n) + "=1|" + name + "|0|wizard.vrn|\r\n";
                } else {
                    index += CatalogueKey(section, n) + "=0|" + name + "|0|\r\n";
                    const QString path = effectCodeFilePath(exeDir, category, n);
                    // 1024 + (0 to 4096) gives 1024 to 5120 bytes.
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

// Built on the first call, so the benchmark making it pays before its timed loop starts. The
// static lives until the program exits, when its temporary directory is removed.
inline Catalogue &catalogue()
{
    static Catalogue made;
    return made;
}

} // namespace searchbench
