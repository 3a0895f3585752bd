#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A small QR code encoder: byte mode, error correction level M, versions 1 to 10
// (up to 213 bytes), the mask with the lowest penalty unless one is asked for.
namespace vantelle::wizards::qr {

inline constexpr int minVersion = 1;
inline constexpr int maxVersion = 10;

struct Symbol
{
    int version = 0; // 0: the data did not fit
    int mask = -1;
    int size = 0; // modules a side, without the quiet zone
    std::vector<bool> modules; // row by row, true is dark

    bool valid() const { return version > 0; }
    bool dark(int x, int y) const { return modules[static_cast<std::size_t>(y * size + x)]; }
};

// Bytes that fit in one symbol of `version` at level M in byte mode.
int byteCapacity(int version);

// The smallest symbol that holds `data`; mask 0-7 forces that mask, -1 picks the best.
Symbol encode(std::string_view data, int mask = -1);

// The pieces, for the tests.
// Reed-Solomon error correction codewords of one block (GF(256), polynomial 0x11D).
std::vector<std::uint8_t> reedSolomon(std::span<const std::uint8_t> data, int ecLength);
// Data codewords of `version`: mode, count, bytes, terminator, padding.
std::vector<std::uint8_t> dataCodewords(std::string_view data, int version);
// Data and error correction codewords split into blocks and interleaved.
std::vector<std::uint8_t> interleavedCodewords(std::string_view data, int version);
// The 15 format bits for level M and `mask`, already XORed with 101010000010010.
std::uint32_t formatBits(int mask);
// The 18 version bits (versions 7 and up).
std::uint32_t versionBits(int version);
// Centre coordinates of the alignment patterns along one axis.
std::vector<int> alignmentPositions(int version);
// The penalty score of a finished symbol (lower is better).
int penalty(const Symbol &symbol);

} // namespace vantelle::wizards::qr
