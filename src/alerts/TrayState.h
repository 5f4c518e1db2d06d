#pragma once

#include <cstddef>
#include <string>

#include "core/AlertActions.h"
#include "core/MainView.h"

namespace orlith {

inline constexpr std::size_t kBalloonTitleLength = 63;
inline constexpr std::size_t kBalloonTextLength = 255;
inline constexpr std::size_t kTrayTipLength = 127;

// The first count characters of text. A character is a UTF-8 sequence; a byte that
// starts none counts as one, so no sequence is ever split.
std::string CutToCharacters(const std::string& text, std::size_t count);

// "none", "info", "warning", "error" in any letter case; any other text is information.
TBalloonKind BalloonKindFromText(const std::string& kind);

struct TBalloon {
    std::string Title;
    std::string Text;
    TBalloonKind Kind = TBalloonKind::Information;

    bool operator==(const TBalloon&) const = default;
};

// The balloon call's rules: the kind text mapped, title and text cut to their limits.
TBalloon MakeBalloon(const std::string& title, const std::string& text, const std::string& kind);

// The alert balloon of a check: the counts and, with an error change, the connection's
// status text, lines joined by carriage returns. errorText is what this check stored.
TBalloon AlertBalloon(const std::string& connectionName, const std::string& errorText,
                      const TAlert& alert);

// Indices of the five tray images.
enum TTrayImage : int {
    tiOffIdle = 0,     // grey
    tiOffMarked = 1,   // grey with the orange mark
    tiOnIdle = 2,      // blue with the orange mark
    tiOnUnmarked = 3,  // blue without the mark
    tiMessage = 4,     // orange
};

// The blinking state that the 200 ms housekeeping tick steps.
struct TBlink {
    int Counter = 0;  // 0 to 5
    bool Phase = false;

    bool operator==(const TBlink&) const = default;
};

struct TBlinkStep {
    TBlink Blink;
    bool UpdateIcon = false;  // the icon is redrawn after a step

    bool operator==(const TBlinkStep&) const = default;
};

// One tick's blinking: only while a check runs or a status message shows, the counter
// steps 1, 2, ... 5, 0; the phase turns on at 3 and off at 0, so each lasts three ticks.
TBlinkStep StepBlink(const TBlink& blink, bool checkRunning, bool messageShown);

// A check starting begins its blinking from the counter's start; the phase stays.
inline TBlink StartCheckBlink(TBlink blink) {
    blink.Counter = 0;
    return blink;
}

TTrayImage TrayImage(bool scanEnabled, bool checkRunning, bool messageShown, bool blinkPhase);

// "ORLITH: " and the status text, or "ORLITH: Idle" without one; cut to the tip's limit.
std::string TrayTip(const std::string& statusText);

}  // namespace orlith
