#pragma once

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/ListingMethod.h"

namespace orlith {

// Outcome class of one check, kept as a connection's ErrorCode.
enum TCheckResult : std::uint8_t {
    crOK = 0,
    crNoResponse = 1,
    crConnectFailed = 2,
    crDirectoryFailed = 3,
    crListFailed = 4,
    crUnknownStructure = 5,
    crIOError = 6,
    crMaxEvents = 7,
    crInvalidSignature = 8,
};
inline constexpr std::uint8_t kLastCheckResult = crInvalidSignature;
inline constexpr std::uint8_t kLastIconID = 5;

// How a connection's FTP session is protected, kept as a connection's TLSMode: not at all,
// by AUTH TLS on the control connection (explicit), or by TLS from the first byte (implicit).
enum TTlsMode : std::uint8_t {
    tmOff = 0,
    tmExplicit = 1,
    tmImplicit = 2,
};
inline constexpr std::uint8_t kLastTlsMode = tmImplicit;

// Which protocol a connection's session speaks, kept as a connection's Protocol; connections
// stored before SFTP read as FTP.
enum TProtocol : std::uint8_t {
    prFtp = 0,
    prSftp = 1,
};
inline constexpr std::uint8_t kLastProtocol = prSftp;
inline constexpr int kSftpDefaultPort = 22;

inline constexpr const char* kNotCheckedText = "Connection not checked";

// What a user sets per connection beyond the place it watches: its alerts, notifications,
// filters, listing method, protocol, TLS and SSH. Each field is described once, in
// kConnectionSettingFields (core/ConnectionSettingFields.h); the store, the command line
// and the settings page follow that table. The two filter texts hold one entry per line.
struct TConnectionSettings {
    bool AlertOnModified = false;
    bool AlertOnDeleted = false;
    bool AlertOnAdded = false;
    bool AlertOnErrorRaising = false;
    bool AlertOnErrorFixing = false;
    bool NotifyPopupChecked = false;
    bool NotifySoundChecked = false;
    std::string NotifySound;
    bool NotifyLaunchAppChecked = false;
    std::string NotifyLaunchApp;
    std::uint8_t FileFilterMode = 0;
    std::string FileFilter;
    std::string DirectoryFilter;
    bool FilterDirItems = false;
    bool FilterLinkItems = false;
    // Used when the connection watches subdirectories.
    TListingMethod ListingMethod = TListingMethod::Automatic;
    // A TTlsMode; connections stored before TLS read as tmOff.
    std::uint8_t TLSMode = tmOff;
    // The SHA-256 fingerprint of the one server certificate trusted beyond the system's
    // trust store, "AB:CD:..." in upper case; empty trusts none. Not a secret.
    std::string TLSFingerprint;
    // A TProtocol; TLSMode and TLSFingerprint speak for FTP only, the SSH settings for SFTP.
    std::uint8_t Protocol = prFtp;
    // The private key file an SFTP login offers; empty offers none but the agent's.
    std::string SSHKeyFile;
    // The SHA-256 fingerprint of the one host key trusted beyond known_hosts, as OpenSSH
    // prints it ("SHA256:" and unpadded base64); empty trusts none. Not a secret.
    std::string SSHFingerprint;

    bool operator==(const TConnectionSettings&) const = default;
};

// One watched FTP directory and everything kept about it. A default-constructed record
// is the zero-filled record that a growing table appends.
struct TDb : TConnectionSettings {
    std::string ConnectionName;
    std::string FTPHost;
    bool Anonymous = false;
    std::string FTPUsername;
    std::string FTPPassword;
    std::string RemoteDirectory;
    bool ScanRecursive = false;
    bool InitialAdd = false;
    std::uint8_t IconID = 0;
    bool MarkStatus = false;
    std::int32_t AddedFilesCount = 0;
    std::int32_t ModifiedFilesCount = 0;
    std::int32_t DeletedFilesCount = 0;
    TDateTime LastResetTimeStamp = 0;
    TDateTime LastCheckTimeStamp = 0;
    std::uint8_t ErrorCode = crOK;
    std::string ErrorText;
    // The day (whole days of a TDateTime) on which the automatic method last found the
    // server refusing, ignoring or cutting the recursive listing; until the day changes it
    // walks the tree at once. 0 when it has not, or since the last reset.
    std::int32_t RecursiveListingFailedDay = 0;
    bool MonitoredConnection = false;
    // The stored password did not verify, e.g. after the scrambling key was lost: it is
    // never sent, and stays in the store as it is until a new one is set.
    bool PasswordUnreadable = false;

    bool operator==(const TDb&) const = default;
};

}  // namespace orlith
