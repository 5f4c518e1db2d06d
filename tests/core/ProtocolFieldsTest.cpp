/*
 * Checks the protocol helpers. ParseProtocol takes a protocol word in either case or the stored
 * digit, and gives no value otherwise. ProtocolName, ListedHost and DefaultPort map a protocol
 * value to its name, its list text and its port. HostForProtocol proposes a host text when the
 * protocol changes, and NormalizeSshFingerprint accepts a SHA-256 fingerprint only in the OpenSSH
 * form.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/Connection.h"
#include "core/ProtocolFields.h"

namespace orlith {
namespace {

TEST(ParseProtocol, TakesTheWordsAndStoredNumbers) {
    // "2", "ssh" and "ftps" are refused, so only the two protocol words and their stored digits 0
    // and 1 are read.
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"ftp", prFtp}, {"SFTP", prSftp}, {"0", prFtp}, {"1", prSftp},
        {"2", {}},      {"ssh", {}},      {"ftps", {}}, {"", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseProtocol(text), expected) << text;
    EXPECT_STREQ(ProtocolName(prSftp), "sftp");
    // Any value outside the known protocols is named "unknown".
    EXPECT_STREQ(ProtocolName(9), "unknown");
    // Only SFTP hosts carry a scheme prefix in the list; FTP hosts are listed as typed.
    EXPECT_EQ(ListedHost("h:2222", prSftp), "sftp://h:2222");
    EXPECT_EQ(ListedHost("h", prFtp), "h");
    EXPECT_EQ(DefaultPort(prFtp), 21);
    EXPECT_EQ(DefaultPort(prSftp), 22);
}

// The port proposed when the protocol changes: the other default is swapped, the rest kept.
TEST(HostForProtocol, SwapsOnlyTheOtherDefaultPort) {
    // The text is trimmed and the port replaced only when it is the other protocol's default, so "
    // h : 21 " becomes "h:22". A custom port, the protocol's own default, no port, an unreadable
    // port and empty text stay as they are.
    const std::tuple<const char*, std::uint8_t, const char*> cases[] = {
        {"h:21", prSftp, "h:22"}, {"h:22", prFtp, "h:21"},      {" h : 21 ", prSftp, "h:22"},
        {"h", prSftp, "h"},       {"h:2121", prSftp, "h:2121"}, {"h:22", prSftp, "h:22"},
        {"h:21", prFtp, "h:21"},  {"h:x", prSftp, "h:x"},       {"", prSftp, ""},
    };
    for (const auto& [typed, protocol, proposed] : cases)
        EXPECT_EQ(HostForProtocol(typed, protocol), proposed) << typed;
}

// As ssh-keygen -l prints a SHA-256 fingerprint: 32 bytes as 43 characters of base64.
TEST(NormalizeSshFingerprint, TakesOpenSshsFormOnly) {
    const std::string digest = "uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
    const std::string canonical = "SHA256:" + digest;
    // The hash name is matched in either case and written as "SHA256:", blanks around the text are
    // dropped, and empty text gives an empty fingerprint rather than no value. Padding, a missing
    // character, a last character carrying bits past the 256th, and a character outside standard
    // base64 are all refused.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {canonical, canonical},
        {"sha256:" + digest, canonical},
        {"  " + canonical + "\t", canonical},
        {"", std::string()},
        {digest, std::nullopt},                                  // no hash name
        {"MD5:" + digest, std::nullopt},                         // another hash
        {canonical + "=", std::nullopt},                         // padded
        {canonical.substr(0, 49), std::nullopt},                 // short
        {"SHA256:" + digest.substr(0, 42) + "t", std::nullopt},  // bits past the 256th
        {"SHA256:" + digest.substr(0, 20) + "-" + digest.substr(21), std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NormalizeSshFingerprint(text), expected) << text;
}

}  // namespace
}  // namespace orlith
