/*
 * Works out, by asking iconv, which two-byte CP950 codes survive a round trip through UTF-16. One
 * descriptor decodes each lead/trail pair and a second encodes the result back; the comparison
 * decides what the pair's table entry becomes.
 */
#include "big5iconv.h"

#include <cstdint>
#include <stdexcept>

#include <iconv.h>

#include "big5.h"

namespace vantelle::big5 {

namespace {

constexpr const char *Big5Name = "CP950";
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Naming the byte order matches char16_t in memory and keeps iconv from adding a byte-order mark.
constexpr const char *Utf16Name = "UTF-16LE";
#else
constexpr const char *Utf16Name = "UTF-16BE";
#endif

class Descriptor
{
public:
    Descriptor(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {
        // A throw here skips the destructor, so the invalid handle is never closed.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP950 and UTF-16");
    }
    ~Descriptor() { iconv_close(m_cd); }
    // A copy would close the same handle twice.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    // Converts all of `in` as one sequence; false on any error or leftover input.
    bool convertWhole(
        const void *in, size_t inSize, void *out, size_t outSize, size_t &written) const
    {
        // Back to the initial state, so that a failed pair cannot affect the next one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *src = static_cast<char *>(const_cast<void *>(in));
        char *dst = static_cast<char *>(out);
        size_t outLeft = outSize;
        const size_t r = iconv(m_cd, &src, &inSize, &dst, &outLeft);
        written = outSize - outLeft;
        return r != static_cast<size_t>(-1) && inSize == 0;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::vector<char16_t> pairTableFromIconv()
{
    const Descriptor decoder(Utf16Name, Big5Name);
    const Descriptor encoder(Big5Name, Utf16Name);
    std::vector<char16_t> table(LeadRows * 256, PairInvalid);
    for (int lead = LeadFirst; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const char pair[2] = { char(lead), char(trail) };
            char16_t unit[2] = {};
            size_t written = 0;
            // Room for two units lets a longer result be measured and turned down here; the entry
            // then stays PairInvalid.
            if (!decoder.convertWhole(pair, 2, unit, sizeof unit, written)
                || written != sizeof(char16_t))
                continue;
            char back[4] = {};
            const bool same
                = encoder.convertWhole(unit, sizeof(char16_t), back, sizeof back, written)
                && written == 2 && back[0] == pair[0] && back[1] == pair[1];
            // Only pairs that come back as themselves keep their character: that is what
            // makes the round trip lossless.
            const bool kept
                = same && !isByteEscape(unit[0]) && unit[0] > 0x80 && unit[0] != PairDuplicate;
            // One row of 256 per lead byte: trail 0x40 of the second lead is entry 256 + 64 = 320.
            // A pair that decodes to a single unit but is not kept becomes PairDuplicate, even
            // when its character merely falls in a reserved range.
            table[(lead - LeadFirst) * 256 + trail] = kept ? unit[0] : PairDuplicate;
        }
    }
    return table;
}

} // namespace vantelle::big5
