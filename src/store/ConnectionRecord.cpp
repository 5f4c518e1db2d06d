#include "store/ConnectionRecord.h"

#include <variant>
#include <vector>

#include "core/Bytes.h"
#include "core/Crypt32.h"
#include "core/Text.h"

namespace orlith {
namespace {

enum class TValueKind {
    Name,  // text; empty drops the record
    Text,
    Password,       // binary, scrambled
    Flag,           // integer, non-zero = 1
    OptionalFlag,   // integer, missing = 0
    FilterMode,     // integer, low 8 bits
    IconID,         // integer 0..5, else the record drops
    Counter,        // integer, signed 32 bits
    TimeStamp,      // binary, 8-byte little-endian double
    ErrorCode,      // integer 0..8, else 0
    ErrorText,      // text, collapsed to one line
    ListingMethod,  // integer; missing or unknown = automatic
    TlsMode,        // integer 0..2, missing = 0, else the record drops
    OptionalText,   // text, missing = empty
    OptionalDay,    // integer, missing or not an integer = 0
};

using TMember = std::variant<std::string TDb::*, bool TDb::*, std::uint8_t TDb::*,
                             std::int32_t TDb::*, TDateTime TDb::*, TListingMethod TDb::*>;

struct TRecordValue {
    const char* Name;
    TValueKind Kind;
    TMember Member;
};

// In the order the values are written and read.
const TRecordValue kRecordValues[kConnectionValueCount] = {
    {"Connection Name", TValueKind::Name, &TDb::ConnectionName},
    {"FTP Host", TValueKind::Text, &TDb::FTPHost},
    {"Anonymous", TValueKind::Flag, &TDb::Anonymous},
    {"FTP Username", TValueKind::Text, &TDb::FTPUsername},
    {"Tag1", TValueKind::Password, &TDb::FTPPassword},
    {"Remote Directory", TValueKind::Text, &TDb::RemoteDirectory},
    {"Scan Recursive", TValueKind::Flag, &TDb::ScanRecursive},
    {"Initial Add", TValueKind::Flag, &TDb::InitialAdd},
    {"Alert On Modified", TValueKind::Flag, &TDb::AlertOnModified},
    {"Alert On Deleted", TValueKind::Flag, &TDb::AlertOnDeleted},
    {"Alert On Added", TValueKind::Flag, &TDb::AlertOnAdded},
    {"Alert On Error Raising", TValueKind::Flag, &TDb::AlertOnErrorRaising},
    {"Alert On Error Fixing", TValueKind::Flag, &TDb::AlertOnErrorFixing},
    {"Filter Dir Items", TValueKind::Flag, &TDb::FilterDirItems},
    {"Filter Link Items", TValueKind::Flag, &TDb::FilterLinkItems},
    {"TLS Mode", TValueKind::TlsMode, &TDb::TLSMode},
    {"TLS Fingerprint", TValueKind::OptionalText, &TDb::TLSFingerprint},
    {"Notify Popup Checked", TValueKind::Flag, &TDb::NotifyPopupChecked},
    {"Notify Sound Checked", TValueKind::Flag, &TDb::NotifySoundChecked},
    {"Notify Sound", TValueKind::Text, &TDb::NotifySound},
    {"Notify LaunchApp Checked", TValueKind::Flag, &TDb::NotifyLaunchAppChecked},
    {"Notify LaunchApp", TValueKind::Text, &TDb::NotifyLaunchApp},
    {"File Filter mode", TValueKind::FilterMode, &TDb::FileFilterMode},
    {"File Filter", TValueKind::Text, &TDb::FileFilter},
    {"Directory Filter", TValueKind::Text, &TDb::DirectoryFilter},
    {"Icon ID", TValueKind::IconID, &TDb::IconID},
    {"Mark Status", TValueKind::Flag, &TDb::MarkStatus},
    {"Monitored Connection", TValueKind::OptionalFlag, &TDb::MonitoredConnection},
    {"Added Files Count", TValueKind::Counter, &TDb::AddedFilesCount},
    {"Modified Files Count", TValueKind::Counter, &TDb::ModifiedFilesCount},
    {"Deleted Files Count", TValueKind::Counter, &TDb::DeletedFilesCount},
    {"Last Reset Time Stamp", TValueKind::TimeStamp, &TDb::LastResetTimeStamp},
    {"Last Check Time Stamp", TValueKind::TimeStamp, &TDb::LastCheckTimeStamp},
    {"Error Code", TValueKind::ErrorCode, &TDb::ErrorCode},
    {"Error Text", TValueKind::ErrorText, &TDb::ErrorText},
    {"Listing Method", TValueKind::ListingMethod, &TDb::ListingMethod},
    {"Recursive Listing Failed Day", TValueKind::OptionalDay, &TDb::RecursiveListingFailedDay},
};

template <typename T>
T& Field(TDb& record, const TMember& member) {
    return record.*std::get<T TDb::*>(member);
}

template <typename T>
const T& Field(const TDb& record, const TMember& member) {
    return record.*std::get<T TDb::*>(member);
}

TRegistryValue Integer(const char* name, std::int32_t value) {
    return {name, TRegType::DWord, EncodeUInt32LE(static_cast<std::uint32_t>(value))};
}

// The value as WriteString, WriteInteger or WriteBinary would store it.
TRegistryValue EncodeValue(const TRecordValue& value, const TDb& record,
                           const std::string& scramblingKey) {
    switch (value.Kind) {
        case TValueKind::Name:
        case TValueKind::Text:
        case TValueKind::ErrorText:
        case TValueKind::OptionalText:
            return {value.Name, TRegType::String, Field<std::string>(record, value.Member)};
        case TValueKind::Password:
            return {value.Name, TRegType::Binary,
                    Scramble(Field<std::string>(record, value.Member), scramblingKey)};
        case TValueKind::Flag:
        case TValueKind::OptionalFlag:
            return Integer(value.Name, Field<bool>(record, value.Member) ? 1 : 0);
        case TValueKind::FilterMode:
        case TValueKind::IconID:
        case TValueKind::ErrorCode:
        case TValueKind::TlsMode:
            return Integer(value.Name, Field<std::uint8_t>(record, value.Member));
        case TValueKind::Counter:
        case TValueKind::OptionalDay:
            return Integer(value.Name, Field<std::int32_t>(record, value.Member));
        case TValueKind::ListingMethod:
            return Integer(value.Name,
                           static_cast<std::int32_t>(Field<TListingMethod>(record, value.Member)));
        case TValueKind::TimeStamp:
            return {value.Name, TRegType::Binary,
                    EncodeDoubleLE(Field<TDateTime>(record, value.Member))};
    }
    return {};
}

// False when the value makes the record unloadable.
bool ReadValue(const TRegistryValues& values, const TRecordValue& value, TDb& record,
               const std::string& scramblingKey) {
    switch (value.Kind) {
        case TValueKind::Name:
        case TValueKind::Text:
        case TValueKind::ErrorText: {
            auto text = values.ReadString(value.Name);
            if (!text) return false;
            if (value.Kind == TValueKind::ErrorText) *text = CollapseReplyText(*text);
            Field<std::string>(record, value.Member) = std::move(*text);
            return value.Kind != TValueKind::Name ||
                   !Field<std::string>(record, value.Member).empty();
        }
        case TValueKind::Password: {
            const auto bytes = values.ReadBinary(value.Name);
            if (!bytes) return false;
            std::string& text = Field<std::string>(record, value.Member);
            text = Unscramble(*bytes, scramblingKey);
            record.PasswordUnreadable = text.empty() && *bytes != Scramble("", scramblingKey);
            return true;
        }
        case TValueKind::OptionalText: {
            auto text = values.ReadString(value.Name);
            if (!text && values.Contains(value.Name)) return false;
            Field<std::string>(record, value.Member) = text ? std::move(*text) : std::string();
            return true;
        }
        case TValueKind::TlsMode: {
            if (!values.Contains(value.Name)) {
                Field<std::uint8_t>(record, value.Member) = tmOff;
                return true;
            }
            const auto number = values.ReadInteger(value.Name);
            if (!number || *number < 0 || *number > kLastTlsMode) return false;
            Field<std::uint8_t>(record, value.Member) = static_cast<std::uint8_t>(*number);
            return true;
        }
        case TValueKind::TimeStamp: {
            const auto bytes = values.ReadBinary(value.Name);
            if (!bytes || bytes->size() != 8) return false;
            Field<TDateTime>(record, value.Member) = DecodeDoubleLE(*bytes);
            return true;
        }
        default:
            break;
    }
    const auto number = values.ReadInteger(value.Name);
    if (value.Kind == TValueKind::ListingMethod) {
        // Stored by later versions only: a record without it watches as before, automatically.
        Field<TListingMethod>(record, value.Member) =
            number && *number >= 0 && *number <= kLastListingMethod
                ? static_cast<TListingMethod>(*number)
                : TListingMethod::Automatic;
        return true;
    }
    if (value.Kind == TValueKind::OptionalDay) {
        // Losing it costs one recursive listing more, never a wrong listing.
        Field<std::int32_t>(record, value.Member) = number.value_or(0);
        return true;
    }
    if (!number) {
        if (value.Kind != TValueKind::OptionalFlag) return false;
        Field<bool>(record, value.Member) = false;
        return true;
    }
    switch (value.Kind) {
        case TValueKind::Flag:
        case TValueKind::OptionalFlag:
            Field<bool>(record, value.Member) = *number != 0;
            return true;
        case TValueKind::FilterMode:
            Field<std::uint8_t>(record, value.Member) = static_cast<std::uint8_t>(*number & 0xFF);
            return true;
        case TValueKind::IconID:
            if (*number < 0 || *number > kLastIconID) return false;
            Field<std::uint8_t>(record, value.Member) = static_cast<std::uint8_t>(*number);
            return true;
        case TValueKind::ErrorCode:
            Field<std::uint8_t>(record, value.Member) = (*number < 0 || *number > kLastCheckResult)
                                                            ? std::uint8_t{crOK}
                                                            : static_cast<std::uint8_t>(*number);
            return true;
        case TValueKind::Counter:
            Field<std::int32_t>(record, value.Member) = *number;
            return true;
        default:
            return false;
    }
}

}  // namespace

void WriteConnectionRecord(TRegistryKey& key, const TDb& record, const std::string& scramblingKey) {
    // One statement for the whole record: separate upserts cost a statement each.
    std::vector<TRegistryValue> values;
    values.reserve(kConnectionValueCount);
    for (const auto& value : kRecordValues) {
        // Written over, it would read as a good empty password.
        if (value.Kind == TValueKind::Password && record.PasswordUnreadable) continue;
        values.push_back(EncodeValue(value, record, scramblingKey));
    }
    key.WriteValues(values);
}

bool ReadConnectionRecord(const TRegistryValues& values, TDb& record,
                          const std::string& scramblingKey) {
    for (const auto& value : kRecordValues) {
        if (!ReadValue(values, value, record, scramblingKey)) return false;
    }
    return true;
}

}  // namespace orlith
