#include "app/AppSwitches.h"

namespace orlith {

TAppSwitches ParseAppSwitches(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    if (first == "/help") return {TAppStart::Help, {}};
    if (first == "/stop") return {TAppStart::Stop, {}};
    if (first == "--help" || first == "-h") return {TAppStart::Usage, {}};
    if (first == "--version") return {TAppStart::Version, {}};
    if (!first.empty() && (first[0] == '-' || first[0] == '/')) return {TAppStart::Wrong, first};
    return {};
}

}  // namespace orlith
