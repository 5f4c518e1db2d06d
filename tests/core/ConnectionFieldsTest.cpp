/*
 * Tests the connection field rules. It covers name, host, user and character checks, remote
 * directory normalization, TLS mode parsing and SHA-256 fingerprint normalization. Each validator
 * returns an empty string when the value passes and the error's first line when it fails. The bool
 * argument chooses how a failure is reported: with true nothing is shown, and with false a warning
 * dialog is shown through the TMessageDialog passed in. TLastMessage stands in for that dialog and
 * records what would have been shown.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>

#include "core/ConnectionFields.h"

namespace orlith {
namespace {

// Keeps the caption, text and kind of the latest dialog and counts the calls, answering mrOk each
// time.
class TLastMessage : public TMessageDialog {
public:
    TModalResult ShowMessageDialog(const std::string& caption, const std::string& text,
                                   TMessageKind kind) override {
        Caption = caption;
        Text = text;
        Kind = kind;
        ++Count;
        return mrOk;
    }
    std::string Caption, Text;
    TMessageKind Kind = mkError;
    int Count = 0;
};

// Builds a table where only the names are set; each entry's index is its position in the list,
// which is what Skipped refers to.
TConnectionTable TableOf(std::initializer_list<const char*> names) {
    TConnectionTable table;
    for (const char* name : names) {
        table.Dbs.emplace_back();
        table.Dbs.back().ConnectionName = name;
    }
    return table;
}

TEST(ValidateConnectionName, RefusesBlankAndNamesOfOtherConnections) {
    struct Case {
        std::string Name;
        std::int32_t Skipped;
        std::string Error;
    };
    // Skipped is the index left out of the duplicate search, and -1 leaves none out. The
    // comparison is case-sensitive, so "Alpha" does not clash with "alpha".
    const Case cases[] = {
        {"", -1, "Connection Name is blank."},
        {"alpha", -1, "Connection Name already in use."},
        {"Alpha", -1, ""},                                // other letter case is another name
        {"beta", 1, ""},                                  // renaming to its own name
        {"gamma", 1, "Connection Name already in use."},  // the last one counts too
        {"gamma", 2, ""},  // an import skips its own new entry, the last
        {"alpha", 2, "Connection Name already in use."},
    };
    // A fresh table and dialog for each case; with the quiet flag true, the dialog count must stay
    // zero.
    for (const auto& c : cases) {
        const TConnectionTable table = TableOf({"alpha", "beta", "gamma"});
        TLastMessage dialog;
        EXPECT_EQ(ValidateConnectionName(table, c.Skipped, c.Name, true, dialog), c.Error)
            << c.Name;
        EXPECT_EQ(dialog.Count, 0);
    }
}

TEST(Validators, LoudFailureShowsTheWarningWithItsSecondLine) {
    struct Case {
        std::function<std::string(TMessageDialog&)> Check;
        std::string Text;
    };
    const TConnectionTable table;
    // With the flag false, each failure shows a warning captioned "Invalid Data". Its text is the
    // returned error plus a hint after '\r', except the character rule, which has no hint line.
    const Case cases[] = {
        {[&](TMessageDialog& d) { return ValidateConnectionName(table, -1, "", false, d); },
         "Connection Name is blank.\rPlease enter a Connection Name"},
        {[](TMessageDialog& d) { return ValidateFTPHost("", false, d); },
         "FTP Host is missing.\rPlease enter a FTP Host"},
        {[](TMessageDialog& d) { return ValidateFTPHost("host:", false, d); },
         "An invalid port is specified.\rPlease select a valid port or leave it as default."},
        {[](TMessageDialog& d) { return ValidateUsername("", false, d); },
         "Username is missing.\rPlease enter a Username"},
        {[](TMessageDialog& d) { return ValidateFieldText(TTextField::FTPHost, "a b", false, d); },
         "FTP Host may hold only letters, digits and the characters - _ . :"},
    };
    for (const auto& c : cases) {
        TLastMessage dialog;
        EXPECT_FALSE(c.Check(dialog).empty());
        EXPECT_EQ(dialog.Caption, "Invalid Data");
        EXPECT_EQ(dialog.Text, c.Text);
        EXPECT_EQ(dialog.Kind, mkWarning);
    }
}

TEST(ValidateFTPHost, AcceptsHostsWithoutOrWithAPortFrom1To65535AndRefusesAPortAlone) {
    // A port after the colon must be 1 to 65535, with spaces around it allowed. An empty host is
    // reported before any port, so ":" gives "FTP Host is missing.".
    const std::pair<std::string, std::string> cases[] = {
        {"ftp.example.org", ""},
        {":21", "FTP Host is missing."},  // a port alone names no host
        {" :21", "FTP Host is missing."},
        {":", "FTP Host is missing."},
        {"h:1", ""},
        {"h:65535", ""},
        {"h: 2121 ", ""},
        {"h:0", "An invalid port is specified."},
        {"h:65536", "An invalid port is specified."},
        {"h:99999", "An invalid port is specified."},
        {"h:-5", "An invalid port is specified."},
    };
    TLastMessage dialog;
    for (const auto& [host, error] : cases)
        EXPECT_EQ(ValidateFTPHost(host, true, dialog), error) << host;
    EXPECT_EQ(dialog.Count, 0);
}

TEST(NormalizeRemoteDirectory, GivesOneLeadingAndNoTrailingSlash) {
    // Only one trailing slash is dropped: "a//" gives "/a/", and "//" collapses to "/".
    const std::pair<std::string, std::string> cases[] = {
        {"", "/"},       {"/", "/"},       {"//", "/"},
        {"pub", "/pub"}, {"pub/", "/pub"}, {"/pub/sub", "/pub/sub"},
        {"a//", "/a/"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeRemoteDirectory(in), out) << in;
}

}  // namespace
}  // namespace orlith

namespace orlith {
namespace {

TEST(ParseTlsMode, TakesTheWordsInAnyCaseAndTheStoredNumbers) {
    // Matching is on the whole text, in any letter case, or on the stored digits 0 to 2. Nothing
    // is trimmed and no prefix or longer word matches.
    const std::pair<std::string, std::optional<std::uint8_t>> cases[] = {
        {"off", tmOff},
        {"explicit", tmExplicit},
        {"IMPLICIT", tmImplicit},
        {"Explicit", tmExplicit},
        {"0", tmOff},
        {"1", tmExplicit},
        {"2", tmImplicit},
        {"3", std::nullopt},
        {"", std::nullopt},
        {" explicit", std::nullopt},
        {"tls", std::nullopt},
        {"explicitly", std::nullopt},
    };
    for (const auto& [text, mode] : cases) EXPECT_EQ(ParseTlsMode(text), mode) << text;
    EXPECT_STREQ(TlsModeName(tmOff), "off");
    EXPECT_STREQ(TlsModeName(tmExplicit), "explicit");
    EXPECT_STREQ(TlsModeName(tmImplicit), "implicit");
    // A number outside the three modes is named "unknown" instead of being refused.
    EXPECT_STREQ(TlsModeName(7), "unknown");
}

TEST(NormalizeTlsFingerprint, GivesUpperCasePairsSeparatedByColons) {
    std::string bare;
    std::string colons;
    // Builds one fingerprint two ways from 32 pairs alternating "9F" and "a0": bare is 64
    // characters, colons is 95.
    for (int i = 0; i < 32; ++i) {
        const std::string pair = i % 2 ? "a0" : "9F";
        bare += pair;
        colons += (i ? ":" : "") + pair;
    }
    std::string canonical = colons;
    for (char& c : canonical) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(NormalizeTlsFingerprint(bare), canonical);
    EXPECT_EQ(NormalizeTlsFingerprint(colons), canonical);
    EXPECT_EQ(NormalizeTlsFingerprint("  " + colons + "\t"), canonical);
    // Blank input gives an empty string rather than nullopt, so it clears the fingerprint instead
    // of being refused.
    EXPECT_EQ(NormalizeTlsFingerprint(""), std::string());
    EXPECT_EQ(NormalizeTlsFingerprint("   "), std::string());
    // Refused inputs: 31 or 33 pairs, a cut at 94 characters, a non-hex 'G', a dash or a space in
    // place of a colon, a single colon in bare digits, and a "SHA256:" prefix.
    for (const std::string& refused :
         {bare.substr(2), bare + "00", colons.substr(0, 94), "G" + bare.substr(1),
          colons.substr(0, 2) + "-" + colons.substr(3), bare.substr(0, 2) + ":" + bare.substr(2),
          std::string("SHA256:") + colons, colons.substr(0, 47) + " " + colons.substr(48)})
        EXPECT_EQ(NormalizeTlsFingerprint(refused), std::nullopt) << refused;

    TLastMessage dialog;
    std::string field = bare;
    // On success the field is rewritten in place to canonical form; on failure it is left as
    // typed.
    EXPECT_EQ(ValidateTlsFingerprint(field, true, dialog), "");
    EXPECT_EQ(field, canonical);
    field = "AB:CD";
    EXPECT_EQ(ValidateTlsFingerprint(field, false, dialog),
              "Trusted fingerprint is not a SHA-256 fingerprint.");
    EXPECT_EQ(field, "AB:CD");
    EXPECT_EQ(dialog.Caption, "Invalid Data");
    EXPECT_EQ(ValidateTlsMode(tmImplicit, true, dialog), "");
    EXPECT_EQ(ValidateTlsMode(3, true, dialog), "TLS mode must be off, explicit or implicit.");
}

}  // namespace
}  // namespace orlith
