#pragma once

#include <QString>

namespace orlith {

class TMessageDialog;

// The pages of the main window, as its help request names the one on top.
enum class THelpMainPage { NoConnections, Results, Settings };

// The help page that explains the window asking, found by its object name in any case:
// the main window ("Form1") by the page it has on top; any other window, or none, gets
// the overview.
QString HelpPageFor(const QString& requester,
                    THelpMainPage mainPage = THelpMainPage::NoConnections);

// "Help" beside the program.
QString HelpFolder();

// Opens the page in the desktop's browser, or in the program's own help window where the
// desktop cannot (no browser, no opener); a page that is not there is reported instead.
// False when the page is missing.
bool OpenHelp(const QString& page, TMessageDialog& messages, const QString& folder = HelpFolder());

// True while a page is on its way to the desktop's browser or on show in the program's own
// help window: a start that only opens the help waits for it.
bool HelpStillShowing();

}  // namespace orlith
