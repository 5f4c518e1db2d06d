#include "store/SettingsStore.h"

#include "core/Crypt32.h"
#include "platform/SecureRandom.h"
#include "platform/XdgPaths.h"
#include "store/RegistryKeys.h"

namespace orlith {
namespace {

constexpr const char* kScramblingKeyValue = "Scrambling Key";

// Printable ASCII is '!' .. '~' (94 characters, no blank so the key survives trimming).
// Rejection sampling keeps every character equally likely.
std::string DrawScramblingKey() {
    constexpr unsigned kAlphabet = '~' - '!' + 1;
    constexpr unsigned kLimit = 256 - 256 % kAlphabet;
    std::string key;
    while (key.size() < kScrambleKeyLength) {
        unsigned char bytes[64];
        if (!FillSecureRandom(bytes, sizeof bytes)) return {};
        for (const unsigned char b : bytes) {
            if (b < kLimit && key.size() < kScrambleKeyLength)
                key += static_cast<char>('!' + b % kAlphabet);
        }
    }
    return key;
}

}  // namespace

std::filesystem::path DefaultSettingsStoreFile() {
    return ConfigHome() / "Orlith" / "registry.sqlite3";
}

std::unique_ptr<TRegistry> OpenSettingsStore(const std::filesystem::path& file,
                                             std::string& error) {
    auto registry = TRegistry::Open(file, error);
    if (registry && registry->WasCreated()) {
        if (auto key = registry->OpenKey(kShellFoldersKey, true)) {
            key->WriteString("AppData", DataHome().string());
            key->WriteString("Personal", DocumentsFolder().string());
        }
    }
    return registry;
}

std::string LoadOrCreateScramblingKey(TRegistry& registry) {
    // Two programs starting at once must not each draw a key: the read and the write
    // of the first start are one transaction.
    TRegistry::TTransaction transaction(registry);
    registry.TakeReadFailure();
    auto key = registry.OpenKey(kInstallationKey, true);
    if (!key) return {};
    if (auto stored = key->ReadString(kScramblingKeyValue); stored && !stored->empty())
        return *stored;
    // A key that cannot be read is not a missing one: a new key would make every stored
    // password unreadable for good.
    if (!registry.TakeReadFailure().empty()) return {};
    std::string fresh = DrawScramblingKey();
    if (fresh.empty() || !key->WriteString(kScramblingKeyValue, fresh) || !transaction.Commit())
        return {};
    return fresh;
}

}  // namespace orlith
