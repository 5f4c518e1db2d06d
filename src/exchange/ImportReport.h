#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MessageDialog.h"

namespace orlith {

inline constexpr const char* kImportErrorFileName = "Orlith Import Errors.txt";

// The error file in the given temporary folder.
std::string ImportErrorFilePath(const std::filesystem::path& temporaryFolder);

// The rejected lines an error file names; the others are only counted, so that a file of
// millions of bad lines holds neither memory nor disk.
inline constexpr std::size_t kMaxListedRejections = 1'000;

// One entry per rejected line, as the error list holds it: "Line " + number + ":" + CR +
// the line's error texts, each followed by CR. The file holds each entry followed by
// CR LF, and every CR inside an entry is written as CR LF too, so the file reads as lines
// here as well as on Windows; then, when unlisted lines were rejected beyond the entries,
// a line that counts them. It never holds the rejected line itself, so no password.
std::string ImportErrorFileContent(const std::vector<std::string>& entries,
                                   std::size_t unlisted = 0);

// Replaces the error file by the entries. The file is made new each time, readable by the
// user only, and renamed into place: a link planted under its name in a shared temporary
// folder is replaced, never followed, and another user's file there is left alone (the
// write then fails). False with errorNumber on failure; no stray file is left.
bool WriteImportErrorFile(const std::string& path, const std::vector<std::string>& entries,
                          std::size_t unlisted, int& errorNumber);

struct TImportMessage {
    std::string Caption;
    std::string Text;
    TMessageKind Kind = mkInformation;
};

// The message that ends an import. errorFile and errorNumber matter only when lines were
// rejected; errorNumber 0 means the error file was written.
TImportMessage ImportSummary(std::int32_t imported, bool cancelled, bool rejected,
                             const std::string& errorFile, int errorNumber);

}  // namespace orlith
