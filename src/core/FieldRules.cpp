#include "core/FieldRules.h"

#include "core/Text.h"

namespace orlith {
namespace {

constexpr bool RulesFollowTheFieldOrder() {
    for (std::size_t i = 0; i < kFieldRules.size(); ++i)
        if (static_cast<std::size_t>(kFieldRules[i].Field) != i) return false;
    return true;
}
static_assert(RulesFollowTheFieldOrder(), "FieldRule looks a field's rule up by its position");

}  // namespace

std::string FilterKeys(std::string_view text, std::string_view keys, TKeyMode mode) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        const bool listed = keys.find(c) != std::string_view::npos;
        if (listed == (mode == TKeyMode::Allowed)) kept += c;
    }
    return kept;
}

std::string RefuseFieldText(TTextField field, std::string_view text, std::string_view label) {
    const TFieldRule& rule = FieldRule(field);
    const std::string name(label.empty() ? rule.Label : label);
    if (!rule.MultiLine && HasControlCharacter(text))
        return name + " may not contain control characters.";
    if (!IsValidUtf8(text)) return name + " may hold only UTF-8 text.";
    if (FilterKeys(text, rule.Keys, rule.Mode) != text) return name + std::string(rule.KeysRefusal);
    if (CharacterCount(text) > rule.MaxLength)
        return name + " is longer than " + std::to_string(rule.MaxLength) + " characters.";
    return {};
}

bool HasValidPort(std::string_view hostAndPort) {
    std::string host;
    std::int32_t port = 0;
    return SplitHostPort(hostAndPort, host, port) && port >= kLowestPort && port <= kHighestPort;
}

}  // namespace orlith
