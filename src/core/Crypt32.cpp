#include "core/Crypt32.h"

#include <charconv>
#include <cstring>

namespace orlith {

static_assert(kCheckNumberLow >= 10'000'000 && kCheckNumberHigh <= 99'999'999);
static_assert(kCheckNumberStep <= kCheckNumberHigh - kCheckNumberLow + 1);
static_assert(kCheckNumberSeed >= kCheckNumberLow && kCheckNumberSeed <= kCheckNumberHigh);

namespace {

// Same result as subtracting or adding the step one at a time, without the loop.
std::uint32_t FoldIntoRange(std::uint32_t acc) {
    if (acc > kCheckNumberHigh) {
        const std::uint32_t steps =
            (acc - kCheckNumberHigh + kCheckNumberStep - 1) / kCheckNumberStep;
        acc -= steps * kCheckNumberStep;
    }
    if (acc < kCheckNumberLow) {
        const std::uint32_t steps =
            (kCheckNumberLow - acc + kCheckNumberStep - 1) / kCheckNumberStep;
        acc += steps * kCheckNumberStep;
    }
    return acc;
}

void XorInPlace(char* data, std::size_t length, std::string_view key) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        data[i] = static_cast<char>(data[i] ^ key[k]);
        if (++k == key.size()) k = 0;
    }
}

void WriteCheckDigits(std::uint32_t number, char* out) {
    std::to_chars(out, out + kCheckDigits, number);
}

}  // namespace

std::uint32_t CheckNumber(std::string_view text) {
    std::uint32_t acc = kCheckNumberSeed;
    std::uint32_t position = 0;
    for (const char c : text) {
        ++position;
        acc ^= position * static_cast<unsigned char>(c);
    }
    return FoldIntoRange(acc);
}

std::string XorScramble(std::string_view data, std::string_view key) {
    std::string out(data);
    XorInPlace(out.data(), out.size(), key);
    return out;
}

std::string Scramble(std::string_view data, std::string_view key) {
    std::string out;
    out.resize(data.size() + kCheckDigits);
    std::memcpy(out.data(), data.data(), data.size());
    WriteCheckDigits(CheckNumber(data), out.data() + data.size());
    XorInPlace(out.data(), out.size(), key);
    return out;
}

std::string Unscramble(std::string_view scrambled, std::string_view key) {
    if (scrambled.size() < kCheckDigits) return {};
    std::string body = XorScramble(scrambled, key);
    char expected[kCheckDigits];
    const std::size_t bodyLength = body.size() - kCheckDigits;
    WriteCheckDigits(CheckNumber(std::string_view(body).substr(0, bodyLength)), expected);
    if (std::memcmp(expected, body.data() + bodyLength, kCheckDigits) != 0) return {};
    body.resize(bodyLength);
    return body;
}

}  // namespace orlith
