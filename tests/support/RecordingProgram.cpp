/*
 * Sets up shell programs that leave one record file per run, and reads those records back. Tests
 * use them to see with which arguments and from which parent process a program was started.
 */
#include "support/RecordingProgram.h"

#include <fstream>

#include "support/TestEnvironment.h"

namespace orlith::test {

namespace fs = std::filesystem;

void WriteExecutable(const fs::path& path, const std::string& content) {
    WriteFile(path, content);
    // The owner may read, write and run the file; group and others may read and run it.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

std::string RecordingScript(const fs::path& folder, const std::string& prefix) {
    // Each run writes into a dot-named file ending in its process ID ($$), then renames it without
    // the dot. Files of separate runs never collide, and Records never sees a half-written one.
    return "#!/bin/sh\n"
           "d='" +
           folder.string() +
           "'\n"
           "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo \"$PPID\"; }"
           " > \"$d/." +
           prefix +
           ".$$\"\n"
           "mv \"$d/." +
           prefix + ".$$\" \"$d/" + prefix + ".$$\"\n";
}

std::vector<TRecord> Records(const fs::path& folder, const std::string& prefix,
                             std::vector<std::string>* parents) {
    std::vector<TRecord> records;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Keeps only files whose names begin with prefix and a dot, which leaves out the dot-named
        // files still being written.
        if (entry.path().filename().string().rfind(prefix + ".", 0) != 0) continue;
        std::ifstream in(entry.path());
        TRecord lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (!lines.empty()) {
            // The last line is the parent's ID. It is moved to parents when asked for and always
            // removed from the record.
            if (parents != nullptr) parents->push_back(lines.back());
            lines.pop_back();
        }
        records.push_back(lines);
    }
    return records;
}

bool WaitForRecords(const fs::path& folder, const std::string& prefix, std::size_t count) {
    // Polls Records until at least count are present, giving up after 20 000 ms.
    return WaitUntil([&] { return Records(folder, prefix).size() >= count; }, 20'000);
}

}  // namespace orlith::test
