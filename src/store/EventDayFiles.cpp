/*
 * Builds the paths of one connection's day from the events folder and a base name, and removes an
 * ID's day files and markers by matching file names, one extension per pass.
 */
#include "store/EventDayFiles.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace orlith {
namespace {

void DeleteMatching(const std::string& folder, const std::string& prefix,
                    std::string_view extension) {
    // Names are gathered before anything is removed, so the folder is not changed while it is
    // listed; a folder that cannot be listed yields nothing, and a failed removal is passed over.
    std::vector<std::filesystem::path> doomed;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The length test stops prefix and extension from sharing bytes: with prefix "a~" and
        // extension ".evn", "a~.evn" (six bytes) matches, while a shorter name cannot.
        if (name.size() >= prefix.size() + extension.size() && name.starts_with(prefix) &&
            name.ends_with(extension))
            doomed.push_back(entry.path());
    }
    for (const auto& path : doomed) std::filesystem::remove(path, ec);
}

}  // namespace

TEventDayPaths TEventDayPaths::Of(const std::string& eventsFolder, const std::string& base) {
    // The folder is joined to base with no separator added, so eventsFolder must already end in
    // one.
    const std::string stem = eventsFolder + base;
    return {eventsFolder,  stem + ".idx", stem + ".evn",
            stem + ".~id", stem + ".~ev", stem + ".~ok"};
}

void DeleteEventFiles(const TDataFolders& folders, const std::string& id) {
    // An empty ID would leave the prefix "~" alone, which would match names of no particular ID.
    if (id.empty()) return;
    const std::string prefix = id + "~";
    // A marker left behind must not commit stale pending files into a later day of the
    // same ID, so it goes first.
    DeleteMatching(folders.EventsFolder, prefix, ".~ok");
    DeleteMatching(folders.EventsFolder, prefix, ".evn");
    DeleteMatching(folders.EventsFolder, prefix, ".idx");
}

}  // namespace orlith
