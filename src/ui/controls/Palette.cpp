/*
 * Holds a fixed light and a fixed dark colour set. Colours chooses between them on every call from
 * the application palette. PagePalette and Styled apply the chosen set, one to a widget palette
 * and the other to style sheet text in which "@role" names are looked up in the role table.
 */
#include "ui/controls/Palette.h"

#include <QApplication>
#include <QRegularExpression>
#include <array>
#include <utility>

namespace orlith {
namespace {

QColor Rgb(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

const TColours kLight{
    .Window = Rgb(0xB1D8F4),
    .Page = Rgb(0xF5FBFE),
    .CaptionBar = Rgb(0xEAF7FD),
    .Text = Rgb(0x002437),
    .Frame = Rgb(0x015E92),
    .TitleBar = Rgb(0x015E92),
    .TitleText = Rgb(0xFFFFFF),
    .Accent = Rgb(0x3A9AD9),
    .Field = Rgb(0xFFFFFF),
    .FieldText = Rgb(0x002B42),
    .Placeholder = Rgb(0x999999),
    .Focus = Rgb(0xFFFFBB),
    .ReadOnlyFocus = Rgb(0xFFDDDD),
    .Selection = Rgb(0x002437),
    .SelectedText = Rgb(0xFFFFFF),
    .On = Rgb(0x00D100),
    .Alarm = Rgb(0xE00000),
    .Fine = Rgb(0x008000),
    .DisabledText = Rgb(0x8A9BA6),
    .DisabledFrame = Rgb(0xB4BACD),
    .DisabledField = Rgb(0xEEF3F6),
    .FaceText = Rgb(0x002437),
    .FaceDisabledText = Rgb(0x8A9BA6),
    .HeaderShade = Rgb(0xFFFFFF),
    .Unavailable = Rgb(0xCBE8FF),
    .AddedRow = Rgb(0xE1FCE0),
    .AddedRowSelected = Rgb(0xBBF9B9),
    .ModifiedRow = Rgb(0xE1E3FD),
    .ModifiedRowSelected = Rgb(0xC4C8FB),
    .DeletedRow = Rgb(0xFDE1EB),
    .DeletedRowSelected = Rgb(0xFCCDDD),
    .PlainRow = Rgb(0xFFFFFF),
    .PlainRowSelected = Rgb(0xFFFFBB),
};

const TColours kDark{
    .Window = Rgb(0x0D1A24),
    .Page = Rgb(0x14202A),
    .CaptionBar = Rgb(0x1C3344),
    .Text = Rgb(0xD6ECFA),
    .Frame = Rgb(0x5AAEE6),
    .TitleBar = Rgb(0x1D5B85),
    .TitleText = Rgb(0xFFFFFF),
    .Accent = Rgb(0x3A9AD9),
    .Field = Rgb(0x0B151D),
    .FieldText = Rgb(0xE4F2FB),
    .Placeholder = Rgb(0x8797A3),
    .Focus = Rgb(0x3B3916),
    .ReadOnlyFocus = Rgb(0x46242A),
    .Selection = Rgb(0x2F6C96),
    .SelectedText = Rgb(0xFFFFFF),
    .On = Rgb(0x3DDC3D),
    .Alarm = Rgb(0xFF6B6B),
    .Fine = Rgb(0x5BD75B),
    .DisabledText = Rgb(0x6E808C),
    .DisabledFrame = Rgb(0x3C4A55),
    .DisabledField = Rgb(0x1A242C),
    .FaceText = Rgb(0x002437),
    .FaceDisabledText = Rgb(0x8A9BA6),
    .HeaderShade = Rgb(0x3C5A70),
    .Unavailable = Rgb(0x22303B),
    .AddedRow = Rgb(0x183A22),
    .AddedRowSelected = Rgb(0x22582F),
    .ModifiedRow = Rgb(0x23284D),
    .ModifiedRowSelected = Rgb(0x333B75),
    .DeletedRow = Rgb(0x48202D),
    .DeletedRowSelected = Rgb(0x6A2C40),
    .PlainRow = Rgb(0x0B151D),
    .PlainRowSelected = Rgb(0x3B3916),
};

// The roles a style sheet may name.
const std::array<std::pair<const char*, QColor TColours::*>, 19> kSheetRoles = {{
    {"window", &TColours::Window},
    {"page", &TColours::Page},
    {"captionBar", &TColours::CaptionBar},
    {"text", &TColours::Text},
    {"frame", &TColours::Frame},
    {"titleBar", &TColours::TitleBar},
    {"titleText", &TColours::TitleText},
    {"accent", &TColours::Accent},
    {"field", &TColours::Field},
    {"fieldText", &TColours::FieldText},
    {"focus", &TColours::Focus},
    {"selection", &TColours::Selection},
    {"selectedText", &TColours::SelectedText},
    {"alarm", &TColours::Alarm},
    {"placeholder", &TColours::Placeholder},
    {"disabledText", &TColours::DisabledText},
    {"disabledFrame", &TColours::DisabledFrame},
    {"disabledField", &TColours::DisabledField},
    {"on", &TColours::On},
}};

}  // namespace

const TColours& LightColours() {
    return kLight;
}

const TColours& DarkColours() {
    return kDark;
}

bool IsDarkDesktop(const QPalette& desktop) {
    // The sets are chosen by comparing lightness: for example a window at 30 against text at 220
    // counts as dark. Equal lightness counts as light.
    return desktop.color(QPalette::Window).lightness() <
           desktop.color(QPalette::WindowText).lightness();
}

const TColours& Colours() {
    // The choice is made again on each call, so later calls follow a changed application palette;
    // colours already handed out stay as they were.
    return IsDarkDesktop(QApplication::palette()) ? kDark : kLight;
}

// Only Window, WindowText and Text are changed. The disabled group gets its own text colour for
// both text roles, and every other role keeps what the caller passed in.
QPalette PagePalette(QPalette palette) {
    const TColours& colours = Colours();
    palette.setColor(QPalette::Window, colours.Page);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
        palette.setColor(role, colours.Text);
        palette.setColor(QPalette::Disabled, role, colours.DisabledText);
    }
    return palette;
}

QString Styled(const char* sheet) {
    // A role name is letters only, so in "@page;" the match ends before the semicolon.
    static const QRegularExpression role(QStringLiteral("@([A-Za-z]+)"));
    const TColours& colours = Colours();
    QString styled = QString::fromLatin1(sheet);
    QRegularExpressionMatch match;
    qsizetype from = 0;
    // The search resumes after the inserted colour. For example, "color: @text" becomes "color:
    // #002437" in the light set, and the next search starts after those seven characters.
    while ((match = role.match(styled, from)).hasMatch()) {
        QString colour;
        // Only the 19 names in the table are recognised. An unknown role leaves the colour empty;
        // it asserts in debug builds, and otherwise the token is replaced by nothing.
        for (const auto& [name, member] : kSheetRoles)
            if (match.captured(1) == QLatin1String(name)) colour = (colours.*member).name();
        Q_ASSERT(!colour.isEmpty());
        styled.replace(match.capturedStart(), match.capturedLength(), colour);
        from = match.capturedStart() + colour.size();
    }
    return styled;
}

}  // namespace orlith
