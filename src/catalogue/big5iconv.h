#pragma once

#include <vector>

namespace vantelle::big5 {

// Lead rows 0x81..0xFE of 256 trail bytes each.
inline constexpr int LeadFirst = 0x81;
inline constexpr int LeadRows = 0xFE - LeadFirst + 1;

// What a pair decodes to in the lossless codec.
inline constexpr char16_t PairDuplicate = 0xFFFF; // decodes, but encodes back to other bytes
inline constexpr char16_t PairInvalid = 0; // does not decode

// glibc's CP950 mapping, asked of iconv for every lead/trail pair: entry
// (lead - LeadFirst) * 256 + trail holds the character of a pair that decodes and encodes
// back to itself, PairDuplicate, or PairInvalid. The build writes it into the codec once
// (big5table.inc); its test asks iconv again and compares.
std::vector<char16_t> pairTableFromIconv();

} // namespace vantelle::big5
