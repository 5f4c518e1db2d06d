#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith {

// How a connection that watches subdirectories fetches its listing.
enum class TListingMethod : std::uint8_t {
    // One recursive listing, walking the tree when the server refuses, ignores or cuts it.
    Automatic = 0,
    // One recursive listing, whatever the server makes of it.
    Recursive = 1,
    // One listing per directory.
    Walk = 2,
};
inline constexpr std::uint8_t kLastListingMethod = 2;

// The words orlithctl and the import take: "auto", "recursive", "walk".
std::string_view ListingMethodWord(TListingMethod method);
// Trimmed of blanks, any letter case; an empty text is automatic.
std::optional<TListingMethod> ParseListingMethod(std::string_view text);
inline constexpr std::string_view kListingMethodRefusal =
    "Listing method must be auto, recursive or walk.";

}  // namespace orlith
