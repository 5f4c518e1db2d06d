/*
 * Checks text against the fixed table of field rules. FilterKeys applies a rule's key set byte by
 * byte. RefuseFieldText runs the checks in a fixed order and returns the first refusal as
 * translated text. HasValidPort checks the port range of a host text.
 */
#include "core/FieldRules.h"

#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

constexpr bool RulesFollowTheFieldOrder() {
    for (std::size_t i = 0; i < kFieldRules.size(); ++i)
        if (static_cast<std::size_t>(kFieldRules[i].Field) != i) return false;
    return true;
}
// FieldRule indexes the table by the enum value, so an entry out of order fails at compile time.
static_assert(RulesFollowTheFieldOrder(), "FieldRule looks a field's rule up by its position");

}  // namespace

std::string FilterKeys(std::string_view text, std::string_view keys, TKeyMode mode) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        const bool listed = keys.find(c) != std::string_view::npos;
        // Keeps a byte when it is listed in Allowed mode or unlisted in Forbidden mode, so an
        // empty forbidden set keeps every byte.
        if (listed == (mode == TKeyMode::Allowed)) kept += c;
    }
    return kept;
}

std::string RefuseFieldText(TTextField field, std::string_view text, std::string_view label) {
    const TFieldRule& rule = FieldRule(field);
    const std::string name = label.empty() ? ComposeMessage(rule.Label) : std::string(label);
    if (!rule.MultiLine && HasControlCharacter(text))
        return ComposeMessage(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 may not contain control characters."),
            {name});
    if (!IsValidUtf8(text))
        return ComposeMessage(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 may hold only UTF-8 text."), {name});
    // Filtering drops each refused byte, so any difference from the input means some byte was
    // refused.
    if (FilterKeys(text, rule.Keys, rule.Mode) != text)
        return ComposeMessage(rule.KeysRefusal, {name});
    if (CharacterCount(text) > rule.MaxLength)
        return ComposeMessage(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 is longer than %2 characters."),
            {name, std::to_string(rule.MaxLength)});
    return {};
}

bool HasValidPort(std::string_view hostAndPort) {
    std::string host;
    std::int32_t port = 0;
    // The port must be a value from 1 through 65535.
    return SplitHostPort(hostAndPort, host, port) && port >= kLowestPort && port <= kHighestPort;
}

}  // namespace orlith
