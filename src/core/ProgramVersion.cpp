/*
 * Derives the short version text shown to users from the ORLITH_VERSION build macro.
 */
#include "core/ProgramVersion.h"

#include <string_view>

namespace orlith {

std::string GetProgramVersion() {
    const std::string_view version = ORLITH_VERSION;
    const std::size_t major = version.find('.');
    // The text is kept up to its second dot: "1.2.3" gives "1.2". With one dot or none, find
    // yields npos and the whole text stays.
    const std::size_t minor =
        major == std::string_view::npos ? major : version.find('.', major + 1);
    return std::string(version.substr(0, minor));
}

std::string ProgramVersionLine(std::string_view program) {
    return std::string(program) + ' ' + GetProgramVersion() + '\n';
}

}  // namespace orlith
