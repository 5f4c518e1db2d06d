#pragma once

// The connection configuration file the import benchmarks read.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace orlith::bench {

// Every field filled; every tenth line names the two list files. One line in 100 has no
// host and one in 250 repeats an earlier name: of 10 000 lines, 140 are rejected.
inline std::filesystem::path WriteImportFile(const std::filesystem::path& folder,
                                             std::int32_t lines) {
    std::ofstream(folder / "types.txt") << ".txt\r\n.zip\r\n.tar.gz\r\n";
    std::ofstream(folder / "dirs.txt") << "/pub/old\r\n/tmp\r\n";
    const auto file = folder / "connections.txt";
    std::ofstream out(file, std::ios::binary);
    for (std::int32_t i = 0; i < lines; ++i) {
        const bool lists = i % 10 == 0;
        const std::string name = i % 250 == 249 ? "Connection " + std::to_string(i - 1)
                                                : "Connection " + std::to_string(i);
        const std::string host =
            i % 100 == 42 ? "" : "ftp://ftp" + std::to_string(i % 97) + ".example.org:2121/";
        out << name << '\t' << host << "\tuser" << i << "\tpassword-" << i << "\t/pub/incoming/"
            << i << "\t1\t0\t1\t1\t1\t1\t1\t1\t0\t[Use Default Sound]\t0\t\t"
            << (lists ? "1\ttypes.txt\tdirs.txt" : "0\t\t") << "\t1\t1\t" << i % 2 << "\r\n";
    }
    return file;
}

}  // namespace orlith::bench
