/*
 * Splits an orlithctl command's arguments into positional words and known options, and checks the
 * word count and FIELD=VALUE words. Any mismatch throws TUsageError, carrying the text that is
 * shown to the user. ParseArguments takes the option names a command accepts as two lists: flags
 * without a value, and options that need one.
 */
#include "cli/CliArguments.h"

#include <algorithm>

namespace orlith {

std::string TArguments::ValueOr(const std::string& option, const std::string& fallback) const {
    const auto found = Options.find(option);
    // When the option is absent, the fallback is returned unchanged.
    return found == Options.end() ? fallback : found->second;
}

namespace {

std::string LongOptionName(const std::string& option) {
    // Only these two short forms are mapped; any other single-dash spelling has to appear in the
    // lists as it is.
    if (option == "-q") return "--quiet";
    if (option == "-v") return "--verbose";
    return option;
}

}  // namespace

TArguments ParseArguments(const std::vector<std::string>& args,
                          const std::vector<std::string>& flags,
                          const std::vector<std::string>& valued) {
    TArguments parsed;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" alone names standard input.
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            parsed.Words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // --option=value as well as --option value; -q and -v for the long names they stand for.
        const std::size_t equals = arg.find('=');
        // The name is taken before the first '=': "--dir=/a=b" gives the name "--dir" and the
        // value "/a=b".
        const std::string spelled = arg.substr(0, equals);
        const std::string name = LongOptionName(spelled);
        if (std::ranges::find(flags, name) != flags.end()) {
            if (equals != std::string::npos) throw TUsageError{name + " takes no value"};
            // A flag is stored with an empty value; only its presence matters, through Has.
            parsed.Options[name];
        } else if (std::ranges::find(valued, name) != valued.end()) {
            if (equals != std::string::npos) {
                // "--user=" stores an empty value, and a repeated option keeps the last value it
                // was given.
                parsed.Options[name] = arg.substr(equals + 1);
            } else {
                if (i + 1 == args.size()) throw TUsageError{name + " needs a value"};
                // The next argument is taken as the value even when it starts with '-': "--user
                // -q" sets the user to "-q".
                parsed.Options[name] = args[++i];
            }
        } else {
            // The error names the option as it was typed, before any short-to-long mapping.
            throw TUsageError{"unknown option " + spelled};
        }
    }
    return parsed;
}

void ExpectWords(const TArguments& arguments, std::size_t count) {
    if (arguments.Words.size() != count) throw TUsageError{"wrong number of arguments"};
}

std::pair<std::string, std::string> SplitAssignment(const std::string& word) {
    const std::size_t equals = word.find('=');
    // "=x" is refused because its field would be empty; "a=" is accepted with an empty value.
    if (equals == std::string::npos || equals == 0)
        throw TUsageError{"\"" + word + "\" is not FIELD=VALUE"};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

}  // namespace orlith
