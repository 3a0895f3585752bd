// Pages as the program writes them, from any code: the declaration a browser finds names
// the encoding written, the references of the Big5 scan never change what Big5 can hold,
// and a personal code file reads back as written. The input is read as bytes (a page)
// and as UTF-16 text (the code box).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstring>

#include "catalogue/big5.h"
#include "catalogue/charset.h"
#include "fuzzcheck.h"
#include "output/htmlcontext.h"
#include "output/pageencoding.h"

using namespace vantelle;
using charset::PageEncoding;

namespace {

void checkPage(QByteArrayView page)
{
    for (const charset::Declaration &d : charset::declarations(page)) {
        FUZZ_CHECK(0 <= d.labelStart && d.labelStart <= d.labelEnd && d.labelEnd < d.tagEnd);
        FUZZ_CHECK(d.tagEnd <= charset::PrescanBytes && page[d.tagEnd - 1] == '>');
    }
    for (const PageEncoding encoding : { PageEncoding::Big5, PageEncoding::Utf8 }) {
        const QByteArray written = charset::declare(page.toByteArray(), encoding);
        FUZZ_CHECK(charset::declaredEncoding(written) == encoding);
    }
    (void)charset::decodeDeclared(page);
}

void checkCode(QStringView code)
{
    const QList<output::ReferenceSpan> spans = output::referenceSpans(code);
    FUZZ_CHECK(!spans.isEmpty() && spans.first().start == 0);
    for (qsizetype i = 1; i < spans.size(); ++i) {
        FUZZ_CHECK(spans[i - 1].start < spans[i].start && spans[i].start <= code.size());
        FUZZ_CHECK(spans[i - 1].reference != spans[i].reference);
        FUZZ_CHECK(!(code[spans[i].start - 1] == u'\r' && spans[i].start < code.size()
            && code[spans[i].start] == u'\n'));
    }

    const QByteArray big5 = output::encodeCode(code, PageEncoding::Big5);
    if (big5::canEncode(code))
        FUZZ_CHECK(big5 == big5::encode(code));
    FUZZ_CHECK(big5::canEncode(big5::decode(big5)));

    const QByteArray big5File = output::encodeCodeFile(code, PageEncoding::Big5);
    FUZZ_CHECK(charset::decodeDeclared(big5File) == big5::decode(big5File));
    const QByteArray utf8File = output::encodeCodeFile(code, PageEncoding::Utf8);
    const QByteArray body = utf8File.startsWith("\xEF\xBB\xBF") ? utf8File.mid(3) : utf8File;
    FUZZ_CHECK(charset::decodeDeclared(utf8File).toUtf8() == body);

    for (const PageEncoding encoding : { PageEncoding::Big5, PageEncoding::Utf8 })
        FUZZ_CHECK(charset::declaredEncoding(output::encodePage(code, encoding)) == encoding);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkPage(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString code(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(code.data(), data, size / 2 * 2);
    checkCode(code);
    // The same bytes as Latin-1 text: markup that the UTF-16 reading rarely forms.
    checkCode(QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
