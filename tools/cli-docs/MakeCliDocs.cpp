// Writes orlithctl's manual page and shell completions, made from its command table.
// Usage: make-cli-docs FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>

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
