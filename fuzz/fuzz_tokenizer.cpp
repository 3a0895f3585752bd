// The code box's tokenizer on any text: it ends (libFuzzer's timeout catches a loop), its
// spans lie in order inside their line without overlaps, and the state it hands on is all
// the next line needs (tokenizing a line again from its saved state gives the same).
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

#include "fuzzcheck.h"
#include "syntax/htmltokenizer.h"

using namespace vantelle::syntax;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    LineState state = DocumentStart;
    std::vector<Span> spans;
    for (QStringView line : QStringView(text).split(u'\n')) {
        spans.clear();
        const LineState next = tokenizeLine(line, state, spans);
        int end = 0;
        for (const Span &s : spans) {
            FUZZ_CHECK(s.token != Token::Plain && int(s.token) < TokenCount);
            FUZZ_CHECK(s.length > 0 && s.start >= end && s.start + s.length <= line.size());
            end = s.start + s.length;
        }
        std::vector<Span> again;
        FUZZ_CHECK(tokenizeLine(line, state, again) == next);
        FUZZ_CHECK(again.size() == spans.size());
        FUZZ_CHECK(next >= 0);
        state = next;
    }
    return 0;
}
