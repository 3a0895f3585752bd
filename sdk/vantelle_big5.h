// Unicode text to the Big5 (CP950) bytes that OutputCode hands to the host, for plug-ins.
// Header only; glibc's iconv does the conversion, so nothing needs linking.
#pragma once

#include <QString>
#include <QStringView>

#include <cerrno>
#include <string>

#include <iconv.h>

namespace vantelle::plugin {

// Every line end (CR LF, lone LF, lone CR) becomes CR LF. A character Big5 cannot hold
// is written as an HTML character reference "&#NNNN;" (its decimal code point; a lone
// surrogate gives "&#65533;"), which a browser shows as the character itself.
inline std::string toBig5(QStringView text)
{
    std::string out;
    out.reserve(std::size_t(text.size()) * 2);
    iconv_t cd = iconv_open("CP950", "UTF-32LE");
    if (cd == iconv_t(-1))
        return out;
    auto reference = [&out](char32_t cp) { out += "&#" + std::to_string(unsigned(cp)) + ';'; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (cp == u'\r' || cp == u'\n') {
            if (cp == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += "\r\n";
            continue;
        }
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(char16_t(cp), text[++i].unicode());
        } else if (QChar::isSurrogate(cp)) {
            reference(0xFFFD);
            continue;
        }
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        const char in[4] = { char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF), 0 };
        char bytes[8];
        char *inPtr = const_cast<char *>(in);
        char *outPtr = bytes;
        std::size_t inLeft = 4, outLeft = sizeof bytes;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            reference(cp);
        } else {
            out.append(bytes, std::size_t(outPtr - bytes));
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace vantelle::plugin
