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

// Opens the page in the desktop's browser; a page that is not there is reported instead.
// False when the page is missing or the desktop could not open it.
bool OpenHelp(const QString& page, TMessageDialog& messages, const QString& folder = HelpFolder());

}  // namespace orlith
