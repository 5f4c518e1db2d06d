/*
 * Maps listing methods to the words "auto", "recursive" and "walk" and back, with word order
 * matching the enum values.
 */
#include "core/ListingMethod.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/Text.h"

namespace orlith {
namespace {

constexpr std::array<std::string_view, kLastListingMethod + 1> kWords = {"auto", "recursive",
                                                                         "walk"};

}  // namespace

std::string_view ListingMethodWord(TListingMethod method) {
    // A value past the last method is clamped to the last word.
    return kWords[std::min<std::size_t>(static_cast<std::size_t>(method), kLastListingMethod)];
}

std::optional<TListingMethod> ParseListingMethod(std::string_view text) {
    const std::string word = AsciiLower(Trim(text));
    if (word.empty()) return TListingMethod::Automatic;
    const auto found = std::ranges::find(kWords, word);
    if (found == kWords.end()) return std::nullopt;
    // The position in kWords is the enum value.
    return static_cast<TListingMethod>(found - kWords.begin());
}

}  // namespace orlith
