#include "ui/controls/EngineTranslation.h"

#include <QCoreApplication>

#include "core/Translation.h"

namespace orlith {

// Sends each engine text, by its context and source, through the application's installed Qt
// translators and returns it as a std::string.
void TranslateEngineTexts() {
    InstallTranslator([](const char* context, const char* source) {
        return QCoreApplication::translate(context, source).toStdString();
    });
}

}  // namespace orlith
