// Writes the manual pages and shell completions of orlithctl and orlith, made from their
// command and switch tables.
// Usage: make-cli-docs FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AppDocs.h"
#include "cli/CliDocs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-cli-docs FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::pair<const char*, std::string> files[] = {
        {"orlithctl.1", orlith::OrlithctlManPage()},
        {"orlithctl.bash", orlith::BashCompletion()},
        {"_orlithctl", orlith::ZshCompletion()},
        {"orlithctl.fish", orlith::FishCompletion()},
        {"orlith.1", orlith::OrlithManPage()},
        {"orlith.bash", orlith::OrlithBashCompletion()},
    };
    for (const auto& [name, text] : files) {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        if (!out.flush()) {
            std::cerr << "make-cli-docs: cannot write " << (folder / name).string() << '\n';
            return 1;
        }
    }
    return 0;
}
