/*
 * Turns alert outcomes and check state into what the tray shows: a balloon's title, text and kind,
 * the icon image and the tooltip. Texts are built from sentences marked for translation and cut to
 * the tray's limits by counting UTF-8 characters, not bytes. StepBlink steps a small counter once
 * per tick, and TrayImage picks one of the five images from the blink phase and the scan, check
 * and message flags.
 */
#include "alerts/TrayState.h"

#include "core/Translation.h"

namespace orlith {
namespace {

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have the bit pattern 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// How many continuation bytes a lead byte announces; 0 for ASCII and stray bytes.
std::size_t Continuations(unsigned char lead) {
    // 110xxxxx leads a two-byte sequence, 1110xxxx three bytes, 11110xxx four; a stray
    // continuation byte or 0xF8 to 0xFF returns 0 and is a character on its own.
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return 0;
}

// Only A to Z are changed, so bytes of multi-byte UTF-8 sequences stay as they are.
std::string AsciiLower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// What became of count files, one whole sentence for one file and one for more.
struct TCountSentences {
    const char* One;
    const char* More;
};
// QT_TRANSLATE_NOOP only marks each text for extraction under the orlith::TStatusTexts context and
// yields the text unchanged.
constexpr TCountSentences kAdded = {
    QT_TRANSLATE_NOOP("orlith::TStatusTexts", "1 file was added."),
    QT_TRANSLATE_NOOP("orlith::TStatusTexts", "%1 files were added.")};
constexpr TCountSentences kModified = {
    QT_TRANSLATE_NOOP("orlith::TStatusTexts", "1 file was modified."),
    QT_TRANSLATE_NOOP("orlith::TStatusTexts", "%1 files were modified.")};
constexpr TCountSentences kDeleted = {
    QT_TRANSLATE_NOOP("orlith::TStatusTexts", "1 file was deleted."),
    QT_TRANSLATE_NOOP("orlith::TStatusTexts", "%1 files were deleted.")};

std::string CountLine(std::int32_t count, const TCountSentences& sentences) {
    // Example: a count of 1 gives "1 file was added."; 3 picks "%1 files were added." with "3" for
    // %1.
    return ComposeStatus(count == 1 ? sentences.One : sentences.More, {std::to_string(count)});
}

}  // namespace

std::string CutToCharacters(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    // Example: "é!" with count 1: the lead byte 0xC3 expects one continuation, 0xA9 is one, so at
    // is 2 and "é" is returned. A sequence cut short ends at the first byte that is not a
    // continuation, which starts the next character.
    for (std::size_t characters = 0; characters < count && at < text.size(); ++characters) {
        const std::size_t expected = Continuations(static_cast<unsigned char>(text[at++]));
        for (std::size_t k = 0; k < expected && at < text.size() &&
                                IsContinuation(static_cast<unsigned char>(text[at]));
             ++k)
            ++at;
    }
    return text.substr(0, at);
}

TBalloonKind BalloonKindFromText(const std::string& kind) {
    const std::string lower = AsciiLower(kind);
    if (lower == "none") return TBalloonKind::None;
    if (lower == "warning") return TBalloonKind::Warning;
    if (lower == "error") return TBalloonKind::Error;
    // "info" and every unknown text land here.
    return TBalloonKind::Information;
}

TBalloon MakeBalloon(const std::string& title, const std::string& text, const std::string& kind) {
    return {CutToCharacters(title, kBalloonTitleLength), CutToCharacters(text, kBalloonTextLength),
            BalloonKindFromText(kind)};
}

TBalloon AlertBalloon(const std::string& connectionName, const std::string& errorText,
                      const TAlert& alert) {
    std::string counts;
    const auto add = [&counts](std::int32_t count, const TCountSentences& sentences) {
        // Zero and negative counts add no line.
        if (count <= 0) return;
        if (!counts.empty()) counts += '\r';
        counts += CountLine(count, sentences);
    };
    add(alert.Counts.Added, kAdded);
    add(alert.Counts.Modified, kModified);
    add(alert.Counts.Deleted, kDeleted);
    std::string error;
    // Any error alert other than eaNone shows the stored error text, followed by a blank line when
    // count lines follow.
    if (alert.ErrorAlert != eaNone) error = errorText + (counts.empty() ? "" : "\r\r");
    // Example: Added 2, Deleted 1 and no error alert give the text "\r2 files were added.\r1 file
    // was deleted." with kind "warning"; only eaRaised gives "error".
    return MakeBalloon(
        ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Alert for connection: %1"),
                      {connectionName}),
        "\r" + error + counts, alert.ErrorAlert == eaRaised ? "error" : "warning");
}

TBlinkStep StepBlink(const TBlink& blink, bool checkRunning, bool messageShown) {
    // Outside a check and a message the state stays as it is and the icon is not redrawn.
    if (!checkRunning && !messageShown) return {blink, false};
    TBlink next = blink;
    // From 0 the counter runs 1, 2, 3 (phase on), 4, 5, 0 (phase off), so a six-tick cycle.
    next.Counter = blink.Counter >= 5 ? 0 : blink.Counter + 1;
    if (next.Counter == 3) next.Phase = true;
    if (next.Counter == 0) next.Phase = false;
    return {next, true};
}

TTrayImage TrayImage(bool scanEnabled, bool checkRunning, bool messageShown, bool blinkPhase) {
    const TTrayImage marked = scanEnabled ? tiOnIdle : tiOffMarked;
    // A message alternates the orange image with the marked image of the current scan state.
    if (messageShown) return blinkPhase ? marked : tiMessage;
    // A running check blinks the mark: with scanning on between tiOnIdle and tiOnUnmarked, with
    // scanning off between tiOffMarked and tiOffIdle.
    if (checkRunning) return blinkPhase ? (scanEnabled ? tiOnUnmarked : tiOffIdle) : marked;
    return scanEnabled ? tiOnIdle : tiOffIdle;
}

std::string TrayTip(const std::string& statusText) {
    // The cut comes after the prefix is added, so "ORLITH: " counts towards the 127 characters.
    return CutToCharacters(
        ComposeStatus(
            QT_TRANSLATE_NOOP("orlith::TStatusTexts", "ORLITH: %1"),
            {statusText.empty() ? ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Idle"))
                                : statusText}),
        kTrayTipLength);
}

}  // namespace orlith
