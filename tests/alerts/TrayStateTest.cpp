/*
 * Tests the pure helpers behind the tray and its balloons. BalloonKindFromText maps kind names;
 * MakeBalloon and CutToCharacters cut titles and texts by UTF-8 characters. AlertBalloon builds an
 * alert's text from a check's counts and error state. TrayImage, TrayTip and StepBlink choose the
 * tray icon, its tip and its blink phase.
 */
#include <gtest/gtest.h>

#include "alerts/TrayState.h"

namespace orlith {
namespace {

// The match ignores letter case but must be whole: an empty, unknown or longer name such as
// "errors" falls back to Information.
TEST(Balloon, KindTextMapsInAnyLetterCase) {
    const std::pair<std::string, TBalloonKind> cases[] = {
        {"none", TBalloonKind::None},          {"NONE", TBalloonKind::None},
        {"info", TBalloonKind::Information},   {"Warning", TBalloonKind::Warning},
        {"eRRoR", TBalloonKind::Error},        {"", TBalloonKind::Information},
        {"errors", TBalloonKind::Information}, {"question", TBalloonKind::Information},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(BalloonKindFromText(text), kind) << text;
}

// The limits count characters: 70 two-byte characters cut to 63 keep 126 bytes, and a title of
// exactly 63 stays as it is.
TEST(Balloon, TitleAndTextAreCutToTheirLimitsWithoutSplittingACharacter) {
    const std::string longTitle(70, 't');
    const std::string longText(300, 'x');
    const TBalloon balloon = MakeBalloon(longTitle, longText, "info");
    EXPECT_EQ(balloon.Title, std::string(63, 't'));
    EXPECT_EQ(balloon.Text, std::string(255, 'x'));
    EXPECT_EQ(MakeBalloon(std::string(63, 't'), "short", "info").Title, std::string(63, 't'));

    const std::string umlaut = "\xc3\xa4";  // two bytes, one character
    std::string umlauts;
    for (int i = 0; i < 70; ++i) umlauts += umlaut;
    EXPECT_EQ(MakeBalloon(umlauts, "", "none").Title, umlauts.substr(0, 63 * 2));
    // A byte that starts no sequence counts as one character; a cut sequence stays whole.
    EXPECT_EQ(CutToCharacters("\xff\xfe" + umlaut + "z", 3), "\xff\xfe" + umlaut);
    // The two letters and the unfinished sequence count as three characters, so nothing is cut.
    EXPECT_EQ(CutToCharacters("ab\xe2\x82", 3), "ab\xe2\x82");
}

TEST(Balloon, AlertBalloonOfACheck) {
    struct Case {
        TCheckCounts Counts;
        TErrorAlert Error;
        std::string StatusText;
        std::string Text;
        TBalloonKind Kind;
    };
    // Each line of the text starts with \r, and a zero count adds no line. Counts use "file was"
    // for one and "files were" for more. A raised or fixed error puts the status text first, with
    // an empty line before any counts. Only a raised error makes the kind Error.
    const Case cases[] = {
        {{1, 0, 3},
         eaNone,
         "OK.",
         "\r1 file was added.\r3 files were deleted.",
         TBalloonKind::Warning},
        {{2, 1, 1},
         eaNone,
         "OK.",
         "\r2 files were added.\r1 file was modified.\r1 file was deleted.",
         TBalloonKind::Warning},
        {{0, 5, 0}, eaNone, "OK.", "\r5 files were modified.", TBalloonKind::Warning},
        {{},
         eaRaised,
         "No response from the FTP server.",
         "\rNo response from the FTP server.",
         TBalloonKind::Error},
        {{4, 0, 0},
         eaFixed,
         "No longer in error.",
         "\rNo longer in error.\r\r4 files were added.",
         TBalloonKind::Warning},
        {{0, 0, 2},
         eaRaised,
         "Login incorrect.",
         "\rLogin incorrect.\r\r2 files were deleted.",
         TBalloonKind::Error},
    };
    for (const auto& c : cases) {
        const TAlert alert{0, c.Counts, coChanged, c.Error};
        EXPECT_EQ(AlertBalloon("site", c.StatusText, alert),
                  (TBalloon{"Alert for connection: site", c.Text, c.Kind}))
            << c.Text;
    }
    // The title is cut to 63 characters after the prefix is added, so a long name loses its end.
    const std::string name(80, 'n');
    EXPECT_EQ(AlertBalloon(name, "OK.", {0, {1, 0, 0}, coChanged, eaNone}).Title,
              ("Alert for connection: " + name).substr(0, 63));
}

TEST(Tray, ImageByMonitoringCheckMessageAndPhase) {
    struct Case {
        bool Scan, Check, Message;
        TTrayImage Steady, Blinked;  // phase off, phase on
    };
    // A shown message overrides the check, the steady image is the one with the phase off, and an
    // idle tray looks the same in both phases.
    const Case cases[] = {
        {true, false, false, tiOnIdle, tiOnIdle},    {false, false, false, tiOffIdle, tiOffIdle},
        {true, true, false, tiOnIdle, tiOnUnmarked}, {false, true, false, tiOffMarked, tiOffIdle},
        {true, false, true, tiMessage, tiOnIdle},    {false, false, true, tiMessage, tiOffMarked},
        {true, true, true, tiMessage, tiOnIdle},  // the message wins over the check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Scan << c.Check << c.Message);
        EXPECT_EQ(TrayImage(c.Scan, c.Check, c.Message, false), c.Steady);
        EXPECT_EQ(TrayImage(c.Scan, c.Check, c.Message, true), c.Blinked);
    }
}

TEST(Tray, TipCarriesTheStatusTextWithinItsLimit) {
    // An empty status reads as Idle; a longer tip is cut to 127 characters.
    EXPECT_EQ(TrayTip(""), "ORLITH: Idle");
    EXPECT_EQ(TrayTip("Checking site..."), "ORLITH: Checking site...");
    const std::string longStatus = "Checking " + std::string(200, 'n') + "...";
    EXPECT_EQ(TrayTip(longStatus), ("ORLITH: " + longStatus).substr(0, 127));
}

TEST(Tray, BlinkPhasesLastThreeTicksWhileACheckRunsOrAMessageShows) {
    TBlink blink;
    std::string phases;
    for (int tick = 0; tick < 12; ++tick) {
        const TBlinkStep step = StepBlink(blink, true, false);
        ASSERT_TRUE(step.UpdateIcon);
        blink = step.Blink;
        phases += blink.Phase ? '#' : '.';
    }
    // The counter wraps after 5, so the phase is on for counters 3 to 5 and off for 0 to 2, which
    // makes three ticks each.
    EXPECT_EQ(phases, "..###...###.");  // counter 1 2 3 4 5 0 1 2 3 4 5 0

    // A shown message alone is enough to step the blink and update the icon.
    EXPECT_TRUE(StepBlink({4, true}, false, true).UpdateIcon);
    // Idle: nothing steps and the icon is left alone.
    EXPECT_EQ(StepBlink({4, true}, false, false), (TBlinkStep{{4, true}, false}));
    // A new check counts from the start; the phase it finds stays until the counter says.
    EXPECT_EQ(StartCheckBlink({4, true}), (TBlink{0, true}));
    // After StartCheckBlink the phase found stays on at counter 1, because only counter 3 turns it
    // on and counter 0 turns it off.
    EXPECT_EQ(StepBlink({0, true}, true, false).Blink, (TBlink{1, true}));
}

}  // namespace
}  // namespace orlith
