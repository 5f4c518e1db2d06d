#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orlith {

enum class TLaunchKind { Nothing, Program, Document };

// What LaunchProgram does with file: start it, open it with the desktop, or nothing.
TLaunchKind LaunchKindOf(const std::string& file);

// Variables set in (or replacing those of) a started program's environment.
using TEnvironmentAdditions = std::vector<std::pair<std::string, std::string>>;

struct TLaunchExtras {
    TEnvironmentAdditions Environment;
    // A file for the program, removed once it has ended, or a minute after its start at
    // the latest; at once when no program starts.
    std::string RemoveAfter;
};

// Starts file as a program of its own with these arguments when it is an executable
// file; opens any other existing file or folder with the desktop's default application.
// A bare name without a folder is looked up on PATH. The program runs detached: in a
// session of its own, not our child, holding none of our descriptors, its standard
// input and output on /dev/null. No shell reads the arguments.
// Nothing is reported: an empty or missing file and a start that fails are passed over.
void LaunchProgram(const std::string& file, const std::vector<std::string>& arguments,
                   const TLaunchExtras& extras = {});

// Opens a file, folder or web address with the desktop's default application (xdg-open),
// detached as above; passed over silently when there is no such application.
void OpenWithDesktop(const std::string& target);

}  // namespace orlith
