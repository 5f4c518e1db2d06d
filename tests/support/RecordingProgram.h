#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orlith::test {

// The lines a recording program wrote for one of its runs.
using TRecord = std::vector<std::string>;

// Writes content as a program every user may run.
void WriteExecutable(const std::filesystem::path& path, const std::string& content);

// A shell program that records each run in a file of its own in folder: the argument
// count, each argument on a line, then its parent's process ID. The record appears whole.
std::string RecordingScript(const std::filesystem::path& folder, const std::string& prefix);

// The records in folder, each without its last line (the parent's ID, kept in parents).
std::vector<TRecord> Records(const std::filesystem::path& folder, const std::string& prefix,
                             std::vector<std::string>* parents = nullptr);

// Until folder holds count records, for at most 20 s.
bool WaitForRecords(const std::filesystem::path& folder, const std::string& prefix,
                    std::size_t count);

}  // namespace orlith::test
