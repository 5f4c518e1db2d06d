#include "core/Translation.h"

#include <atomic>

namespace orlith {
namespace {

std::atomic<TTranslator>& InstalledTranslator() {
    static std::atomic<TTranslator> translator{nullptr};
    return translator;
}

std::string Compose(const char* context, const char* pattern,
                    std::initializer_list<std::string_view> values) {
    return FillPattern(Translated(context, pattern), values);
}

}  // namespace

void InstallTranslator(TTranslator translator) {
    InstalledTranslator().store(translator, std::memory_order_release);
}

std::string Translated(const char* context, const char* source) {
    const TTranslator translator = InstalledTranslator().load(std::memory_order_acquire);
    if (translator == nullptr) return source;
    std::string text = translator(context, source);
    return text.empty() ? std::string(source) : text;
}

std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const std::size_t number =
            pattern[at] == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' &&
                    pattern[at + 1] <= '9'
                ? static_cast<std::size_t>(pattern[at + 1] - '0')
                : 0;
        if (number == 0 || number > values.size()) {
            text += pattern[at];
            continue;
        }
        text += *(values.begin() + (number - 1));
        ++at;
    }
    return text;
}

std::string ComposeMessage(const char* pattern, std::initializer_list<std::string_view> values) {
    return Compose(kMessageTexts, pattern, values);
}

std::string ComposeStatus(const char* pattern, std::initializer_list<std::string_view> values) {
    return Compose(kStatusTexts, pattern, values);
}

}  // namespace orlith
