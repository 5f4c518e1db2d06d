#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orlith {

// Obfuscation with one installation key and a check number, not encryption: it keeps
// stored passwords, snapshots and event records from casual reading and detects damage.

inline constexpr std::uint32_t kCheckNumberSeed = 52'718'463;
inline constexpr std::uint32_t kCheckNumberLow = 10'000'000;
inline constexpr std::uint32_t kCheckNumberHigh = 99'999'999;
inline constexpr std::uint32_t kCheckNumberStep = 89'999'989;
inline constexpr std::size_t kCheckDigits = 8;
inline constexpr std::size_t kScrambleKeyLength = 57;

std::uint32_t CheckNumber(std::string_view text);

// Byte i of the result is data[i] XOR key[i mod key length]; applying it twice restores data.
std::string XorScramble(std::string_view data, std::string_view key);

// data + its eight check digits, XOR-ed with the key.
std::string Scramble(std::string_view data, std::string_view key);

// The text that was scrambled, or empty text when the bytes do not verify.
std::string Unscramble(std::string_view scrambled, std::string_view key);
// The same in the bytes' own memory: a large stored snapshot is not held twice.
void UnscrambleInPlace(std::string& bytes, std::string_view key);

// Scramble for data given in pieces, each scrambled in place as it comes, so that a large
// text is written out without a whole scrambled copy of it. The pieces and then Finish's
// check digits make the same bytes as Scramble of the whole.
class TScrambleStream {
public:
    explicit TScrambleStream(std::string_view key) : Key(key) {}

    void ScrambleInPlace(char* data, std::size_t length);
    // Appends the scrambled check digits of everything given so far.
    void Finish(std::string& out);

private:
    std::string_view Key;
    std::size_t KeyAt = 0;
    std::uint32_t Accumulated = kCheckNumberSeed;
    std::uint32_t Position = 0;
};

}  // namespace orlith
