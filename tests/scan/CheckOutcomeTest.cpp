/*
 * Checks how a check's result becomes what the user sees and what happens next: status text and
 * icon, the byte-capped reply text, comparison outcomes mapped to results, when an error alert is
 * raised or cleared, the dialog for serious results, and how filter lists and the FTP login are
 * built from stored settings. Each test feeds plain values to one free function and compares the
 * output, so none needs a network or files.
 */
#include <gtest/gtest.h>

#include "core/Text.h"
#include "scan/CheckContext.h"
#include "scan/CheckOutcome.h"

namespace orlith {
namespace {

TEST(CheckOutcome, StatusTextAndIconOfEveryResult) {
    // Stored is the code kept from the previous check. A success after a stored failure reads "No
    // longer in error.", CR LF pairs are dropped from a reply, and a list failure whose reply is
    // the 150 opening line gets a fixed timeout text instead.
    struct Case {
        TCheckResult Result;
        std::uint8_t Stored;
        std::string Reply;
        std::string Text;
        std::uint8_t Icon;
    };
    const Case cases[] = {
        {crOK, crOK, "", "OK.", 1},
        {crOK, crListFailed, "", "No longer in error.", 1},
        {crNoResponse, crOK, "", "No response from the FTP server.", 2},
        {crConnectFailed, crOK, "Login incorrect.", "Login incorrect.", 3},
        {crDirectoryFailed, crOK, "No such\r\n file.", "No such file.", 4},
        {crListFailed, crOK, "Opening ASCII mode data connection for file list",
         "Error receiving data or connection timeout", 4},
        {crListFailed, crOK, "Transfer aborted.", "Transfer aborted.", 4},
        {crUnknownStructure, crOK, "", "Unknown directory server structure!", 5},
        {crIOError, crOK, "", "I/O Error!", 5},
        {crMaxEvents, crOK, "", "Maximum number of events reached!", 5},
        {crInvalidSignature, crOK, "", "Invalid Signature File!", 5},
    };
    for (const auto& c : cases) {
        // Streaming the result code names the failing row.
        EXPECT_EQ(OutcomeStatusText(c.Result, c.Stored, c.Reply), c.Text) << int(c.Result);
        EXPECT_EQ(OutcomeIconID(c.Result), c.Icon) << int(c.Result);
    }
}

TEST(CheckOutcome, ReplyTextIsCutAtACharacterBoundary) {
    // Two-byte characters, so a cut at an odd byte would split one.
    std::string reply;
    // 1,000 two-byte characters make a 2,000-byte reply, far over kMaxReplyStatusBytes, with every
    // character starting at an even offset.
    for (int i = 0; i < 1'000; ++i) reply += "\xc3\xa9";
    for (const TCheckResult result : {crConnectFailed, crDirectoryFailed, crListFailed}) {
        const std::string text = OutcomeStatusText(result, crOK, reply);
        // The text fits the cap, falls short of it by fewer than 8 bytes, is a prefix of the reply
        // plus dots, and has an even length before the dots, which holds only if the cut fell
        // between characters.
        EXPECT_LE(text.size(), kMaxReplyStatusBytes) << int(result);
        EXPECT_GT(text.size(), kMaxReplyStatusBytes - 8) << int(result);
        ASSERT_TRUE(text.ends_with("...")) << int(result);
        EXPECT_EQ(reply.substr(0, text.size() - 3) + "...", text) << int(result);
        EXPECT_EQ((text.size() - 3) % 2, 0u) << int(result);
    }
    EXPECT_EQ(CutAtCharacter("short", 300), "short");
    // The cap counts the three dots: 5 bytes leave 2 for text, so "abcdef" keeps "ab".
    EXPECT_EQ(CutAtCharacter("abcdef", 5), "ab...");
    // Two three-byte characters are 6 bytes against a cap of 5; the 2 bytes left beside the dots
    // cannot hold a whole character, so only the dots remain.
    EXPECT_EQ(CutAtCharacter("\xe2\x82\xac\xe2\x82\xac", 5), "...");
}

TEST(CheckOutcome, ComparisonOutcomesMapToResults) {
    // A change and no change both count as a successful check.
    EXPECT_EQ(ResultOfComparison(coChanged), crOK);
    EXPECT_EQ(ResultOfComparison(coUnchanged), crOK);
    EXPECT_EQ(ResultOfComparison(coEventLimit), crMaxEvents);
    EXPECT_EQ(ResultOfComparison(coInvalidSignature), crInvalidSignature);
    EXPECT_EQ(ResultOfComparison(coIOError), crIOError);
    EXPECT_EQ(ResultOfComparison(coUnknownStructure), crUnknownStructure);
    // A stored code earlier versions know, with a status text of its own.
    EXPECT_EQ(ResultOfComparison(coListingTooLarge), crListFailed);
    // Given the comparison outcome, the status text describes the oversized listing and ignores
    // the server's reply.
    EXPECT_EQ(OutcomeStatusText(crListFailed, crOK, "Transfer complete", coListingTooLarge),
              "Listing too large: a path over 4096 bytes or a snapshot over 256 MiB.");
}

TEST(CheckOutcome, ErrorAlertsOnlyOnNewFailuresAndRecoveries) {
    struct Case {
        const char* What;
        bool Raising, Fixing;
        TCheckResult Result;
        std::uint8_t StoredCode;
        std::string StoredText, NewText;
        TErrorAlert Alert;
    };
    // A failure alerts when the stored code was OK or when stored code and text both differ; a
    // repeat with the same code and text stays quiet. A recovery gives eaFixed only with both
    // flags set, and raising off silences a new failure.
    const Case cases[] = {
        {"first success", true, true, crOK, crOK, "Connection not checked", "OK.", eaNone},
        {"new failure", true, true, crConnectFailed, crOK, "OK.", "Login incorrect.", eaRaised},
        {"same failure again", true, true, crConnectFailed, crConnectFailed, "Login incorrect.",
         "Login incorrect.", eaNone},
        {"failure text changed", true, true, crListFailed, crConnectFailed, "Login incorrect.",
         "Transfer aborted.", eaRaised},
        {"recovery", true, true, crOK, crNoResponse, "No response from the FTP server.",
         "No longer in error.", eaFixed},
        {"recovery, only fixing set", false, true, crOK, crNoResponse, "x", "No longer in error.",
         eaNone},
        {"recovery, only raising set", true, false, crOK, crNoResponse, "x", "No longer in error.",
         eaNone},
        {"failure, raising off", false, true, crNoResponse, crOK, "OK.",
         "No response from the FTP server.", eaNone},
    };
    for (const auto& c : cases) {
        TCheckContext context;
        context.AlertOnErrorRaising = c.Raising;
        context.AlertOnErrorFixing = c.Fixing;
        EXPECT_EQ(DecideErrorAlert(context, c.Result, c.StoredCode, c.StoredText, c.NewText),
                  c.Alert)
            << c.What;
    }
}

TEST(CheckOutcome, SeriousOutcomesHaveTheirDialog) {
    const std::string folder = "/home/u/.local/share/Orlith/";
    // The success and the list failure have no dialog.
    EXPECT_FALSE(SeriousOutcomeMessage(crOK, "site", folder, "/home"));
    EXPECT_FALSE(SeriousOutcomeMessage(crListFailed, "site", folder, "/home"));
    const auto io = SeriousOutcomeMessage(crIOError, "site", folder, "/home");
    ASSERT_TRUE(io);
    EXPECT_EQ(io->Caption, "I/O Error!");
    // Lines in the dialog are separated by a bare CR, and the folder is shown without its trailing
    // slash.
    EXPECT_EQ(io->Text,
              "An I/O error occurred while checking connection site!\rPlease check the free space "
              "on drive /home and "
              "make sure that you have read/write access to folder \r/home/u/.local/share/Orlith");
    EXPECT_EQ(SeriousOutcomeMessage(crMaxEvents, "site", folder, "/")->Text,
              "The maximum number of events (1000000) for connection site is reached!\rConnection "
              "will be disabled.");
    EXPECT_EQ(SeriousOutcomeMessage(crInvalidSignature, "site", folder, "/")->Caption,
              "Invalid signature file!");
    EXPECT_EQ(SeriousOutcomeMessage(crUnknownStructure, "site", folder, "/")->Text,
              "Sorry, the server directory structure for connection site is unknown.\rPlease "
              "contact support.");
}

TEST(CheckContext, FilterListsAreNormalised) {
    // One slash is taken from each end, so "//pub//" keeps "/pub/"; entries left empty, like "/"
    // and blank lines, are dropped, while duplicates stay.
    EXPECT_EQ(NormalizeIgnoredDirectories("/pub/\r\npub\r\n//pub//\r\n/\r\n\r\na/b"),
              (std::vector<std::string>{"pub", "pub", "/pub/", "a/b"}));
    // Extensions are trimmed, get a leading dot when they lack one and keep their case; lines
    // split at LF as well as CR LF, and blank lines are dropped.
    EXPECT_EQ(NormalizeFilterExtensions("  txt \r\n.txt\r\n\r\n   \r\nTAR.GZ\n.zip\r\n"),
              (std::vector<std::string>{".txt", ".txt", ".TAR.GZ", ".zip"}));
}

TEST(CheckContext, AnonymousLoginSendsTheAnonymousAddress) {
    TDb db;
    db.FTPHost = " ftp.example.org : 2121 ";
    db.Anonymous = true;
    db.FTPUsername = "walter";
    db.FTPPassword = "pw";
    TPreferences preferences;
    preferences.FTPAnonymousEmail = "";
    // Host and port are split at the colon with blanks trimmed. An anonymous login ignores the
    // stored user and password and, with no address in the preferences, sends the default
    // anonymous address.
    TFtpLogin login = BuildLogin(db, preferences);
    EXPECT_EQ(login.Host, "ftp.example.org");
    EXPECT_EQ(login.Port, 2121);
    EXPECT_EQ(login.Username, "anonymous");
    EXPECT_EQ(login.Password, kDefaultAnonymousEmail);
    EXPECT_FALSE(login.UseProxy);

    db.Anonymous = false;
    preferences.UseProxy = true;
    preferences.ProxyServer = "proxy.local:8021";
    // Without the anonymous flag the stored user and password are used, and the proxy setting is
    // split into host and port.
    login = BuildLogin(db, preferences);
    EXPECT_EQ(login.Username, "walter");
    EXPECT_EQ(login.Password, "pw");
    EXPECT_TRUE(login.UseProxy);
    EXPECT_EQ(login.ProxyHost, "proxy.local");
    EXPECT_EQ(login.ProxyPort, 8021);
}

}  // namespace
}  // namespace orlith
