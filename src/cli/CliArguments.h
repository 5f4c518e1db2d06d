#pragma once

#include <map>
#include <string>
#include <vector>

namespace orlith {

// A refusal: the text (if any) goes to standard error, the exit status is 1.
struct TRefused {
    std::string Text;
};
// A command line that does not fit: the text and the usage go to standard error, exit 2.
struct TUsageError {
    std::string Text;
};

// The command line split into positional words and --options (with or without a value).
struct TArguments {
    std::vector<std::string> Words;
    std::map<std::string, std::string> Options;

    bool Has(const std::string& option) const { return Options.contains(option); }
    // The option's value, or fallback when it was not given.
    std::string ValueOr(const std::string& option, const std::string& fallback) const;
};

// Throws TUsageError for an option outside flags and valued, or a valued one without value.
TArguments ParseArguments(const std::vector<std::string>& args,
                          const std::vector<std::string>& flags,
                          const std::vector<std::string>& valued);

// Throws TUsageError unless there are exactly count words.
void ExpectWords(const TArguments& arguments, std::size_t count);

// FIELD=VALUE split at the first "="; throws TUsageError without one.
std::pair<std::string, std::string> SplitAssignment(const std::string& word);

}  // namespace orlith
