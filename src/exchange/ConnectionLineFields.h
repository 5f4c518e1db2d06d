#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/Connection.h"

namespace orlith {

// What one field of a connection line holds, and so how the import reads it and the
// export writes it.
enum class TLineFieldKind {
    Text,           // as written
    Password,       // as written; exported only when asked for
    Host,           // imported without a leading "ftp://" and one trailing "/"
    Flag,           // "0" or "1"; imported false only for "0", blanks around allowed
    FilterMode,     // as a flag: "1" only; "0" all except
    FileTypes,      // the name of the file type filter's list file
    Directories,    // the name of the directory filter's list file
    ListingMethod,  // auto, recursive or walk; unknown imports as auto
    TlsMode,        // off, explicit or implicit
    Protocol,       // ftp or sftp
};

using TLineFieldMember =
    std::variant<std::string TDb::*, bool TDb::*, std::uint8_t TDb::*, TListingMethod TDb::*>;

struct TConnectionLineField {
    TLineFieldKind Kind;
    TLineFieldMember Member;
};

// The fields of a line of the connection configuration file, in their order. The order is
// the file's format: a new field can only be added at the end.
inline constexpr TConnectionLineField kConnectionLineFields[] = {
    {TLineFieldKind::Text, &TDb::ConnectionName},
    {TLineFieldKind::Host, &TDb::FTPHost},
    {TLineFieldKind::Text, &TDb::FTPUsername},
    {TLineFieldKind::Password, &TDb::FTPPassword},
    {TLineFieldKind::Text, &TDb::RemoteDirectory},
    {TLineFieldKind::Flag, &TDb::ScanRecursive},
    {TLineFieldKind::Flag, &TDb::InitialAdd},
    {TLineFieldKind::Flag, &TDb::AlertOnModified},
    {TLineFieldKind::Flag, &TDb::AlertOnDeleted},
    {TLineFieldKind::Flag, &TDb::AlertOnAdded},
    {TLineFieldKind::Flag, &TDb::AlertOnErrorRaising},
    {TLineFieldKind::Flag, &TDb::AlertOnErrorFixing},
    {TLineFieldKind::Flag, &TDb::NotifyPopupChecked},
    {TLineFieldKind::Flag, &TDb::NotifySoundChecked},
    {TLineFieldKind::Text, &TDb::NotifySound},
    {TLineFieldKind::Flag, &TDb::NotifyLaunchAppChecked},
    {TLineFieldKind::Text, &TDb::NotifyLaunchApp},
    {TLineFieldKind::FilterMode, &TDb::FileFilterMode},
    {TLineFieldKind::FileTypes, &TDb::FileFilter},
    {TLineFieldKind::Directories, &TDb::DirectoryFilter},
    {TLineFieldKind::Flag, &TDb::FilterDirItems},
    {TLineFieldKind::Flag, &TDb::FilterLinkItems},
    {TLineFieldKind::Flag, &TDb::MonitoredConnection},
    {TLineFieldKind::ListingMethod, &TDb::ListingMethod},
    {TLineFieldKind::TlsMode, &TDb::TLSMode},
    {TLineFieldKind::Text, &TDb::TLSFingerprint},
    {TLineFieldKind::Protocol, &TDb::Protocol},
    {TLineFieldKind::Text, &TDb::SSHFingerprint},
};

// The fields a line of an FTP connection holds: it ends as it did before SFTP, so an
// FTP connection's line is read by every version that reads connection lines.
inline constexpr std::size_t kFtpConnectionLineFieldCount = 26;

// The member a line field describes, in one connection; T is the member's type.
template <typename T>
T& LineFieldOf(TDb& db, const TConnectionLineField& field) {
    return db.*std::get<T TDb::*>(field.Member);
}
template <typename T>
const T& LineFieldOf(const TDb& db, const TConnectionLineField& field) {
    return db.*std::get<T TDb::*>(field.Member);
}

}  // namespace orlith
