/*
 * Checks the rules for typed connection fields. RefuseFieldText returns empty text when a field
 * would take the text, and otherwise one message naming the field, for lengths counted in
 * characters, bad UTF-8, control characters and a field's allowed or forbidden keys. kFieldRules
 * holds each field's Label, key Mode and Keys. FilterKeys strips refused characters out of pasted
 * text, and HasValidPort checks the port after the host's colon.
 */
#include <gtest/gtest.h>

#include "core/FieldRules.h"

namespace orlith {
namespace {

TEST(RefuseFieldText, RefusesWhatTheFieldsEditWouldNotTake) {
    // The two-byte é makes 20 characters out of 21 bytes, so the limit is in characters: the case
    // with one more "n" is the first refused.
    const std::string twentyCharacters = "\xC3\xA9" + std::string(19, 'n');  // 21 bytes
    const struct {
        TTextField Field;
        std::string Text;
        std::string Refusal;
    } cases[] = {
        {TTextField::ConnectionName, "my site-1 (old)", ""},
        {TTextField::ConnectionName, twentyCharacters, ""},
        {TTextField::ConnectionName, twentyCharacters + "n",
         "Connection Name is longer than 20 characters."},
        {TTextField::ConnectionName, "a|b", "Connection Name may not contain any of * ? \" < > |."},
        {TTextField::ConnectionName, std::string("a\0b", 3),
         "Connection Name may not contain control characters."},
        {TTextField::ConnectionName, "a\x7f",
         "Connection Name may not contain control characters."},
        {TTextField::ConnectionName, "caf\xE9", "Connection Name may hold only UTF-8 text."},
        // A control character is named before the key it also is.
        {TTextField::FTPHost, "h\b", "FTP Host may not contain control characters."},
        {TTextField::FTPHost, "evil host",
         "FTP Host may hold only letters, digits and the characters - _ . :"},
        {TTextField::FTPHost, "my-ftp_1.example.org:2121", ""},
        {TTextField::FTPAnonymousEmail, "me@example.org", ""},
        {TTextField::FTPAnonymousEmail, "me:x@example.org",
         "E-mail address may hold only letters, digits and the characters - _ . @"},
        {TTextField::FTPPassword, " *?<>|\" ", ""},
        {TTextField::RemoteDirectory, std::string(256, 'd'),
         "Remote Directory is longer than 255 characters."},
        {TTextField::NotifyLaunchApp, "/opt/run\t-x",
         "Program may not contain control characters."},
        // Memos take line breaks, and only their length and encoding are refused.
        {TTextField::FileFilter, ".txt\r\n.zip\r\n", ""},
        {TTextField::DirectoryFilter, "/pub\r\n/a*b", ""},
        {TTextField::DirectoryFilter, std::string(65536, 'x'),
         "Directories is longer than 65535 characters."},
        {TTextField::FileFilter, ".t\xFFxt", "File types may hold only UTF-8 text."},
    };
    // Without a third argument each message starts with the field's own label, such as "Connection
    // Name" or "Directories".
    for (const auto& c : cases) EXPECT_EQ(RefuseFieldText(c.Field, c.Text), c.Refusal) << c.Text;
}

TEST(RefuseFieldText, NamesTheFieldByTheCallersLabel) {
    // A third argument replaces the field's own label at the start of the message.
    EXPECT_EQ(RefuseFieldText(TTextField::NotifySound, "a?.wav", "NotifySound"),
              "NotifySound may not contain any of * ? \" < > |.");
    EXPECT_EQ(RefuseFieldText(TTextField::NotifySound, "a?.wav"),
              "Sound file may not contain any of * ? \" < > |.");
}

// What a validating edit reads: its key set still lets the backspace through.
TEST(FieldRule, AnEditsAllowedKeysIncludeTheBackspace) {
    for (const TFieldRule& rule : kFieldRules) {
        // Only fields limited to an allowed set are checked; forbidden sets are skipped.
        if (rule.Mode == TKeyMode::Allowed) {
            EXPECT_NE(rule.Keys.find('\b'), std::string_view::npos) << rule.Label;
        }
    }
}

TEST(FilterKeys, DropsRefusedCharactersFromPastedText) {
    // Every forbidden character is removed, including quotes, angle brackets, the bar and the
    // question mark, while blanks stay.
    EXPECT_EQ(FilterKeys("a*b", kConnectionNameForbiddenKeys, TKeyMode::Forbidden), "ab");
    EXPECT_EQ(FilterKeys("my \"site\" <1>|?", kConnectionNameForbiddenKeys, TKeyMode::Forbidden),
              "my site 1");
    // The blank and the slash are not among the host's keys, so both are dropped and the rest is
    // kept in order.
    EXPECT_EQ(FilterKeys("ftp.ex ample.org:21/x", kHostAllowedKeys, TKeyMode::Allowed),
              "ftp.example.org:21x");
}

TEST(HasValidPort, TakesNoPortOrAWholePortFrom1To65535) {
    // A colon in first place leaves no port to check, so ":99999" passes. Blanks around the port
    // are ignored, and an empty, signed, non-numeric, zero or over-65535 port fails.
    const std::pair<std::string, bool> cases[] = {
        {"ftp.example.org", true}, {"h:1", true},   {"h: 65535 ", true},
        {":99999", true},          {"h:0", false},  {"h:65536", false},
        {"h:99999", false},        {"h:-5", false}, {"h:", false},
        {"h:ftp", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(HasValidPort(text), valid) << text;
}

}  // namespace
}  // namespace orlith
