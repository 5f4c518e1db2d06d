/*
 * Checks and normalizes what a user enters for a connection: its name, host, username, field
 * texts, TLS mode and TLS fingerprint, plus the remote directory's form. Each Validate function
 * returns an empty string when the value passes, or the error text from RefuseInvalidData, which
 * also shows the error and its hint as a warning dialog unless quiet. Name checks read the
 * connection table; fingerprint validation also rewrites its argument into canonical form.
 */
#include "core/ConnectionFields.h"

#include <cctype>

#include "core/NamedValues.h"
#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

// Indexed by TTlsMode, so a mode's number is its position here; the static_assert keeps the list
// in step with kLastTlsMode.
constexpr const char* kTlsModeNames[] = {"off", "explicit", "implicit"};
static_assert(std::size(kTlsModeNames) == kLastTlsMode + 1);

}  // namespace

std::string RefuseInvalidData(std::string_view error, std::string_view secondLine, bool quiet,
                              TMessageDialog& dialog) {
    // The dialog separates lines with CR, so the hint goes below the error; only the error comes
    // back to the caller, shown or not.
    if (!quiet)
        dialog.ShowMessageDialog(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Invalid Data"),
            std::string(error) + (secondLine.empty() ? "" : "\r") + std::string(secondLine),
            mkWarning);
    return std::string(error);
}

bool IsConnectionNameFree(const TConnectionTable& table, std::string_view name,
                          std::int32_t skipped) {
    for (std::int32_t i = 0; i < table.ConnectionCount(); ++i) {
        // Exact byte comparison, so names differing only in case both count as free; skipped = -1
        // matches no index.
        if (i != skipped && table.Dbs[static_cast<std::size_t>(i)].ConnectionName == name)
            return false;
    }
    return true;
}

std::string ValidateConnectionName(const TConnectionTable& table, std::int32_t skipped,
                                   std::string_view name, bool quiet, TMessageDialog& dialog) {
    // Only an empty name counts as blank; the name is not trimmed here.
    if (name.empty())
        return RefuseInvalidData(ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                                  "Connection Name is blank.")),
                                 ComposeMessage(QT_TRANSLATE_NOOP(
                                     "orlith::TMessageDialog", "Please enter a Connection Name")),
                                 quiet, dialog);
    // Checked only after the blank test, so an empty name always reports blank, never as in use.
    if (!IsConnectionNameFree(table, name, skipped))
        return RefuseInvalidData(
            ComposeMessage(
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Connection Name already in use.")),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "Please enter an unique Connection Name.")),
            quiet, dialog);
    return {};
}

std::string ValidateFTPHost(std::string_view host, bool quiet, TMessageDialog& dialog) {
    // A port alone names no host.
    if (Trim(host.substr(0, host.find(':'))).empty())
        return RefuseInvalidData(
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "FTP Host is missing.")),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Please enter a FTP Host")),
            quiet, dialog);
    if (!HasValidPort(host))
        return RefuseInvalidData(
            ComposeMessage(
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "An invalid port is specified.")),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "Please select a valid port or leave it as default.")),
            quiet, dialog);
    return {};
}

std::string ValidateUsername(std::string_view username, bool quiet, TMessageDialog& dialog) {
    if (username.empty())
        return RefuseInvalidData(
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Username is missing.")),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Please enter a Username")),
            quiet, dialog);
    return {};
}

std::string ValidateFieldText(TTextField field, std::string_view text, bool quiet,
                              TMessageDialog& dialog) {
    const std::string refusal = RefuseFieldText(field, text);
    // A passing text returns the empty refusal directly, without touching the dialog.
    return refusal.empty() ? refusal : RefuseInvalidData(refusal, {}, quiet, dialog);
}

std::optional<std::uint8_t> ParseTlsMode(std::string_view text) {
    return ParseNamedValue(kTlsModeNames, text);
}

const char* TlsModeName(std::uint8_t mode) {
    return NameOfValue(kTlsModeNames, mode);
}

std::string ValidateTlsMode(std::uint8_t mode, bool quiet, TMessageDialog& dialog) {
    // 0, 1 and 2 pass; any larger stored number is refused.
    if (mode <= kLastTlsMode) return {};
    return RefuseInvalidData(
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                         "TLS mode must be off, explicit or implicit.")),
        {}, quiet, dialog);
}

std::optional<std::string> NormalizeTlsFingerprint(std::string_view text) {
    const std::string trimmed = Trim(text);
    // An empty or all-blank text is a valid result, trusting no certificate, rather than a
    // refusal.
    if (trimmed.empty()) return std::string();
    constexpr std::size_t kPairs = 32;
    // The length alone picks the form: 95 characters (32 pairs with 31 colons) or 64 digits; any
    // other length fails before the loop indexes the text.
    const bool colons = trimmed.size() == kPairs * 3 - 1;
    if (!colons && trimmed.size() != kPairs * 2) return std::nullopt;
    std::string canonical;
    for (std::size_t at = 0, pair = 0; pair < kPairs; ++pair) {
        if (pair > 0) {
            // In the colon form every separator must be a colon; the canonical form always gets
            // one.
            if (colons && trimmed[at++] != ':') return std::nullopt;
            canonical += ':';
        }
        for (int digit = 0; digit < 2; ++digit, ++at) {
            const char c = trimmed[at];
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            // Digits are upper-cased, so "ab:cd:..." and "ABCD..." give the same "AB:CD:...".
            canonical += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return canonical;
}

std::string ValidateTlsFingerprint(std::string& fingerprint, bool quiet, TMessageDialog& dialog) {
    // On refusal fingerprint is left as it was; on success e.g. "  ab…  " is replaced by its
    // trimmed, upper-cased, colon-separated form.
    const auto canonical = NormalizeTlsFingerprint(fingerprint);
    if (!canonical)
        return RefuseInvalidData(
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "Trusted fingerprint is not a SHA-256 fingerprint.")),
            ComposeMessage(QT_TRANSLATE_NOOP(
                "orlith::TMessageDialog",
                "Please enter its 64 hexadecimal digits, in pairs separated by colons or not at "
                "all, or clear the field.")),
            quiet, dialog);
    fingerprint = *canonical;
    return {};
}

std::string NormalizeRemoteDirectory(std::string_view directory) {
    std::string normalized(directory);
    // A leading slash is added only when missing: "a//" becomes "/a//".
    if (normalized.empty() || normalized.front() != '/') normalized.insert(normalized.begin(), '/');
    // Only one trailing slash is removed, so "/a//" becomes "/a/", and "/" alone is kept.
    if (normalized.size() > 1 && normalized.back() == '/') normalized.pop_back();
    return normalized;
}

}  // namespace orlith
