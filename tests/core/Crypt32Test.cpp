/*
 * Checks the scrambling of stored text: Scramble appends a check number of kCheckDigits decimal
 * digits computed by CheckNumber, then XORs the whole result with the key repeated from its first
 * character. Unscramble undoes this and gives empty text when the length, the key or the check
 * number do not agree. TScrambleStream does the same work in pieces, through ScrambleInPlace calls
 * followed by one Finish, and must match Scramble wherever the text is cut. XorScramble is the
 * bare key XOR on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/Crypt32.h"

namespace orlith {
namespace {

// 57 characters long, so the 57- and 58-byte cases below end at and just past one key length.
const std::string kKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU";

TEST(Crypt32, RoundTripsEveryKindOfText) {
    const std::string cases[] = {
        "",
        "a",
        std::string("\0\xff\0\xff", 4),
        std::string(57, 'x'),  // exactly one key length
        std::string(58, 'y'),  // key repeats from its first character
        std::string(1000, '\x80'),
        "w\bsub/file name.txt\t1234\t44000.50000000",
    };
    for (const auto& text : cases) {
        const std::string scrambled = Scramble(text, kKey);
        // Scrambling only adds the check digits: the 57-byte text, for example, becomes 65 bytes.
        EXPECT_EQ(scrambled.size(), text.size() + kCheckDigits);
        EXPECT_EQ(Unscramble(scrambled, kKey), text);
    }
}

// The definition byte by byte, against which the wide loops for large texts are held.
std::string ScrambledByteByByte(const std::string& text, const std::string& key) {
    // Each byte is multiplied by its position counted from one and XORed into the accumulator, the
    // result is stepped into the range Low to High, its decimal digits are appended, and the key
    // XOR then runs over text and digits alike from key position zero.
    std::uint32_t acc = kCheckNumberSeed;
    for (std::size_t i = 0; i < text.size(); ++i)
        acc ^= static_cast<std::uint32_t>(i + 1) * static_cast<unsigned char>(text[i]);
    while (acc > kCheckNumberHigh) acc -= kCheckNumberStep;
    while (acc < kCheckNumberLow) acc += kCheckNumberStep;
    std::string out = text + std::to_string(acc);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

TEST(Crypt32, ScrambledInPiecesEqualsScrambledWhole) {
    std::string text(20'000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 37 % 256);
    const std::string whole = Scramble(text, kKey);
    EXPECT_EQ(whole, ScrambledByteByByte(text, kKey));
    // Cuts inside the first key length, at it, past it, pieces of one byte, and pieces
    // large enough for the wide loops.
    for (const std::size_t piece : {1, 7, 56, 57, 58, 400, 7'295, 7'296, 7'297, 20'000}) {
        std::string bytes = text;
        TScrambleStream stream(kKey);
        // The stream keeps its place in the key between calls, so one-byte pieces must give the
        // same bytes as a single call; std::min cuts the last piece short.
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            stream.ScrambleInPlace(bytes.data() + at, std::min(piece, bytes.size() - at));
        // Finish appends the scrambled check digits to the string the pieces were written into.
        stream.Finish(bytes);
        EXPECT_EQ(bytes, whole) << "pieces of " << piece;
        // Unscrambling in place restores the text and takes the check digits back off the string.
        UnscrambleInPlace(bytes, kKey);
        EXPECT_EQ(bytes, text) << "pieces of " << piece;
    }
}

TEST(Crypt32, ScrambledBytesDoNotShowTheText) {
    const std::string secret = "correct horse battery staple";
    EXPECT_EQ(Scramble(secret, kKey).find("horse"), std::string::npos);
}

TEST(Crypt32, ShortOrDamagedBytesUnscrambleToEmptyText) {
    const std::string scrambled = Scramble("some stored text", kKey);
    // Anything shorter than kCheckDigits cannot hold the check number, down to the empty string.
    for (std::size_t length = 0; length < kCheckDigits; ++length)
        EXPECT_EQ(Unscramble(scrambled.substr(0, length), kKey), "") << length;
    // Dropping the first byte moves every later byte to another key position, so the check fails.
    EXPECT_EQ(Unscramble(scrambled.substr(1), kKey), "");
    EXPECT_EQ(Unscramble(scrambled, std::string(kKey.rbegin(), kKey.rend())), "");
    // Every single changed byte is noticed (the check digits of this text make no collisions).
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        std::string damaged = scrambled;
        // Flips the lowest bit of one byte at a time, in the text part and in the check digits
        // alike.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_EQ(Unscramble(damaged, kKey), "") << "byte " << i;
    }
}

TEST(Crypt32, EmptyTextScramblesToEightBytes) {
    const std::string scrambled = Scramble("", kKey);
    EXPECT_EQ(scrambled.size(), 8u);
    // With no bytes the accumulator never changes, so removing the key XOR leaves only the seed's
    // digits.
    EXPECT_EQ(XorScramble(scrambled, kKey), std::to_string(kCheckNumberSeed));
}

TEST(Crypt32, CheckNumberAlwaysHasEightDigitsWithinBounds) {
    // The fixed seed makes the 5000 random texts the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 300);
    for (int round = 0; round < 5000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (auto& c : text) c = static_cast<char>(byte(random));
        const std::uint32_t number = CheckNumber(text);
        ASSERT_GE(number, kCheckNumberLow);
        ASSERT_LE(number, kCheckNumberHigh);
        ASSERT_EQ(std::to_string(number).size(), 8u);
    }
    // Products that wrap past 32 bits still fold into range.
    EXPECT_LE(CheckNumber(std::string(100000, '\xff')), kCheckNumberHigh);
    // With no bytes the accumulator keeps the seed, so the seed itself must lie within the bounds.
    EXPECT_EQ(CheckNumber(""), kCheckNumberSeed);
}

TEST(Crypt32, XorScrambleIsItsOwnInverse) {
    const std::string data(200, '\x5a');
    // Applying the same key XOR twice cancels each byte out, here for a text longer than three key
    // lengths.
    EXPECT_EQ(XorScramble(XorScramble(data, kKey), kKey), data);
}

}  // namespace
}  // namespace orlith
