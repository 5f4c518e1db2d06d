/*
 * Turns a stored connection record into the settings a check runs with, and into its FTP and SFTP
 * logins. The directory and extension filter texts are split into lines and normalized once here.
 * The comparison can then test each snapshot line against ready lists without parsing again.
 */
#include "scan/CheckContext.h"

#include "core/Text.h"

namespace orlith {
namespace {

// The lines of a memo text: CR LF, LF or CR end a line; a final line break adds no line.
std::vector<std::string> MemoLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A CR directly followed by an LF is one break. "a\r\nb\rc\n" gives "a", "b" and "c", and
        // the final LF adds no empty line because start then equals the size.
        start =
            end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace

std::vector<std::string> NormalizeIgnoredDirectories(const std::string& directoryFilter) {
    std::vector<std::string> directories;
    for (std::string line : MemoLines(directoryFilter)) {
        // Only one slash is removed from each end: "/pub/" becomes "pub", while "//pub" becomes
        // "/pub".
        if (!line.empty() && line.front() == '/') line.erase(0, 1);
        if (!line.empty() && line.back() == '/') line.pop_back();
        if (!line.empty()) directories.push_back(std::move(line));
    }
    return directories;
}

std::vector<std::string> NormalizeFilterExtensions(const std::string& fileFilter) {
    std::vector<std::string> extensions;
    for (const auto& line : MemoLines(fileFilter)) {
        std::string extension = Trim(line);
        if (extension.empty()) continue;
        // The match is a plain suffix test, so adding the dot keeps "txt" from also matching a
        // name like "atxt" by its tail.
        if (extension.front() != '.') extension.insert(extension.begin(), '.');
        extensions.push_back(std::move(extension));
    }
    return extensions;
}

TCheckContext BuildCheckContext(const TDb& db) {
    TCheckContext context;
    context.ConnectionName = db.ConnectionName;
    context.RemoteDirectory = db.RemoteDirectory;
    context.Protocol = db.Protocol;
    context.AlertOnAdded = db.AlertOnAdded;
    context.AlertOnDeleted = db.AlertOnDeleted;
    context.AlertOnModified = db.AlertOnModified;
    context.AlertOnErrorRaising = db.AlertOnErrorRaising;
    context.AlertOnErrorFixing = db.AlertOnErrorFixing;
    context.ScanRecursive = db.ScanRecursive;
    context.ListingMethod = db.ListingMethod;
    context.InitialAdd = db.InitialAdd;
    context.FilterDirItems = db.FilterDirItems;
    context.FilterLinkItems = db.FilterLinkItems;
    context.FileFilterMode = db.FileFilterMode;
    // RecursiveListingFailedToday stays false here; it depends on the check's start day, which
    // StartCheck sets.
    context.IgnoredDirectories = NormalizeIgnoredDirectories(db.DirectoryFilter);
    context.FilterExtensions = NormalizeFilterExtensions(db.FileFilter);
    return context;
}

TFtpLogin BuildLogin(const TDb& db, const TPreferences& preferences) {
    TFtpLogin login;
    SplitHostPort(db.FTPHost, login.Host, login.Port);
    login.Username = db.Anonymous ? "anonymous" : db.FTPUsername;
    login.Password = db.Anonymous ? preferences.AnonymousPassword() : db.FTPPassword;
    // A stored mode number above kLastTlsMode falls back to tmExplicit instead of being cast to an
    // enum value that does not exist.
    login.Tls = db.TLSMode <= kLastTlsMode ? static_cast<TTlsMode>(db.TLSMode) : tmExplicit;
    login.TrustedFingerprint = db.TLSFingerprint;
    login.UseProxy = preferences.UseProxy;
    // The proxy host and port are filled in only when the proxy is in use; otherwise they keep
    // their defaults.
    if (login.UseProxy) SplitHostPort(preferences.ProxyServer, login.ProxyHost, login.ProxyPort);
    return login;
}

TSftpLogin BuildSftpLogin(const TDb& db, const std::string& knownHostsFile) {
    TSftpLogin login;
    // The host text may carry its own port; kSftpDefaultPort applies when it does not.
    SplitHostPort(db.FTPHost, login.Host, login.Port, kSftpDefaultPort);
    login.Username = db.FTPUsername;
    login.Password = db.FTPPassword;
    login.KeyFile = db.SSHKeyFile;
    login.TrustedFingerprint = db.SSHFingerprint;
    login.KnownHostsFile = knownHostsFile;
    return login;
}

}  // namespace orlith
