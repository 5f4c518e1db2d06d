/*
 * Keeps the process-wide translator in an atomic and builds user texts from marked patterns. Each
 * pattern is translated under its context first, then its %1 to %9 markers are filled in one pass.
 */
#include "core/Translation.h"

#include <atomic>

namespace orlith {
namespace {

std::atomic<TTranslator>& InstalledTranslator() {
    static std::atomic<TTranslator> translator{nullptr};
    return translator;
}

std::string Translated(const char* context, const char* source) {
    // Acquire pairs with the release store in InstallTranslator, so a translator installed before
    // threads start is seen whole.
    const TTranslator translator = InstalledTranslator().load(std::memory_order_acquire);
    if (translator == nullptr) return source;
    std::string text = translator(context, source);
    return text.empty() ? std::string(source) : text;
}

// The number of the %1 to %9 marker that starts at pattern[at], or 0.
std::size_t MarkerAt(std::string_view pattern, std::size_t at) {
    // A '%' in the last position has no digit, and "%0" is no marker.
    if (pattern[at] != '%' || at + 1 >= pattern.size()) return 0;
    const char digit = pattern[at + 1];
    return digit >= '1' && digit <= '9' ? static_cast<std::size_t>(digit - '0') : 0;
}

}  // namespace

void InstallTranslator(TTranslator translator) {
    InstalledTranslator().store(translator, std::memory_order_release);
}

std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const std::size_t marker = MarkerAt(pattern, at);
        if (marker == 0 || marker > values.size()) {
            text += pattern[at];
            continue;
        }
        text += *(values.begin() + (marker - 1));
        // Skips the marker's digit. "%%1" with {"3"} gives "%3", since the first '%' is copied and
        // "%1" is filled.
        ++at;
    }
    return text;
}

std::string ComposeMessage(const char* pattern, std::initializer_list<std::string_view> values) {
    // The context must equal the one the pattern was marked under, or the translator finds no
    // entry.
    return FillPattern(Translated("orlith::TMessageDialog", pattern), values);
}

std::string ComposeStatus(const char* pattern, std::initializer_list<std::string_view> values) {
    return FillPattern(Translated("orlith::TStatusTexts", pattern), values);
}

}  // namespace orlith
