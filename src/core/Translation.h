#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orlith {

// The engine marks its texts as the window does, without Qt: lupdate gathers each under the
// context named. Qt defines the macro the same way.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The context of the message window's texts, and that of the texts a check leaves in the
// list, the status line and the tray.
inline constexpr const char* kMessageTexts = "orlith::TMessageDialog";
inline constexpr const char* kStatusTexts = "orlith::TStatusTexts";

// Gives a marked text in the user's language; an empty answer keeps the text as it is.
using TTranslator = std::string (*)(const char* context, const char* source);

// Installed once, before any thread that builds texts starts; without one every text stays
// English.
void InstallTranslator(TTranslator translator);

std::string Translated(const char* context, const char* source);

// The pattern with %1 to %9 replaced by the values in one pass, as QString::arg does with
// several arguments: "%2" inside a value stays as it is, a marker without a value stays too.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values);

// A whole sentence for the message window or for the list, the status line and the tray: its
// pattern, marked QT_TRANSLATE_NOOP under kMessageTexts or kStatusTexts, in the user's
// language with the values filled in.
std::string ComposeMessage(const char* pattern, std::initializer_list<std::string_view> values = {});
std::string ComposeStatus(const char* pattern, std::initializer_list<std::string_view> values = {});

}  // namespace orlith
