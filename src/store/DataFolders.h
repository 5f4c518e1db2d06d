#pragma once

#include <string>

#include "core/MessageDialog.h"
#include "core/Translation.h"
#include "store/Registry.h"

namespace orlith {

// Where the program's files live; each path ends with "/".
struct TDataFolders {
    std::string DataFolder;
    std::string SignaturesFolder;
    std::string EventsFolder;
    std::string PersonalFolder;

    bool operator==(const TDataFolders&) const = default;
};

// From the Shell Folders values "AppData" and "Personal". Without an application-data
// folder the paths are relative to the current directory. Nothing is created here.
TDataFolders ResolveDataFolders(TRegistry& registry);

inline constexpr const char* kCannotContinueMessage =
    QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Orlith cannot continue and will be shut down.");

// Makes sure the folder and its parents exist. On failure shows the reason (and the
// extra message when there is one) and returns false.
bool ForceFolder(const std::string& path, const std::string& extraMessage, TMessageDialog& dialog);

// The same without any message, for writers that report their own failure.
bool ForceFolderQuietly(const std::string& path);

}  // namespace orlith
