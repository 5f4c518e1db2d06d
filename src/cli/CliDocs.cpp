/*
 * Builds orlithctl's manual page and its bash, zsh and fish completion scripts as text, all from
 * the command table that CommandUsages returns, so the commands and options they list follow that
 * table. Small helpers split a command's option string into words, drop the trailing "=" that
 * marks an option taking a value, and join command names into the scripts' word lists and shell
 * case patterns. Options in kChoiceOptions complete to the words OptionChoices gives, options in
 * kFileOptions complete to files, and connection names are fetched when completing by running
 * "orlithctl list --names". The functions keep no state and can be called in any order.
 */
#include "cli/CliDocs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cli/CliUsage.h"
#include "core/RoffText.h"

namespace orlith {
namespace {

// Splits on single spaces and skips empty pieces, so extra spaces give no empty words: " a  b"
// gives {"a", "b"}. The views point into text, so they stay valid only while its characters do.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < text.size();) {
        // find returns npos when no space is left; without the min, npos + 1 below would wrap to 0
        // and the loop would start over.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        // After the last word end + 1 passes size, which ends the loop.
        start = end + 1;
    }
    return words;
}

// An option of the table without the "=" that marks a value.
std::string_view OptionName(std::string_view option) {
    // "--output=" gives "--output", while "--json" stays as it is.
    return option.ends_with('=') ? option.substr(0, option.size() - 1) : option;
}

// Options "--json --date=" give "--json --date --help": each name is followed by a space, and
// "--help" is appended to every command's list.
std::string OptionNames(const TCommandUsage& command) {
    std::string names;
    for (const std::string_view option : Words(command.Options))
        names += std::string(OptionName(option)) + ' ';
    return names + "--help";
}

// Space separated for the shells' word lists, with "help" first and then each table command in
// table order.
std::string CommandNames() {
    std::string names = "help";
    for (const TCommandUsage& command : CommandUsages())
        names += " " + std::string(command.Command);
    return names;
}

// The commands (| separated) for a shell's case, that take a connection name first.
std::string NameCommands(std::string_view separator) {
    // The separator goes only between names, so the result is empty when no command takes a
    // connection name; "|" makes a shell case pattern, " " a fish subcommand list.
    std::string names;
    for (const TCommandUsage& command : CommandUsages())
        if (TakesConnectionName(command))
            names += (names.empty() ? "" : std::string(separator)) + std::string(command.Command);
    return names;
}

// Options whose values complete to the fixed words that OptionChoices returns for them.
constexpr std::string_view kChoiceOptions[] = {"--listing", "--tls", "--protocol", "--format"};
// Already joined with "|" so that it serves directly as one case pattern in bash and zsh.
constexpr std::string_view kFileOptions = "--output|--from|--key";

}  // namespace

std::string OrlithctlManPage() {
    std::string page =
        ".TH ORLITHCTL 1 \"\" \"Orlith " ORLITH_VERSION
        "\" \"User Commands\"\n"
        ".SH NAME\n"
        "orlithctl \\- watch directories on FTP servers for added, modified and deleted items\n"
        ".SH SYNOPSIS\n"
        ".B orlithctl\n"
        ".I COMMAND\n"
        ".RI [ ARGUMENTS ]\n"
        ".br\n"
        ".B orlithctl help\n"
        ".RI [ COMMAND ]\n"
        ".SH DESCRIPTION\n"
        ".B orlithctl\n"
        "is the command\\-line front end of Orlith.\n"
        "It adds and changes connections, checks them, runs the scheduled checks without a\n"
        "window and prints the events the checks found.\n"
        "It works on the same settings and events as the window.\n"
        ".SH COMMANDS\n"
        ".nf\n";
    // Each command's usage text is turned into roff by RoffLines inside the .nf/.fi block, so its
    // lines keep their breaks.
    for (const TCommandUsage& command : CommandUsages()) page += RoffLines(command.Text);
    page +=
        ".fi\n"
        ".PP\n"
        "Options take their value as\n"
        ".B \\-\\-option VALUE\n"
        "or\n"
        ".BR \\-\\-option=VALUE .\n"
        ".SH EXIT STATUS\n"
        "0 when the command did what it was asked (for\n"
        ".BR check :\n"
        "when the outcome is OK), 1 when it was refused, with the reason on standard error,\n"
        "2 for a command line that does not fit, and 128 plus the number of a signal that\n"
        "ended it.\n";
    return page + std::string(kManPageFilesSection);
}

// The first word completes to commands; after a choice option to its choices; after a file option
// to files; otherwise a word starting with "-" to the command's options, and the second word to
// connection names, commands for help, or files.
std::string BashCompletion() {
    // IFS is a newline so that file and connection names with spaces stay whole; each compgen -W
    // over a space-separated list sets IFS=' ' for itself.
    std::string script =
        "# bash completion for orlithctl\n"
        "_orlithctl() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local commands='" +
        CommandNames() +
        "'\n"
        "    local IFS=$'\\n'\n"
        "    if ((COMP_CWORD == 1)); then\n"
        "        mapfile -t COMPREPLY < <(IFS=' ' compgen -W \"$commands\" -- \"$cur\")\n"
        "        return\n"
        "    fi\n"
        "    case $prev in\n";
    for (const std::string_view option : kChoiceOptions)
        script += "        " + std::string(option) +
                  ") mapfile -t COMPREPLY < <(IFS=' ' compgen -W '" +
                  std::string(OptionChoices(option)) + "' -- \"$cur\"); return ;;\n";
    script += "        " + std::string(kFileOptions) +
              ") mapfile -t COMPREPLY < <(compgen -f -- \"$cur\"); return ;;\n"
              "    esac\n"
              "    local options=--help\n"
              "    case ${COMP_WORDS[1]} in\n";
    // options stays "--help" for a second word that is no known command.
    for (const TCommandUsage& command : CommandUsages())
        script += "        " + std::string(command.Command) + ") options='" + OptionNames(command) +
                  "' ;;\n";
    // Connection names come from running orlithctl at completion time with its errors discarded,
    // and only for the word right after the command.
    script +=
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        mapfile -t COMPREPLY < <(IFS=' ' compgen -W \"$options\" -- \"$cur\")\n"
        "    elif ((COMP_CWORD == 2)); then\n"
        "        case ${COMP_WORDS[1]} in\n"
        "            " +
        NameCommands("|") +
        ")\n"
        "                mapfile -t COMPREPLY < <(compgen -W \"$(orlithctl list --names "
        "2>/dev/null)\" -- \"$cur\") ;;\n"
        "            help) mapfile -t COMPREPLY < <(IFS=' ' compgen -W \"$commands\" -- "
        "\"$cur\") ;;\n"
        "            import|export-connections) mapfile -t COMPREPLY < <(compgen -f -- \"$cur\") "
        ";;\n"
        "        esac\n"
        "    fi\n"
        "}\n"
        "complete -F _orlithctl orlithctl\n";
    return script;
}

// CURRENT counts from 1 with words[1] the program, so CURRENT == 2 is the command's place and
// words[2] the command.
std::string ZshCompletion() {
    std::string script =
        "#compdef orlithctl\n"
        "local -a commands options\n"
        "commands=(" +
        CommandNames() +
        ")\n"
        "if (( CURRENT == 2 )); then\n"
        "    compadd -a commands\n"
        "    return\n"
        "fi\n"
        "case $words[CURRENT-1] in\n";
    for (const std::string_view option : kChoiceOptions)
        script += "    " + std::string(option) + ") compadd " + std::string(OptionChoices(option)) +
                  "; return ;;\n";
    script += "    " + std::string(kFileOptions) +
              ") _files; return ;;\n"
              "esac\n"
              "case $words[2] in\n";
    for (const TCommandUsage& command : CommandUsages())
        script +=
            "    " + std::string(command.Command) + ") options=(" + OptionNames(command) + ") ;;\n";
    // ${(f)...} splits the output at line ends, so a name with spaces is offered as one word.
    script +=
        "    *) options=(--help) ;;\n"
        "esac\n"
        "if [[ $PREFIX == -* ]]; then\n"
        "    compadd -a options\n"
        "elif (( CURRENT == 3 )); then\n"
        "    case $words[2] in\n"
        "        " +
        NameCommands("|") +
        ") compadd -- ${(f)\"$(orlithctl list --names 2>/dev/null)\"} ;;\n"
        "        help) compadd -a commands ;;\n"
        "        import|export-connections) _files ;;\n"
        "    esac\n"
        "fi\n";
    return script;
}

// The "-f" line turns file completion off for everything; "-F" turns it back on where files are
// wanted.
std::string FishCompletion() {
    std::string script =
        "# fish completion for orlithctl\n"
        "complete -c orlithctl -f\n"
        "complete -c orlithctl -n __fish_use_subcommand -a '" +
        CommandNames() + "'\n";
    for (const TCommandUsage& command : CommandUsages()) {
        const std::string when =
            " -n '__fish_seen_subcommand_from " + std::string(command.Command) + "'";
        for (const std::string_view option : Words(command.Options)) {
            const std::string_view name = OptionName(option);
            // -l takes the long name without its leading two characters: "--date" becomes "date".
            script += "complete -c orlithctl" + when + " -l " + std::string(name.substr(2));
            // An option with choices gets -x (takes an argument, no files) and those choices;
            // another value option gets -r, plus -F when it appears in kFileOptions.
            if (!OptionChoices(name).empty()) {
                script += " -x -a '" + std::string(OptionChoices(name)) + "'";
            } else if (option.ends_with('=')) {
                script += " -r";
                if (kFileOptions.find(name) != std::string_view::npos) script += " -F";
            }
            script += '\n';
        }
    }
    // Space separated because __fish_seen_subcommand_from takes several command words.
    std::string nameCommands = NameCommands(" ");
    script +=
        "complete -c orlithctl -n '__fish_seen_subcommand_from " + nameCommands +
        "' -a '(orlithctl list --names 2>/dev/null)'\n"
        "complete -c orlithctl -n '__fish_seen_subcommand_from import export-connections' -F\n"
        "complete -c orlithctl -n '__fish_seen_subcommand_from help' -a '" +
        CommandNames() + "'\n";
    return script;
}

}  // namespace orlith
