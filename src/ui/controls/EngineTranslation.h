#pragma once

namespace orlith {

// The engine's texts in the user's language, through the translators the application holds,
// as the window's own texts are. Called once at start, before the check cycle's thread runs.
void TranslateEngineTexts();

}  // namespace orlith
