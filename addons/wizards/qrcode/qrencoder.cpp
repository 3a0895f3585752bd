/*
 * Encodes bytes as a QR code of error correction level M. The smallest version that fits is
 * chosen, the data is packed into codewords, split into blocks with Reed-Solomon codewords and
 * interleaved. A Grid takes the fixed patterns first, which marks their modules as reserved; the
 * data then fills what is left. Finally the eight masks are tried on copies, and the one with the
 * lowest penalty wins unless the caller has named one.
 */
#include "qrencoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace vantelle::wizards::qr {

namespace {

// Level M block structure per version: total codewords, error correction codewords per
// block, blocks in group 1 and their data codewords; group 2 blocks have one more.
struct Layout
{
    int total;
    int ecPerBlock;
    int group1;
    int group1Data;
    int group2;
};

// The row for a version is at index version - 1, and the figures in a row depend on each other.
// Version 8 has 2 blocks of 38 + 22 and 2 of 39 + 22 codewords, together 242.
constexpr std::array<Layout, maxVersion> layouts { {
    { 26, 10, 1, 16, 0 },
    { 44, 16, 1, 28, 0 },
    { 70, 26, 1, 44, 0 },
    { 100, 18, 2, 32, 0 },
    { 134, 24, 2, 43, 0 },
    { 172, 16, 4, 27, 0 },
    { 196, 18, 4, 31, 0 },
    { 242, 22, 2, 38, 2 },
    { 292, 22, 3, 36, 2 },
    { 346, 26, 4, 43, 1 },
} };

// Does no range check; version must lie between minVersion and maxVersion.
const Layout &layoutOf(int version)
{
    return layouts[static_cast<std::size_t>(version - 1)];
}

// Data codewords of all blocks: version 8 gives 2 * 38 + 2 * 39 = 154.
int dataCount(const Layout &l)
{
    return l.group1 * l.group1Data + l.group2 * (l.group1Data + 1);
}

// Width of the length field in byte mode. Capacity and the written header both use it and have to
// agree.
int countBits(int version)
{
    return version < 10 ? 8 : 16;
}

// Multiplies in GF(256) by shifting and adding, where adding is XOR. Whenever x grows past 8 bits
// it is reduced by 0x11D, the polynomial of QR codes: 0x80 times 2 gives 0x100, reduced to 0x1D.
std::uint8_t gfMultiply(std::uint8_t a, std::uint8_t b)
{
    unsigned result = 0;
    unsigned x = a;
    for (unsigned y = b; y; y >>= 1) {
        if (y & 1)
            result ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= 0x11D;
    }
    return static_cast<std::uint8_t>(result);
}

// Generator polynomial (x - a^0)(x - a^1)...(x - a^(n-1)), leading 1 left out.
std::vector<std::uint8_t> generator(int degree)
{
    // Coefficients run from the highest power down, starting as the polynomial 1. The degree must
    // be at least 1, since back() needs an element.
    std::vector<std::uint8_t> g(static_cast<std::size_t>(degree), 0);
    g.back() = 1;
    std::uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        // Multiplies by (x - root) in place. Going upwards, g[j + 1] still has its old value when
        // it is added. For degree 2 the steps are 0 1, then 1 1, then 3 2, which is x^2 + 3x + 2.
        for (std::size_t j = 0; j < g.size(); ++j) {
            g[j] = gfMultiply(g[j], root);
            if (j + 1 < g.size())
                g[j] ^= g[j + 1];
        }
        root = gfMultiply(root, 2);
    }
    return g;
}

// The symbol while it is drawn, stored row by row, with a second map of the modules that belong to
// fixed patterns. The side is 21 modules for version 1 and grows by 4 with each version.
class Grid
{
public:
    explicit Grid(int version)
        : size(version * 4 + 17)
        , modules(static_cast<std::size_t>(size * size), false)
        , function(modules.size(), false)
    {
    }

    // Colours a module and reserves it. Data and masks must write to modules directly, or their
    // modules would count as fixed.
    void set(int x, int y, bool dark)
    {
        const auto i = static_cast<std::size_t>(y * size + x);
        modules[i] = dark;
        function[i] = true;
    }
    bool isFunction(int x, int y) const { return function[static_cast<std::size_t>(y * size + x)]; }

    // Must be declared before the vectors: members are initialised in this order, and modules
    // takes its length from size.
    int size;
    std::vector<bool> modules;
    std::vector<bool> function;
};

void drawFinder(Grid &g, int cx, int cy)
{
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            // The light ring around the finder is clipped where it would leave the grid.
            if (x < 0 || y < 0 || x >= g.size || y >= g.size)
                continue;
            // Distance from the centre in square rings: 0 and 1 are the dark core, 2 is light, 3
            // the dark frame and 4 the light separator.
            const int d = std::max(std::abs(dx), std::abs(dy));
            g.set(x, y, d != 2 && d != 4);
        }
    }
}

// Writes the 15 format bits twice, so that one copy can be lost. The first copy bends around the
// upper left finder; the second is split between the right end of row 8 and the lower end of
// column 8.
void drawFormat(Grid &g, int mask)
{
    const std::uint32_t bits = formatBits(mask);
    const auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    const int n = g.size;
    for (int i = 0; i <= 5; ++i)
        g.set(8, i, bit(i));
    // Row 6 and column 6 are skipped because the timing patterns run there.
    g.set(8, 7, bit(6));
    g.set(8, 8, bit(7));
    g.set(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        g.set(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        g.set(n - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        g.set(8, n - 15 + i, bit(i));
    // This module is dark in every symbol and carries no format bit.
    g.set(8, n - 8, true);
}

void drawFunctionPatterns(Grid &g, int version)
{
    const int n = g.size;
    // The timing lines are drawn across the whole grid first; the finders then overwrite their
    // ends, so this order must stay.
    for (int i = 0; i < n; ++i) {
        g.set(6, i, i % 2 == 0);
        g.set(i, 6, i % 2 == 0);
    }
    drawFinder(g, 3, 3);
    drawFinder(g, n - 4, 3);
    drawFinder(g, 3, n - 4);
    const std::vector<int> centres = alignmentPositions(version);
    const int count = static_cast<int>(centres.size());
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // The three corners with finders have none.
            if ((i == 0 && j == 0) || (i == 0 && j == count - 1) || (i == count - 1 && j == 0))
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    g.set(centres[static_cast<std::size_t>(i)] + dx,
                        centres[static_cast<std::size_t>(j)] + dy,
                        std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }
    // Reserves the format areas; the real bits come with the mask.
    drawFormat(g, 0);
    // From version 7 on the version number is stored too, in two blocks of 3 by 6 modules beside
    // the upper right and lower left finders. One is the other with x and y exchanged.
    if (version >= 7) {
        const std::uint32_t bits = versionBits(version);
        for (int i = 0; i < 18; ++i) {
            const bool dark = ((bits >> i) & 1) != 0;
            const int a = n - 11 + i % 3;
            const int b = i / 3;
            g.set(a, b, dark);
            g.set(b, a, dark);
        }
    }
}

// Fills the free modules in a zigzag, two columns at a time from the right edge, highest bit of
// each codeword first. All fixed patterns must be in the grid already, since isFunction decides
// what is free.
void placeData(Grid &g, const std::vector<std::uint8_t> &codewords)
{
    const int n = g.size;
    const std::size_t bits = codewords.size() * 8;
    std::size_t i = 0;
    for (int right = n - 1; right >= 1; right -= 2) {
        // Column 6 is all timing pattern, so the pairs shift by one: after 8 and 7 come 5 and 4.
        if (right == 6)
            right = 5; // the vertical timing pattern
        // The side is always 4k + 1, so the first pair runs upward and the direction alternates
        // from there, also across the skipped column. For side 21: right 20 gives 21 & 2 = 0, up;
        // right 18 gives 19 & 2 = 2, down.
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < n; ++step) {
            const int y = upward ? n - 1 - step : step;
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                if (g.isFunction(x, y))
                    continue;
                // Remainder bits stay light.
                if (i < bits)
                    g.modules[static_cast<std::size_t>(y * n + x)]
                        = ((codewords[i >> 3] >> (7 - (i & 7))) & 1) != 0;
                ++i;
            }
        }
    }
}

// Tells whether a mask flips the module in column x and row y. The formulas must match the mask
// number in the format bits, or a reader would undo the wrong mask.
bool maskBit(int mask, int x, int y)
{
    switch (mask) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (x / 3 + y / 2) % 2 == 0;
    case 5:
        return x * y % 2 + x * y % 3 == 0;
    case 6:
        return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
        return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Flips data modules only; fixed patterns have to stay readable before the mask is known.
void applyMask(Grid &g, int mask)
{
    for (int y = 0; y < g.size; ++y)
        for (int x = 0; x < g.size; ++x)
            if (!g.isFunction(x, y) && maskBit(mask, x, y))
                g.modules[static_cast<std::size_t>(y * g.size + x)]
                    = !g.modules[static_cast<std::size_t>(y * g.size + x)];
}

} // namespace

int byteCapacity(int version)
{
    if (version < minVersion || version > maxVersion)
        return 0;
    // Takes off the 4 mode bits and the length field, then rounds down: version 1 has (16 * 8 - 4
    // - 8) / 8 = 14 bytes, version 10 has (216 * 8 - 4 - 16) / 8 = 213.
    return (dataCount(layoutOf(version)) * 8 - 4 - countBits(version)) / 8;
}

// Divides the data, as a polynomial, by the generator and returns the remainder as the error
// correction codewords. rest works as a shift register: its leading value joins the next byte to
// give the factor, and the generator times that factor is added.
std::vector<std::uint8_t> reedSolomon(std::span<const std::uint8_t> data, int ecLength)
{
    const std::vector<std::uint8_t> g = generator(ecLength);
    std::vector<std::uint8_t> rest(static_cast<std::size_t>(ecLength), 0);
    for (const std::uint8_t byte : data) {
        const std::uint8_t factor = byte ^ rest.front();
        std::rotate(rest.begin(), rest.begin() + 1, rest.end());
        rest.back() = 0;
        for (std::size_t i = 0; i < rest.size(); ++i)
            rest[i] ^= gfMultiply(g[i], factor);
    }
    return rest;
}

// The data must fit byteCapacity(version); otherwise the subtraction for the terminator below
// would wrap around. One byte, A, in version 1 gives 0100, 00000001, 01000001 and the terminator
// 0000, that is 0x40 0x14 0x10, followed by 13 padding bytes.
std::vector<std::uint8_t> dataCodewords(std::string_view data, int version)
{
    const int capacity = dataCount(layoutOf(version));
    std::vector<bool> bits;
    const auto append = [&bits](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1) != 0);
    };
    append(0b0100, 4);
    append(static_cast<unsigned>(data.size()), countBits(version));
    for (const char c : data)
        append(static_cast<unsigned char>(c), 8);
    const std::size_t room = static_cast<std::size_t>(capacity) * 8;
    // Up to four zero bits end the data, fewer if the room runs out. With 14 bytes in version 1,
    // 124 bits are used and the four fill it to 128.
    append(0, static_cast<int>(std::min<std::size_t>(4, room - bits.size())));
    while (bits.size() % 8)
        bits.push_back(false);
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t byte = 0;
        for (std::size_t j = 0; j < 8; ++j)
            byte = static_cast<std::uint8_t>(byte << 1 | (bits[i + j] ? 1 : 0));
        out.push_back(byte);
    }
    // The standard fills the remaining codewords with these two values in turn, starting with
    // 0xEC.
    for (bool even = true; out.size() < static_cast<std::size_t>(capacity); even = !even)
        out.push_back(even ? 0xEC : 0x11);
    return out;
}

// Sends the first codeword of each block, then the second of each, and so on. Damage to one spot
// of the symbol is thus spread over several blocks, each of which can repair a share.
std::vector<std::uint8_t> interleavedCodewords(std::string_view data, int version)
{
    const Layout &l = layoutOf(version);
    const std::vector<std::uint8_t> all = dataCodewords(data, version);
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::vector<std::uint8_t>> ec;
    std::size_t at = 0;
    for (int b = 0; b < l.group1 + l.group2; ++b) {
        const std::size_t length = static_cast<std::size_t>(l.group1Data + (b < l.group1 ? 0 : 1));
        blocks.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
            all.begin() + static_cast<std::ptrdiff_t>(at + length));
        ec.push_back(reedSolomon(blocks.back(), l.ecPerBlock));
        at += length;
    }
    std::vector<std::uint8_t> out;
    // The bound is inclusive because group 2 blocks are one codeword longer; in the last round the
    // shorter blocks are skipped.
    for (int i = 0; i <= l.group1Data; ++i)
        for (const auto &block : blocks)
            if (static_cast<std::size_t>(i) < block.size())
                out.push_back(block[static_cast<std::size_t>(i)]);
    for (int i = 0; i < l.ecPerBlock; ++i)
        for (const auto &block : ec)
            out.push_back(block[static_cast<std::size_t>(i)]);
    return out;
}

std::uint32_t formatBits(int mask)
{
    // Level M is 00; BCH(15,5) with generator 10100110111.
    const std::uint32_t data = static_cast<std::uint32_t>(mask & 7);
    std::uint32_t rest = data << 10;
    for (int i = 14; i >= 10; --i)
        if (rest & (1u << i))
            rest ^= 0x537u << (i - 10);
    // The fixed XOR keeps mask 0 from giving all light modules. Mask 1: the remainder is 0x137,
    // together 0x537, and the result is 0x5125.
    return ((data << 10) | rest) ^ 0x5412u;
}

// Six version bits followed by 12 check bits, the remainder of a division by 0x1F25. Version 7
// gives 0x7000 with remainder 0xC94, so 0x7C94.
std::uint32_t versionBits(int version)
{
    const std::uint32_t data = static_cast<std::uint32_t>(version);
    std::uint32_t rest = data << 12;
    for (int i = 17; i >= 12; --i)
        if (rest & (1u << i))
            rest ^= 0x1F25u << (i - 12);
    return (data << 12) | rest;
}

std::vector<int> alignmentPositions(int version)
{
    if (version < 2)
        return {};
    // Version 7 has 3 centres with the last at 38 and a step of 35 / 4 * 2 = 16, which gives 6,
    // 22, 38. The division rounds down before doubling, so the step is even and the centres fall
    // on dark modules of the timing lines.
    const int count = version / 7 + 2;
    const int last = version * 4 + 10;
    // Equal even steps back from the last centre; the first gap takes what is left.
    const int step = (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> out(static_cast<std::size_t>(count));
    out[0] = 6;
    for (int i = count - 1, pos = last; i >= 1; --i, pos -= step)
        out[static_cast<std::size_t>(i)] = pos;
    return out;
}

// Scores how hard a symbol may be to read; lower is better. It adds points for long runs, finder
// look-alikes, squares of one colour and an uneven share of dark modules.
int penalty(const Symbol &s)
{
    const int n = s.size;
    int score = 0;
    // Swaps the coordinates for columns, so the same loops check both directions.
    const auto at = [&s](int x, int y, bool rows) { return rows ? s.dark(x, y) : s.dark(y, x); };
    for (const bool rows : { true, false }) {
        for (int line = 0; line < n; ++line) {
            int run = 1;
            // Runs one step past the end so that a run touching the edge is closed and counted
            // too. A run of 5 costs 3 points and each further module one more.
            for (int i = 1; i <= n; ++i) {
                if (i < n && at(i, line, rows) == at(i - 1, line, rows)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    score += run - 2;
                run = 1;
            }
            // 1:1:3:1:1 finder look-alikes with four light modules on one side.
            for (int i = 0; i + 11 <= n; ++i) {
                static constexpr bool a[11] = { 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0 };
                bool forward = true;
                bool backward = true;
                for (int k = 0; k < 11; ++k) {
                    const bool d = at(i + k, line, rows);
                    forward = forward && d == a[k];
                    backward = backward && d == a[10 - k];
                }
                score += (forward ? 40 : 0) + (backward ? 40 : 0);
            }
        }
    }
    int dark = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            dark += s.dark(x, y) ? 1 : 0;
            // Squares may overlap: an area of 3 by 3 in one colour holds four of them and costs
            // 12.
            if (x + 1 < n && y + 1 < n) {
                const bool d = s.dark(x, y);
                if (d == s.dark(x + 1, y) && d == s.dark(x, y + 1) && d == s.dark(x + 1, y + 1))
                    score += 3;
            }
        }
    }
    const int total = n * n;
    // Ten points for each full 5 percent away from half dark. With 265 dark of 441 modules, (5300
    // - 4410) / 441 rounds down to 2, so 20 points.
    score += std::abs(dark * 20 - total * 10) / total * 10;
    return score;
}

// A negative mask means that the best one is chosen; otherwise its low three bits name the mask to
// use. Data too long for the largest version gives an empty Symbol.
Symbol encode(std::string_view data, int mask)
{
    int version = minVersion;
    while (version <= maxVersion && static_cast<int>(data.size()) > byteCapacity(version))
        ++version;
    if (version > maxVersion)
        return {};

    Grid grid(version);
    drawFunctionPatterns(grid, version);
    placeData(grid, interleavedCodewords(data, version));

    Symbol best;
    int bestScore = std::numeric_limits<int>::max();
    for (int m = 0; m < 8; ++m) {
        if (mask >= 0 && m != (mask & 7))
            continue;
        // Each mask starts from the unmasked grid, so no trial affects the next.
        Grid g = grid;
        applyMask(g, m);
        // Replaces the placeholder format bits by those of this mask. It comes before scoring
        // because the penalty looks at the whole symbol.
        drawFormat(g, m);
        Symbol s { version, m, g.size, g.modules };
        // A mask named by the caller is the only one to get here, so it needs no scoring; 0 is
        // enough to be taken.
        const int score = mask >= 0 ? 0 : penalty(s);
        // On equal scores the lower mask number stays.
        if (score < bestScore) {
            bestScore = score;
            best = std::move(s);
        }
    }
    return best;
}

} // namespace vantelle::wizards::qr
