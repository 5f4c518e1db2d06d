#include "cli/CliArguments.h"

#include <algorithm>

namespace orlith {

std::string TArguments::ValueOr(const std::string& option, const std::string& fallback) const {
    const auto found = Options.find(option);
    return found == Options.end() ? fallback : found->second;
}

TArguments ParseArguments(const std::vector<std::string>& args,
                          const std::vector<std::string>& flags,
                          const std::vector<std::string>& valued) {
    TArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            parsed.Words.push_back(arg);
        } else if (std::ranges::find(flags, arg) != flags.end()) {
            parsed.Options[arg];
        } else if (std::ranges::find(valued, arg) != valued.end()) {
            if (i + 1 == args.size()) throw TUsageError{arg + " needs a value"};
            parsed.Options[arg] = args[++i];
        } else {
            throw TUsageError{"unknown option " + arg};
        }
    }
    return parsed;
}

void ExpectWords(const TArguments& arguments, std::size_t count) {
    if (arguments.Words.size() != count) throw TUsageError{"wrong number of arguments"};
}

std::pair<std::string, std::string> SplitAssignment(const std::string& word) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        throw TUsageError{"\"" + word + "\" is not FIELD=VALUE"};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

}  // namespace orlith
