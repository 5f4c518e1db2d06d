#pragma once

#include <QColor>

namespace orlith {

// The program's colours: pale blue pages, dark blue text, blue frame lines.
inline const QColor kPageColour{0xF5, 0xFB, 0xFE};
inline const QColor kTextColour{0x00, 0x24, 0x37};
inline const QColor kDisabledTextColour{0x8A, 0x9B, 0xA6};
inline const QColor kFrameColour{0x01, 0x5E, 0x92};
// The frame of a field that takes no input now.
inline const QColor kDisabledFrameColour{0xB4, 0xBA, 0xCD};
inline const QColor kCaptionBarColour{0xEA, 0xF7, 0xFD};
inline const QColor kWindowColour{0xB1, 0xD8, 0xF4};
inline const QColor kFocusColour{0xFF, 0xFF, 0xBB};
inline const QColor kReadOnlyFocusColour{0xFF, 0xDD, 0xDD};
inline const QColor kOnColour{0x00, 0xD1, 0x00};

}  // namespace orlith
