/*
 * Holds the usage table of every orlithctl command: its name, its options as one space-separated
 * text, and its help lines. A trailing = goes with each option whose help shows a value. FullUsage
 * joins the heading, every command's help in table order and the note on option forms.
 * CommandUsage gives one command's help with the same note. OptionChoices and TakesConnectionName
 * answer questions from the same tables, so their results change when the help text changes.
 */
#include "cli/CliUsage.h"

#include <algorithm>
#include <utility>

namespace orlith {
namespace {

// Table order is the order FullUsage prints. Each Text begins with two spaces and the command
// word, and its explanations start at column 36. The add and events entries hold two usage forms
// in one Text, and CommandUsage prints both. The options list only long forms, such as --quiet,
// even where the text also shows -q.
constexpr TCommandUsage kCommands[] = {
    {"list", "--json --names",
     "  list [--json | --names]           one tab-separated line per connection (--json: one\n"
     "                                    JSON array of objects; --names: the names alone)\n"},
    {"add",
     "--anonymous --user= --password-stdin --dir= --recursive --initial-add --listing= --tls= "
     "--tls-fingerprint= --protocol= --key= --ssh-fingerprint=",
     "  add NAME HOST[:PORT] [--anonymous | --user USER [--password-stdin]]\n"
     "      [--dir DIRECTORY] [--recursive] [--initial-add]\n"
     "      [--listing auto|recursive|walk]  how subdirectories are listed (default auto)\n"
     "      [--tls off|explicit|implicit] [--tls-fingerprint SHA256]\n"
     "  add NAME HOST[:PORT] --protocol sftp --user USER [--key FILE] [--password-stdin]\n"
     "      [--ssh-fingerprint SHA256:...] [--dir DIRECTORY] [--recursive] [--initial-add]\n"
     "                                    over SSH (port 22 unless given); with a key, the\n"
     "                                    password opens it and is not sent; without a\n"
     "                                    password or key the ssh-agent logs in; the host\n"
     "                                    key must be in ~/.ssh/known_hosts or be the\n"
     "                                    fingerprint given\n"},
    {"rename", "", "  rename NAME NEW-NAME\n"},
    {"passwd", "--password-stdin",
     "  passwd NAME                       reads the new password from standard input: one\n"
     "                                    line, not shown on a terminal\n"},
    {"enable", "", "  enable NAME                       include in the scheduled checks\n"},
    {"disable", "", "  disable NAME                      leave out of the scheduled checks\n"},
    {"reset", "", "  reset NAME                        clear the change counters and mark\n"},
    {"remove", "",
     "  remove NAME                       delete the connection, its snapshot and events\n"},
    {"check", "--quiet --verbose --json",
     "  check NAME [-q|--quiet | -v|--verbose] [--json]\n"
     "                                    check now; prints status text and added, modified,\n"
     "                                    deleted counts; exit 0 when the outcome is OK; a\n"
     "                                    refused certificate's fingerprint also on stderr\n"
     "                                    (--quiet: print nothing; --verbose: also each step's\n"
     "                                    status text on stderr; --json: the outcome as a\n"
     "                                    JSON object)\n"},
    {"watch", "--interval= --quiet --verbose",
     "  watch [--interval MINUTES] [-q|--quiet | -v|--verbose]\n"
     "                                    run the scheduled checks until Ctrl+C\n"},
    {"events", "--date= --format= --columns= --output= --json",
     "  events NAME [--date YYYY-MM-DD] [--format tsv|url|html] [--columns LIST]\n"
     "      [--output FILE|-]             the day's events (default today, every column:\n"
     "                                    timestamp,status,item,filename,filesize,filedate;\n"
     "                                    tsv, or html for a FILE named .html or .htm)\n"
     "  events NAME [--date YYYY-MM-DD] --json\n"
     "                                    the day's events as one JSON array of objects\n"},
    {"import", "",
     "  import FILE|-                     add the connections of a configuration file (-:\n"
     "                                    standard input); exit 0 when every line was imported\n"},
    {"export-connections", "--include-passwords",
     "  export-connections [FILE|-] [--include-passwords]\n"
     "                                    every connection as a line for import, the filter\n"
     "                                    lists in files beside FILE (for -, standard output,\n"
     "                                    in the current folder); passwords only with\n"
     "                                    --include-passwords, into a FILE made readable by\n"
     "                                    you only\n"},
    {"set", "--from=",
     "  set NAME FIELD=VALUE...           alert, notification, filter, listing, protocol,\n"
     "                                    TLS and SSH settings, such as AlertOnDeleted=0,\n"
     "                                    NotifyLaunchApp=/path/to/program,\n"
     "                                    ListingMethod=auto|recursive|walk,\n"
     "                                    TLSMode=explicit, TLSFingerprint=AB:CD:...,\n"
     "                                    Protocol=ftp|sftp, SSHKeyFile=/path/to/key or\n"
     "                                    SSHFingerprint=SHA256:...\n"
     "  set NAME --from FILE|- [FIELD=VALUE...]\n"
     "                                    the same from lines as show prints them\n"},
    {"show", "--json",
     "  show NAME [--json]                every setting that set takes, as FIELD=VALUE lines\n"
     "                                    (control characters and \\ escaped as in C)\n"},
    {"prefs", "",
     "  prefs [FIELD=VALUE...]            show or set the program options, such as\n"
     "                                    ScanInterval=15 or UseProxy=1, and the switches\n"
     "                                    ScanEnabled and SoundEnabled\n"},
};

// Used only by FullUsage; CommandUsage puts "Usage:\n" before the command's own lines instead.
constexpr std::string_view kHeading =
    "Usage: orlithctl COMMAND [ARGUMENTS]\n"
    "       orlithctl help [COMMAND]\n";
// Appended to both the full and the single-command usage, after the command lines.
constexpr std::string_view kOptionForms =
    "Options take their value as --option VALUE or --option=VALUE.\n";

// Allowed values per option, space-separated. The key includes the leading dashes and no trailing
// =. These words repeat the ones shown in the kCommands texts, so the two must be changed
// together.
constexpr std::pair<std::string_view, std::string_view> kChoices[] = {
    {"--listing", "auto recursive walk"},
    {"--tls", "off explicit implicit"},
    {"--protocol", "ftp sftp"},
    {"--format", "tsv url html"},
};

}  // namespace

// A span over a static constexpr array, valid for the whole program.
std::span<const TCommandUsage> CommandUsages() {
    return kCommands;
}

// An empty view means no fixed choices. That covers options such as --user, unknown options, and
// forms written without dashes or with =, e.g. "listing" or "--tls=".
std::string_view OptionChoices(std::string_view option) {
    const auto found =
        std::ranges::find(kChoices, option, &std::pair<std::string_view, std::string_view>::first);
    return found == std::end(kChoices) ? std::string_view() : found->second;
}

// Decided from the help text alone: true when the first line starts "  <command> NAME". For
// example, "  check NAME [-q..." and "  rename NAME NEW-NAME" give true, while "  list [--json..."
// and "  import FILE|-" give false. Editing a Text can therefore change this result.
bool TakesConnectionName(const TCommandUsage& command) {
    return command.Text.starts_with("  " + std::string(command.Command) + " NAME");
}

// The heading comes first, then every command's lines in table order, then the option-forms note
// once.
std::string FullUsage() {
    std::string usage(kHeading);
    for (const TCommandUsage& command : kCommands) usage += command.Text;
    usage += kOptionForms;
    return usage;
}

// The match is exact and case-sensitive; an unknown command gives nullopt, not the full usage.
std::optional<std::string> CommandUsage(std::string_view command) {
    const auto found = std::ranges::find(kCommands, command, &TCommandUsage::Command);
    if (found == std::end(kCommands)) return std::nullopt;
    return "Usage:\n" + std::string(found->Text) + std::string(kOptionForms);
}

}  // namespace orlith
