// The lookup tables behind the CP932 codec, probed once from the C library's
// "CP932" converter so that the codec itself never calls iconv.
//
// A byte or byte pair decodes to a character only when the converter both
// decodes it to that character and encodes that character back to the same
// bytes; every other byte or pair (invalid, unassigned, or a duplicate code)
// is marked kCarrier and decodes to a private-use code point carrying it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace vintora {

struct Cp932Tables {
    static constexpr char16_t kCarrier = 0xFFFF;
    static constexpr uint16_t kNoBytes = 0xFFFF;

    // A byte standing alone (also a lead byte without its trail byte).
    std::array<char16_t, 256> single;
    // A lead byte and a trail byte, indexed by lead << 8 | trail.
    std::array<char16_t, 65536> pair;
    // A UTF-16 code unit to its bytes: one byte (< 0x100), lead << 8 | trail,
    // or kNoBytes when CP932 cannot hold it (surrogates never can).
    std::array<uint16_t, 65536> bytes;
};

// Probes the converter afresh; a few milliseconds. Without a "CP932" converter
// every byte decodes to a carrier, which keeps the codec lossless.
std::unique_ptr<const Cp932Tables> BuildCp932Tables();

// The tables of this process, built on first use.
const Cp932Tables& Cp932();

}  // namespace vintora
