/*
 * Generates the orlith(1) manual page and a bash completion script from the switch table, so both
 * list the same switches that ParseAppSwitches accepts. The page is roff text: fixed name,
 * synopsis and description sections, then one .TP entry per switch with its spellings and help,
 * then the signals, files and see-also sections.
 */
#include "app/AppDocs.h"

#include "app/AppSwitches.h"
#include "core/RoffText.h"

namespace orlith {

std::string OrlithManPage() {
    std::string page =
        ".TH ORLITH 1 \"\" \"Orlith " ORLITH_VERSION
        "\" \"User Commands\"\n"
        ".SH NAME\n"
        "orlith \\- watch directories on FTP servers for added, modified and deleted items\n"
        ".SH SYNOPSIS\n"
        ".B orlith\n"
        ".RI [ SWITCH ]\n"
        ".RI [ QT-OPTIONS ]\n"
        ".SH DESCRIPTION\n"
        ".B orlith\n"
        "keeps a list of connections to FTP servers and checks one monitored connection per\n"
        "interval, in turn.\n"
        "It compares each listing with the one it saw last time and records every difference\n"
        "as an event of the day; a tray icon, a balloon, a sound or a program of your choice\n"
        "tells you.\n"
        "Only one runs per user: a second start shows the running one's window.\n"
        "It takes Qt's own options, such as\n"
        ".BR \"\\-style NAME\" .\n"
        ".SH SWITCHES\n";
    for (const TAppSwitch& s : AppSwitchTable()) {
        // Each switch becomes a tagged paragraph: the bold spellings as its tag, then its help
        // sentence with a full stop added.
        page += ".TP\n.B " + RoffLines(s.Name);
        if (!s.Alias.empty()) page += ", " + RoffLines(s.Alias);
        page += "\n" + RoffLines(s.Help) + ".\n";
    }
    page +=
        ".SH SIGNALS\n"
        "SIGTERM and SIGHUP end it as its Exit command does, without questions.\n";
    page += kManPageFilesSection;
    return page +
           ".SH SEE ALSO\n"
           ".BR orlithctl (1)\n";
}

std::string OrlithBashCompletion() {
    std::string names;
    for (const TAppSwitch& s : AppSwitchTable()) {
        // Example: the table gives "/help /stop --version --help -h", the word list for compgen
        // -W.
        names += (names.empty() ? "" : " ") + std::string(s.Name);
        if (!s.Alias.empty()) names += " " + std::string(s.Alias);
    }
    // The function returns early after the first word, so only the first argument is completed,
    // the one position ParseAppSwitches reads.
    return "# bash completion for orlith\n"
           "_orlith() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    ((COMP_CWORD == 1)) || return\n"
           "    mapfile -t COMPREPLY < <(compgen -W '" +
           names +
           "' -- \"$cur\")\n"
           "}\n"
           "complete -F _orlith orlith\n";
}

}  // namespace orlith
