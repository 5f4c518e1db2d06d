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

// Gives a marked text in the user's language; an empty answer keeps the text as it is.
using TTranslator = std::string (*)(const char* context, const char* source);

// Installed once, before any thread that builds texts starts; without one every text stays
// English.
void InstallTranslator(TTranslator translator);

// The pattern with %1 to %9 replaced by the values in one pass, as QString::arg does with
// several arguments: "%2" inside a value stays as it is, a marker without a value stays too.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values);

// A whole sentence in the user's language with the values filled in. Its pattern is marked
// QT_TRANSLATE_NOOP("orlith::TMessageDialog", ...) for the message window, or
// QT_TRANSLATE_NOOP("orlith::TStatusTexts", ...) for a connection's status text, the status
// line and the tray.
std::string ComposeMessage(const char* pattern,
                           std::initializer_list<std::string_view> values = {});
std::string ComposeStatus(const char* pattern, std::initializer_list<std::string_view> values = {});

}  // namespace orlith
