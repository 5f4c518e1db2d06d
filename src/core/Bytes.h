/*
 * Turns 32-bit unsigned integers and doubles into and out of fixed little-endian byte strings, the
 * double through its exact bit pattern, so stored bytes read back the same on any machine.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orlith {

// Little-endian byte forms of stored numbers, whatever the machine's own order.

inline std::string EncodeUInt32LE(std::uint32_t value) {
    std::string out(4, '\0');
    // 0x01020304 is written as the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    return out;
}

inline std::uint32_t DecodeUInt32LE(std::string_view bytes) {
    std::uint32_t value = 0;
    // Reads from the last byte down, so byte 0 ends up lowest; bytes must hold at least 4
    // characters and any beyond the fourth are ignored.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

inline std::string EncodeDoubleLE(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    return out;
}

// Bytes must hold at least 8 characters; bit_cast gives back the exact double that was encoded.
inline double DecodeDoubleLE(std::string_view bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    return std::bit_cast<double>(bits);
}

}  // namespace orlith
