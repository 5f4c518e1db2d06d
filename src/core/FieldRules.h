#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Translation.h"

namespace orlith {

// What the typed text fields take. The window's validating edits read the rules as plain
// data; the engine, the import and orlithctl refuse by them what those edits would not
// take, with the same texts.

enum class TKeyMode { Forbidden, Allowed };

inline constexpr std::size_t kConnectionNameMaxLength = 20;
inline constexpr std::size_t kFieldMaxLength = 255;
// The settings panel's memos hold at most this many characters.
inline constexpr std::size_t kFilterTextMaxLength = 65535;

inline constexpr std::string_view kConnectionNameForbiddenKeys = "*?\"<>|";
// The first allowed key is the backspace, so that it still deletes.
inline constexpr std::string_view kHostAllowedKeys =
    "\bABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.:";
inline constexpr std::string_view kFingerprintAllowedKeys = "\b0123456789ABCDEFabcdef:";
// A SHA-256 fingerprint as "AB:CD:...": 32 pairs of hex digits and the colons between them.
inline constexpr std::size_t kFingerprintMaxLength = 32 * 3 - 1;
// A file's path, as long as the system takes one.
inline constexpr std::size_t kPathMaxLength = 4095;
inline constexpr std::string_view kAnonymousEmailAllowedKeys =
    "\bABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.@";

inline constexpr std::int32_t kLowestPort = 1;
inline constexpr std::int32_t kHighestPort = 65535;

enum class TTextField {
    ConnectionName,
    FTPHost,
    FTPUsername,
    FTPPassword,
    RemoteDirectory,
    NotifySound,
    NotifyLaunchApp,
    FileFilter,
    DirectoryFilter,
    DefaultSoundFile,
    FTPAnonymousEmail,
    ProxyServer,
    TLSFingerprint,
    SSHKeyFile,
    SSHFingerprint,
};

struct TFieldRule {
    TTextField Field;
    // Names the field at the start of each refusal.
    const char* Label;
    // The keys Mode allows or forbids; an empty forbidden set forbids none.
    std::string_view Keys;
    TKeyMode Mode;
    // The refusal of a text that holds a refused key, %1 standing for the label.
    const char* KeysRefusal;
    // In characters of UTF-8 text.
    std::size_t MaxLength;
    // A memo takes line breaks, so control characters are not refused.
    bool MultiLine;
};

inline constexpr const char* kForbiddenKeysRefusal =
    QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 may not contain any of * ? \" < > |.");
inline constexpr const char* kHostKeysRefusal = QT_TRANSLATE_NOOP(
    "orlith::TMessageDialog", "%1 may hold only letters, digits and the characters - _ . :");

// One entry per TTextField, in its order.
inline constexpr std::array kFieldRules = {
    TFieldRule{TTextField::ConnectionName,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Connection Name"),
               kConnectionNameForbiddenKeys, TKeyMode::Forbidden, kForbiddenKeysRefusal,
               kConnectionNameMaxLength, false},
    TFieldRule{TTextField::FTPHost, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "FTP Host"),
               kHostAllowedKeys, TKeyMode::Allowed, kHostKeysRefusal, kFieldMaxLength, false},
    TFieldRule{TTextField::FTPUsername, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Username"), "",
               TKeyMode::Forbidden, "", kFieldMaxLength, false},
    TFieldRule{TTextField::FTPPassword, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Password"), "",
               TKeyMode::Forbidden, "", kFieldMaxLength, false},
    TFieldRule{TTextField::RemoteDirectory,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Remote Directory"), "",
               TKeyMode::Forbidden, "", kFieldMaxLength, false},
    TFieldRule{TTextField::NotifySound, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Sound file"),
               kConnectionNameForbiddenKeys, TKeyMode::Forbidden, kForbiddenKeysRefusal,
               kFieldMaxLength, false},
    TFieldRule{TTextField::NotifyLaunchApp, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Program"),
               kConnectionNameForbiddenKeys, TKeyMode::Forbidden, kForbiddenKeysRefusal,
               kFieldMaxLength, false},
    TFieldRule{TTextField::FileFilter, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "File types"),
               "", TKeyMode::Forbidden, "", kFilterTextMaxLength, true},
    TFieldRule{TTextField::DirectoryFilter,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Directories"), "", TKeyMode::Forbidden,
               "", kFilterTextMaxLength, true},
    TFieldRule{TTextField::DefaultSoundFile,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Default Notification Sound file"),
               kConnectionNameForbiddenKeys, TKeyMode::Forbidden, kForbiddenKeysRefusal,
               kFieldMaxLength, false},
    TFieldRule{TTextField::FTPAnonymousEmail,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "E-mail address"),
               kAnonymousEmailAllowedKeys, TKeyMode::Allowed,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                 "%1 may hold only letters, digits and the characters - _ . @"),
               kFieldMaxLength, false},
    TFieldRule{TTextField::ProxyServer, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Proxy server"),
               kHostAllowedKeys, TKeyMode::Allowed, kHostKeysRefusal, kFieldMaxLength, false},
    TFieldRule{TTextField::TLSFingerprint,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Trusted fingerprint"),
               kFingerprintAllowedKeys, TKeyMode::Allowed,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                 "%1 may hold only hexadecimal digits and colons"),
               kFingerprintMaxLength, false},
    TFieldRule{TTextField::SSHKeyFile, QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Key file"), "",
               TKeyMode::Forbidden, "", kPathMaxLength, false},
    TFieldRule{TTextField::SSHFingerprint,
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Trusted host key"), "",
               TKeyMode::Forbidden, "", kFieldMaxLength, false},
};

constexpr const TFieldRule& FieldRule(TTextField field) {
    return kFieldRules[static_cast<std::size_t>(field)];
}

// The text with every refused character removed, as a filtered edit field keeps it.
std::string FilterKeys(std::string_view text, std::string_view keys, TKeyMode mode);

// Why the field cannot hold text, named by label (the rule's own when empty); empty when
// it can. A single-line field refuses control characters first, then any field refuses
// bytes that are not UTF-8 text, a refused key and more than its length.
std::string RefuseFieldText(TTextField field, std::string_view text, std::string_view label = {});

// True for "host" and for "host:port" with a whole port from kLowestPort to kHighestPort.
bool HasValidPort(std::string_view hostAndPort);

}  // namespace orlith
