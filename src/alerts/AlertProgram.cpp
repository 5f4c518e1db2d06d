/*
 * Builds, quotes and splits Windows-style command lines for the alert program.
 * AlertProgramParameters formats the counts and quotes the error code and text with
 * QuoteCommandLineArgument. LaunchAlertProgram splits that text back into arguments with
 * SplitCommandLine and passes them to LaunchProgram, with the connection name and the events file
 * as environment variables. Quoting and splitting follow the same backslash rules.
 */
#include "alerts/AlertProgram.h"

#include "platform/ProgramLauncher.h"

namespace orlith {

std::string QuoteCommandLineArgument(const std::string& text) {
    std::string quoted = "\"";
    // Backslashes are counted and held back until the next character shows whether they stand
    // before a quote. Example: a\"b gives a, one held backslash, then the quote appends 2*1+1 = 3
    // backslashes and the quote, so "a\\\"b".
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote itself gets one more.
        const std::size_t run = c == '"' ? 2 * backslashes + 1 : backslashes;
        quoted.append(run, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');  // they stand before the closing quote
    quoted += '"';
    return quoted;
}

std::string AlertProgramParameters(const TCheckCounts& counts, std::uint8_t errorCode,
                                   const std::string& errorText) {
    return "/Added=" + std::to_string(counts.Added) +
           " /Modified=" + std::to_string(counts.Modified) +
           " /Deleted=" + std::to_string(counts.Deleted) +
           " /ErrorCode=" + QuoteCommandLineArgument(std::to_string(errorCode)) +
           " /ErrorText=" + QuoteCommandLineArgument(errorText);
}

std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    // The index is moved by hand because a backslash run or a doubled quote takes more than one
    // character.
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            // Only a started argument is pushed, so several blanks give no empty arguments, while
            // "" still gives one: a quote sets inArgument before it toggles.
            if (inArgument) arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            std::size_t end = i;
            while (end < text.size() && text[end] == '\\') ++end;
            const std::size_t run = end - i;
            if (end < text.size() && text[end] == '"') {
                // Example: three backslashes and a quote give one backslash and a literal quote;
                // two backslashes and a quote give one backslash, and the quote is handled as a
                // delimiter next round.
                current.append(run / 2, '\\');
                if (run % 2 == 1) {
                    current += '"';
                    ++end;
                }
            } else {
                current.append(run, '\\');
            }
            i = end;  // an even run leaves its quote to the next round, as a delimiter
            continue;
        }
        if (c == '"') {
            // Example: "a""b" opens a quoted part, takes a, turns the doubled quote into one
            // literal quote, takes b and closes, giving a"b.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // A last argument is kept even when its quoted part was never closed.
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

void LaunchAlertProgram(const std::string& program, const std::string& parameters,
                        const std::string& connectionName, const std::string& eventsFile) {
    TLaunchExtras extras;
    if (!connectionName.empty())
        extras.Environment.emplace_back("ORLITH_CONNECTION", connectionName);
    if (!eventsFile.empty()) extras.Environment.emplace_back("ORLITH_EVENTS", eventsFile);
    extras.RemoveAfter = eventsFile;
    LaunchProgram(program, SplitCommandLine(parameters), extras);
}

}  // namespace orlith
