/*
 * Keeps text from casual reading and checks it for damage by XOR-ing it with a repeating key and
 * adding eight check digits. Accumulate folds each plain byte, weighted by its position, into a
 * number. FoldIntoRange brings that number into eight digits, and the digits go after the body.
 * Scramble, TScrambleStream and UnscrambleInPlace all move one key position across body and
 * digits, so a single XOR pass over the stored bytes undoes both. The stream carries the key
 * position, accumulator and byte position between pieces, so pieces give the same bytes as one
 * call on the whole text.
 */
#include "core/Crypt32.h"

#include <charconv>
#include <cstring>

namespace orlith {

static_assert(kCheckNumberLow >= 10'000'000 && kCheckNumberHigh <= 99'999'999);
// A step no larger than the range keeps each fold inside it: one side's correction cannot carry
// the value past the other bound.
static_assert(kCheckNumberStep <= kCheckNumberHigh - kCheckNumberLow + 1);
static_assert(kCheckNumberSeed >= kCheckNumberLow && kCheckNumberSeed <= kCheckNumberHigh);

namespace {

// Same result as subtracting or adding the step one at a time, without the loop.
std::uint32_t FoldIntoRange(std::uint32_t acc) {
    if (acc > kCheckNumberHigh) {
        // Ceiling of the excess over the step, for example acc 200,000,000: excess 100,000,001
        // needs 2 steps, giving 20,000,022.
        const std::uint32_t steps =
            (acc - kCheckNumberHigh + kCheckNumberStep - 1) / kCheckNumberStep;
        acc -= steps * kCheckNumberStep;
    }
    if (acc < kCheckNumberLow) {
        // The same ceiling from below, lifting acc to at least kCheckNumberLow.
        const std::uint32_t steps =
            (kCheckNumberLow - acc + kCheckNumberStep - 1) / kCheckNumberStep;
        acc += steps * kCheckNumberStep;
    }
    return acc;
}

// Goes on from key[k]; returns where the next byte's key is.
std::size_t XorBytes(char* data, std::size_t length, std::string_view key, std::size_t k) {
    for (std::size_t i = 0; i < length; ++i) {
        data[i] = static_cast<char>(data[i] ^ key[k]);
        // k wraps to 0 after the key's last byte, so the next call goes on from the right key
        // byte.
        if (++k == key.size()) k = 0;
    }
    return k;
}

// The same; a snapshot of many megabytes is XOR-ed with the key laid out many times over,
// a loop without the wrap-around that the compiler turns into wide operations.
std::size_t XorInPlace(char* data, std::size_t length, std::string_view key, std::size_t k = 0) {
    constexpr std::size_t kRepeats = 64;
    const std::size_t block = key.size() * kRepeats;
    // An empty key leaves the data as it is and keeps k.
    if (key.empty()) return k;
    // Below two blocks, building the key stream would cost more than the plain byte loop saves.
    if (length < 2 * block) return XorBytes(data, length, key, k);
    std::string stream;
    stream.reserve(block);
    // The stream starts at key[k], so block byte i pairs with the key byte the plain loop would
    // use.
    stream.append(key.substr(k));
    while (stream.size() < block) stream.append(key);
    stream.resize(block);
    const char* const keyStream = stream.data();
    std::size_t done = 0;
    for (; done + block <= length; done += block) {
        char* const out = data + done;
        for (std::size_t i = 0; i < block; ++i) out[i] = static_cast<char>(out[i] ^ keyStream[i]);
    }
    // Whole blocks are whole key lengths: the key goes on from k.
    return XorBytes(data + done, length - done, key, k);
}

// Four positions at a time into separate accumulators: XOR does not mind the order.
std::uint32_t Accumulate(std::uint32_t acc, std::uint32_t& position, const char* data,
                         std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // Only lane 0 carries the incoming value; the other lanes start at zero and are XOR-ed in at
    // the end.
    std::uint32_t lanes[4] = {acc, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4, position += 4) {
        // Byte i of this piece sits at 1-based position position + 1; unsigned products wrap
        // modulo 2^32.
        lanes[0] ^= (position + 1) * bytes[i];
        lanes[1] ^= (position + 2) * bytes[i + 1];
        lanes[2] ^= (position + 3) * bytes[i + 2];
        lanes[3] ^= (position + 4) * bytes[i + 3];
    }
    acc = lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3];
    for (; i < length; ++i) {
        // Position is a reference carried across calls, so the stream's pieces number their bytes
        // as one text would.
        ++position;
        acc ^= position * bytes[i];
    }
    return acc;
}

void WriteCheckDigits(std::uint32_t number, char* out) {
    // After FoldIntoRange the number always has exactly eight digits, filling the buffer with no
    // terminator.
    std::to_chars(out, out + kCheckDigits, number);
}

}  // namespace

std::uint32_t CheckNumber(std::string_view text) {
    std::uint32_t position = 0;
    // For example "AB" gives the seed XOR 1*65 XOR 2*66, then folded.
    return FoldIntoRange(Accumulate(kCheckNumberSeed, position, text.data(), text.size()));
}

std::string XorScramble(std::string_view data, std::string_view key) {
    std::string out(data);
    XorInPlace(out.data(), out.size(), key);
    return out;
}

std::string Scramble(std::string_view data, std::string_view key) {
    std::string out(data);
    out.reserve(data.size() + kCheckDigits);
    TScrambleStream stream(key);
    stream.ScrambleInPlace(out.data(), out.size());
    // Finish continues the key from where the body ended, so the digits are scrambled as the
    // body's continuation.
    stream.Finish(out);
    return out;
}

std::string Unscramble(std::string_view scrambled, std::string_view key) {
    std::string body(scrambled);
    UnscrambleInPlace(body, key);
    return body;
}

void UnscrambleInPlace(std::string& bytes, std::string_view key) {
    // Under eight bytes there is no room for check digits, so the input cannot verify.
    if (bytes.size() < kCheckDigits) {
        bytes.clear();
        return;
    }
    // One pass over body and digits, because Scramble used one unbroken key position across both.
    XorInPlace(bytes.data(), bytes.size(), key);
    char expected[kCheckDigits];
    const std::size_t bodyLength = bytes.size() - kCheckDigits;
    // The check number is recomputed over the unscrambled body and written as digits, so it can be
    // compared with the stored ones byte by byte.
    WriteCheckDigits(CheckNumber(std::string_view(bytes).substr(0, bodyLength)), expected);
    if (std::memcmp(expected, bytes.data() + bodyLength, kCheckDigits) != 0) {
        bytes.clear();
        return;
    }
    bytes.resize(bodyLength);
}

void TScrambleStream::ScrambleInPlace(char* data, std::size_t length) {
    // Accumulate runs before the XOR because the check number is taken over the plain bytes; in
    // the other order it would cover scrambled ones.
    Accumulated = Accumulate(Accumulated, Position, data, length);
    KeyAt = XorInPlace(data, length, Key, KeyAt);
}

void TScrambleStream::Finish(std::string& out) {
    char digits[kCheckDigits];
    WriteCheckDigits(FoldIntoRange(Accumulated), digits);
    // KeyAt keeps moving, so calling Finish again would not repeat the same digits.
    KeyAt = XorInPlace(digits, kCheckDigits, Key, KeyAt);
    out.append(digits, kCheckDigits);
}

}  // namespace orlith
