// The QR encoder against values worked out from the symbol's standard: format and version
// information, Reed-Solomon codewords of published examples, block layout, and whole
// symbols read back module by module.
#include <QTest>

#include <array>
#include <string>

#include "qrencoder.h"

namespace qr = vantelle::wizards::qr;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the first character as the most significant bit, so "101" gives 5. Anything but '1' counts
// as 0, and past 32 characters the leading bits would drop out; the longest string here has 18.
std::uint32_t bitsOf(const char *text)
{
    std::uint32_t v = 0;
    for (const char *c = text; *c; ++c)
        v = v << 1 | (*c == '1' ? 1u : 0u);
    return v;
}

// GF(256) arithmetic of the reader, kept apart from the encoder's.
std::uint8_t mul(std::uint8_t a, std::uint8_t b)
{
    // Shift-and-add multiplication: p collects a for each set bit of b, with XOR as the addition.
    std::uint8_t p = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & 1)
            p ^= a;
        // The top bit has to be taken before the shift loses it. If it was set, the XOR with 0x1D
        // reduces the result by x^8+x^4+x^3+x^2+1: mul(0x80, 2) shifts 0x80 to 0 and gives 0x1D.
        const bool carry = a & 0x80;
        a = static_cast<std::uint8_t>(a << 1);
        if (carry)
            a ^= 0x1D;
        b >>= 1;
    }
    return p;
}

// A codeword (data then error correction) is valid when a^0 .. a^(ec-1) are its roots.
bool syndromesZero(const Bytes &block, int ec)
{
    std::uint8_t x = 1;
    for (int i = 0; i < ec; ++i) {
        std::uint8_t value = 0;
        // Horner's rule: the block is a polynomial evaluated at x, its first codeword being the
        // highest coefficient.
        for (const std::uint8_t c : block)
            value = static_cast<std::uint8_t>(mul(value, x) ^ c);
        if (value)
            return false;
        x = mul(x, 2);
    }
    return true;
}

// Level M block structure, from the standard's table.
struct Blocks
{
    // Counted per block, not per symbol. The vector beside it has one entry per block, its number
    // of data codewords, with the shorter blocks first.
    int ec;
    std::vector<int> data;
};
Blocks blocksOf(int version)
{
    // Version 5, for example, has two blocks of 43 + 24, 134 codewords in all. A version without
    // its own case gets the row of version 10.
    switch (version) {
    case 1:
        return { 10, { 16 } };
    case 2:
        return { 16, { 28 } };
    case 3:
        return { 26, { 44 } };
    case 4:
        return { 18, { 32, 32 } };
    case 5:
        return { 24, { 43, 43 } };
    case 6:
        return { 16, { 27, 27, 27, 27 } };
    case 7:
        return { 18, { 31, 31, 31, 31 } };
    case 8:
        return { 22, { 38, 38, 39, 39 } };
    case 9:
        return { 22, { 36, 36, 36, 37, 37 } };
    default:
        return { 26, { 43, 43, 43, 43, 44 } };
    }
}

const std::vector<int> &alignmentTable(int version)
{
    // Indexed by the version itself, hence the unused entry 0; version 1 has no alignment
    // patterns. The version must not exceed 10.
    static const std::vector<int> table[] = { {}, {}, { 6, 18 }, { 6, 22 }, { 6, 26 }, { 6, 30 },
        { 6, 34 }, { 6, 22, 38 }, { 6, 24, 42 }, { 6, 26, 46 }, { 6, 28, 50 } };
    return table[version];
}

// Reads a symbol back the way a scanner that knows where everything is would.
class Reader
{
public:
    // Keeps a reference, so the symbol has to outlive the reader. The constructor marks the
    // function modules, which codewords() skips; one module marked wrongly would shift all the
    // bits read after it.
    explicit Reader(const qr::Symbol &s)
        : m_s(s)
        , n(s.size)
        , m_function(static_cast<std::size_t>(n * n), false)
    {
        const auto mark = [this](int x0, int y0, int w, int h) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    if (x >= 0 && y >= 0 && x < n && y < n)
                        m_function[static_cast<std::size_t>(y * n + x)] = true;
        };
        // Finders with separators and the format areas beside them.
        mark(0, 0, 9, 9);
        // Eight columns take in the finder and its separator, and the ninth row adds the format
        // bits. The area at the bottom left mirrors this, and its column 8 also covers the fixed
        // dark module at (8, n - 8).
        mark(n - 8, 0, 8, 9);
        mark(0, n - 8, 9, 8);
        mark(6, 0, 1, n);
        mark(0, 6, n, 1);
        const std::vector<int> &a = alignmentTable(s.version);
        for (const int cx : a)
            for (const int cy : a) {
                // Three pairs of the first and last coordinates fall on finders, where no
                // alignment pattern is placed. Version 7 with { 6, 22, 38 } has nine pairs and so
                // six patterns.
                const bool finder = (cx == 6 && cy == 6) || (cx == 6 && cy == a.back())
                    || (cx == a.back() && cy == 6);
                if (!finder)
                    mark(cx - 2, cy - 2, 5, 5);
            }
        if (s.version >= 7) {
            mark(n - 11, 0, 3, 6);
            mark(0, n - 11, 6, 3);
        }
    }

    bool dark(int x, int y) const { return m_s.dark(x, y); }

    bool finderAt(int x0, int y0) const
    {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                // Distance from the centre in square rings: 0 and 1 are the dark core, 2 the light
                // ring, 3 the dark border.
                const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
                if (dark(x0 + x, y0 + y) != (ring != 2))
                    return false;
            }
        return true;
    }

    // Format bits, most significant first, from around the top-left finder.
    std::uint32_t formatTopLeft() const
    {
        std::uint32_t v = 0;
        const auto push = [&](int x, int y) { v = v << 1 | (dark(x, y) ? 1u : 0u); };
        // Column 6 is left out here, and row 6 below, because the timing patterns run there.
        // Seven, one and seven modules make the 15 bits.
        for (int x : { 0, 1, 2, 3, 4, 5, 7 })
            push(x, 8);
        push(8, 8);
        for (int y : { 7, 5, 4, 3, 2, 1, 0 })
            push(8, y);
        return v;
    }
    // The copy split between the other two finders.
    std::uint32_t formatOther() const
    {
        std::uint32_t v = 0;
        const auto push = [&](int x, int y) { v = v << 1 | (dark(x, y) ? 1u : 0u); };
        // Goes up column 8 for seven bits and stops short of the dark module at n - 8, which is no
        // format bit. Row 8 then gives the other eight, left to right.
        for (int i = 1; i <= 7; ++i)
            push(8, n - i);
        for (int i = 8; i >= 1; --i)
            push(n - i, 8);
        return v;
    }
    // Version bits, most significant first: the block above the bottom-left finder read
    // right to left, bottom to top, and its mirror.
    std::uint32_t versionBottomLeft() const
    {
        std::uint32_t v = 0;
        // Six columns of three modules make 18 bits. versionTopRight() takes the same walk with x
        // and y exchanged.
        for (int x = 5; x >= 0; --x)
            for (int y = n - 9; y >= n - 11; --y)
                v = v << 1 | (dark(x, y) ? 1u : 0u);
        return v;
    }
    std::uint32_t versionTopRight() const
    {
        std::uint32_t v = 0;
        for (int y = 5; y >= 0; --y)
            for (int x = n - 9; x >= n - 11; --x)
                v = v << 1 | (dark(x, y) ? 1u : 0u);
        return v;
    }

    // The codewords in placement order, unmasked.
    Bytes codewords(int mask) const
    {
        Bytes out;
        int bit = 0;
        std::uint8_t byte = 0;
        int x = n - 1;
        bool up = true;
        while (x > 0) {
            // Column 6 is the vertical timing pattern and belongs to no pair. With n = 21 the
            // pairs start at 20, 18 and so on to 8, then at 5, 3 and 1.
            if (x == 6)
                --x;
            for (int k = 0; k < n; ++k) {
                // Pairs are read upwards and downwards in turn, the right column first in each
                // row.
                const int y = up ? n - 1 - k : k;
                for (const int cx : { x, x - 1 }) {
                    if (m_function[static_cast<std::size_t>(y * n + cx)])
                        continue;
                    bool d = dark(cx, y);
                    // The mask inverted these modules, so inverting them again restores the data.
                    if (maskAt(mask, cx, y))
                        d = !d;
                    byte = static_cast<std::uint8_t>(byte << 1 | (d ? 1 : 0));
                    if (++bit == 8) {
                        out.push_back(byte);
                        bit = 0;
                        byte = 0;
                    }
                }
            }
            up = !up;
            x -= 2;
        }
        // Bits that do not fill a last byte are the symbol's remainder bits and are dropped;
        // version 2 has 7 of them.
        return out;
    }

    // Here j is the column and i the row. Exchanging them would go unnoticed in the symmetric
    // masks, such as 0 and 3, but break masks 1, 2 and 4.
    static bool maskAt(int mask, int j, int i)
    {
        switch (mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            return (i * j) % 2 + (i * j) % 3 == 0;
        case 6:
            return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default:
            return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
        }
    }

private:
    const qr::Symbol &m_s;

public:
    // Declared ahead of m_function, which is sized from it: members are initialised in the order
    // of their declaration.
    const int n;

private:
    std::vector<bool> m_function;
};

// Repeats the text byte by byte to the exact length, so a multi-byte character may be cut in the
// middle. Together with 0xff, which never occurs in UTF-8, this needs an encoder that carries
// bytes unchanged.
std::string sample(int length)
{
    static const char text[] = "https://www.example.com/路徑?q=1&x=\xff";
    constexpr int textLength = int(sizeof text) - 1; // without the terminating NUL
    std::string s;
    for (int i = 0; i < length; ++i)
        s += text[i % textLength];
    return s;
}

} // namespace

class TestQrEncoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatInformation();
    void versionInformation();
    void reedSolomon_data();
    void reedSolomon();
    void layoutTables();
    void dataCodewordsOfHello();
    void symbolReadsBack_data();
    void symbolReadsBack();
    void tooLong();
    void bestMaskHasLowestPenalty();
};

void TestQrEncoder::formatInformation()
{
    // Level M rows of the standard's table of format information.
    const char *table[]
        = { "101010000010010", "101000100100101", "101111001111100", "101101101001011",
              "100010111111001", "100000011001110", "100111110010111", "100101010100000" };
    // The row number is the mask because level M is coded 00. Row 0 stands for five zero bits, so
    // it equals the fixed XOR pattern itself.
    for (int mask = 0; mask < 8; ++mask)
        QCOMPARE(qr::formatBits(mask), bitsOf(table[mask]));
}

void TestQrEncoder::versionInformation()
{
    // The first six bits are the version, 000111 for 7, and the other twelve its error correction.
    QCOMPARE(qr::versionBits(7), bitsOf("000111110010010100"));
    QCOMPARE(qr::versionBits(8), bitsOf("001000010110111100"));
    QCOMPARE(qr::versionBits(9), bitsOf("001001101010011001"));
    QCOMPARE(qr::versionBits(10), bitsOf("001010010011010011"));
}

void TestQrEncoder::reedSolomon_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("ec");
    // "01234567" in numeric mode, version 1-M: the standard's worked example.
    QTest::newRow("01234567 1-M") << QByteArray::fromHex("10200c566180ec11ec11ec11ec11ec11")
                                  << QByteArray::fromHex("a524d4c1ed36c7872c55");
    // "HELLO WORLD" in alphanumeric mode, version 1-M.
    QTest::newRow("HELLO WORLD 1-M") << QByteArray::fromHex("205b0b78d172dc4d4340ec11ec11ec11")
                                     << QByteArray::fromHex("c4232777ebd7e7e25d17");
}

void TestQrEncoder::reedSolomon()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, ec);
    QCOMPARE(data.size(), 16);
    const Bytes in(data.begin(), data.end());
    const Bytes out = qr::reedSolomon(in, 10);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char *>(out.data()), static_cast<qsizetype>(out.size()))
            .toHex(),
        ec.toHex());
}

void TestQrEncoder::layoutTables()
{
    // One entry per version, from 1 up. Version 1 has 16 data codewords or 128 bits; less 4 for
    // the mode and 8 for the count, 116 bits hold 14 whole bytes.
    const int capacity[] = { 14, 26, 42, 62, 84, 106, 122, 152, 180, 213 };
    for (int v = qr::minVersion; v <= qr::maxVersion; ++v) {
        QCOMPARE(qr::byteCapacity(v), capacity[v - 1]);
        QCOMPARE(qr::alignmentPositions(v), alignmentTable(v));
        const Blocks b = blocksOf(v);
        int total = 0;
        for (const int d : b.data)
            total += d + b.ec;
        // One character is enough: padding fills the symbol, so the number depends on the version
        // alone, 26 for version 1.
        QCOMPARE(static_cast<int>(qr::interleavedCodewords("x", v).size()), total);
    }
}

void TestQrEncoder::dataCodewordsOfHello()
{
    // 0100 | 00000101 | H e l l o | 0000, then the pad codewords 11101100 00010001.
    const Bytes expected { 0x40, 0x54, 0x86, 0x56, 0xC6, 0xC6, 0xF0, 0xEC, 0x11, 0xEC, 0x11, 0xEC,
        0x11, 0xEC, 0x11, 0xEC };
    // The 4-bit mode puts the text off the byte boundary, so 'H' (0x48) is split between 0x54 and
    // 0x86. Seven codewords hold header, text and terminator, and nine pads make up 16.
    QCOMPARE(qr::dataCodewords("Hello", 1), expected);
    // Version 10 counts in 16 bits: 0100 | 00000000 00000101 | H...
    const Bytes v10 = qr::dataCodewords("Hello", 10);
    QCOMPARE(v10.size(), std::size_t(216));
    QCOMPARE(v10[0], std::uint8_t(0x40));
    QCOMPARE(v10[1], std::uint8_t(0x00));
    QCOMPARE(v10[2], std::uint8_t(0x54));
    QCOMPARE(v10[3], std::uint8_t(0x86));
}

void TestQrEncoder::symbolReadsBack_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("version");
    // Lengths at a capacity and one above it pin down the choice of the smallest version: 14 bytes
    // fit version 1, 15 need version 2.
    const int lengths[][2]
        = { { 0, 1 }, { 14, 1 }, { 15, 2 }, { 26, 2 }, { 42, 3 }, { 62, 4 }, { 84, 5 }, { 106, 6 },
              { 107, 7 }, { 152, 8 }, { 153, 9 }, { 180, 9 }, { 200, 10 }, { 213, 10 } };
    // Mask -1 leaves the choice to the encoder, so each length gets nine rows.
    for (const auto &[length, version] : lengths)
        for (int mask = -1; mask < 8; ++mask)
            QTest::addRow("%d bytes, mask %d", length, mask) << length << mask << version;
}

void TestQrEncoder::symbolReadsBack()
{
    QFETCH(int, length);
    QFETCH(int, mask);
    QFETCH(int, version);
    const std::string text = sample(length);
    const qr::Symbol s = qr::encode(text, mask);
    QVERIFY(s.valid());
    QCOMPARE(s.version, version);
    QCOMPARE(s.size, version * 4 + 17);
    if (mask >= 0)
        QCOMPARE(s.mask, mask);
    const Reader r(s);
    const int n = r.n;

    QVERIFY(r.finderAt(0, 0));
    QVERIFY(r.finderAt(n - 7, 0));
    QVERIFY(r.finderAt(0, n - 7));
    for (int i = 8; i < n - 8; ++i) {
        QCOMPARE(r.dark(i, 6), i % 2 == 0);
        QCOMPARE(r.dark(6, i), i % 2 == 0);
    }
    QVERIFY(r.dark(8, n - 8));
    for (const int cx : alignmentTable(version))
        for (const int cy : alignmentTable(version))
            if (!(cx == 6 && cy == 6) && !(cx == 6 && cy == n - 7) && !(cx == n - 7 && cy == 6)) {
                QVERIFY(r.dark(cx, cy));
                QVERIFY(!r.dark(cx + 1, cy));
                QVERIFY(r.dark(cx + 2, cy + 2));
            }

    // Format: both copies, level M (00) and the mask used.
    const std::uint32_t format = r.formatTopLeft();
    QCOMPARE(r.formatOther(), format);
    // Without the fixed XOR pattern, the 15 bits are two for the level, three for the mask and ten
    // of error correction.
    const std::uint32_t plain = format ^ 0b101010000010010;
    QCOMPARE(plain >> 13, 0u);
    QCOMPARE(static_cast<int>(plain >> 10 & 7), s.mask);
    if (version >= 7) {
        QCOMPARE(r.versionBottomLeft(), qr::versionBits(version));
        QCOMPARE(r.versionTopRight(), qr::versionBits(version));
        QCOMPARE(static_cast<int>(r.versionBottomLeft() >> 12), version);
    }

    // Codewords: de-interleave, check every block, then parse the data.
    const Bytes raw = r.codewords(s.mask);
    const Blocks b = blocksOf(version);
    std::vector<Bytes> blocks(b.data.size());
    std::size_t at = 0;
    const int longest = *std::max_element(b.data.begin(), b.data.end());
    // Codewords were placed by taking one from each block in turn. In version 8 (38, 38, 39, 39)
    // the last round finds a codeword only in the two longer blocks.
    for (int i = 0; i < longest; ++i)
        for (std::size_t k = 0; k < blocks.size(); ++k)
            if (i < b.data[k])
                blocks[k].push_back(raw.at(at++));
    // Error correction is equally long in each block, so no length check is needed. at() throws if
    // the symbol held too few codewords.
    for (int i = 0; i < b.ec; ++i)
        for (auto &block : blocks)
            block.push_back(raw.at(at++));
    Bytes data;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        QVERIFY2(syndromesZero(blocks[k], b.ec), qPrintable(QString::number(k)));
        data.insert(data.end(), blocks[k].begin(), blocks[k].begin() + b.data[k]);
    }
    std::size_t bit = 0;
    const auto take = [&](int count) {
        unsigned v = 0;
        // Most significant bit first, with the position kept between calls: bit 4 is in byte 0,
        // shifted down by 3.
        for (int i = 0; i < count; ++i, ++bit)
            v = v << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1);
        return v;
    };
    QCOMPARE(take(4), 0b0100u);
    // The count field grows from 8 to 16 bits at version 10.
    QCOMPARE(static_cast<int>(take(version < 10 ? 8 : 16)), length);
    std::string back;
    for (int i = 0; i < length; ++i)
        back += static_cast<char>(take(8));
    QCOMPARE(back, text);
}

void TestQrEncoder::tooLong()
{
    // One byte above the capacity of version 10 has to give an invalid symbol, not a shortened
    // text.
    QVERIFY(!qr::encode(sample(214)).valid());
    QVERIFY(qr::encode(sample(213)).valid());
}

void TestQrEncoder::bestMaskHasLowestPenalty()
{
    const std::string text = "https://www.example.com/";
    const qr::Symbol best = qr::encode(text);
    // Equality has to pass, since the chosen mask is itself one of the eight.
    for (int mask = 0; mask < 8; ++mask)
        QVERIFY(qr::penalty(best) <= qr::penalty(qr::encode(text, mask)));
}

// No application object is created, as these tests need no event loop.
QTEST_APPLESS_MAIN(TestQrEncoder)
#include "tst_qrencoder.moc"
