// The bytes of a page as Preview and Save write them, for a code box of the usual size
// and for a long one: Big5 that holds every character (the old encoder's path), Big5
// with characters it cannot hold (the context scan), and UTF-8.
#include <QString>

#include <benchmark/benchmark.h>

#include "catalogue/big5.h"
#include "output/pageencoding.h"

using namespace vantelle;

namespace {

// One effect's worth of markup, style and script, about 1.3 KB of text.
QString effect(bool outsideBig5)
{
    const QString smile = outsideBig5 ? QStringLiteral("😀们") : QStringLiteral("笑臉");
    return QStringLiteral("<style>\n.tip::after { content: \"") + smile
        + QStringLiteral("\"; color: #2563eb; }\n.tip { font: 14px/1.4 sans-serif; }\n</style>\n"
                         "<div class=\"tip\" title=\"")
        + smile
        + QStringLiteral(
            "提示\">把滑鼠移到這裡看看效果。文字會跟著滑鼠一起移動，停下來時慢慢消失。</div>\n"
            "<script>\nvar words = [\"歡迎光臨\", \"")
        + smile
        + QStringLiteral(
            "\", \"網頁特效\"];\nvar i = 0;\nfunction next() {\n"
            "  document.querySelector('.tip').textContent = words[i++ % words.length];\n"
            "  setTimeout(next, 1500);\n}\nnext();\n</script>\n")
        + QStringLiteral("<p>第一段說明文字，介紹這個特效的用法與可以調整的地方。</p>\n")
              .repeated(12);
}

QString code(int copies, bool outsideBig5)
{
    QString text;
    for (int i = 0; i < copies; ++i)
        text += effect(outsideBig5);
    return text;
}

void page(benchmark::State &state, charset::PageEncoding encoding, bool outsideBig5)
{
    const QString text = code(int(state.range(0)), outsideBig5);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray out = output::encodePage(text, encoding);
        bytes += out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(bytes);
    state.counters["chars"] = double(text.size());
}

} // namespace

BENCHMARK_CAPTURE(page, big5_all_held, charset::PageEncoding::Big5, false)->Arg(1)->Arg(256);
BENCHMARK_CAPTURE(page, big5_with_references, charset::PageEncoding::Big5, true)->Arg(1)->Arg(256);
BENCHMARK_CAPTURE(page, utf8, charset::PageEncoding::Utf8, true)->Arg(1)->Arg(256);

BENCHMARK_MAIN();
