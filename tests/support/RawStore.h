#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace orlith {
class TRegistry;
}

namespace orlith::test {

// Another program's plain connection to a store file, for writing and reading its tables
// as they are.
class TRawStore {
public:
    explicit TRawStore(const std::filesystem::path& file);
    ~TRawStore();
    TRawStore(const TRawStore&) = delete;
    TRawStore& operator=(const TRawStore&) = delete;

    void Run(const std::string& sql);
    // The rows' columns as text, joined by '|'.
    std::vector<std::string> Rows(const std::string& query);

private:
    sqlite3* Db = nullptr;
};

// A store as earlier versions wrote it: values keyed by their key's path. A value may name
// its key in other letter case (written through a key opened so); "Gone" is a value left
// after another program deleted its key.
void WriteEarlierStore(const std::filesystem::path& file);
// Every key and value of that store, byte for byte, read through the registry.
void ExpectEarlierStoreValues(TRegistry& registry);

}  // namespace orlith::test
