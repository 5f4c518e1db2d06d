/*
 * Maps a connection record (TDb) to and from the named values of its registry key through one
 * ordered table. The table holds the fixed leading values, then one entry per connection setting
 * field, then the state values. Each entry pairs a stored name, a TValueKind and a member pointer
 * held in a variant, so one loop reaches fields of different types. The kind fixes both the
 * encoding and how leniently a value is read. WriteConnectionRecord encodes the table into one
 * batch. ReadConnectionRecord walks the same order and stops at the first value that makes the
 * record unloadable.
 */
#include "store/ConnectionRecord.h"

#include <iterator>
#include <variant>
#include <vector>

#include "core/Bytes.h"
#include "core/ConnectionSettingFields.h"
#include "core/Crypt32.h"
#include "core/Text.h"

namespace orlith {
namespace {

// Each kind decides both the registry type written and what a missing or out-of-range value does
// when read.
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
    Protocol,       // integer 0..1, missing = 0 (FTP), else the record drops
    OptionalText,   // text, missing = empty
    OptionalDay,    // integer, missing or not an integer = 0
};

using TMember = std::variant<std::string TDb::*, bool TDb::*, std::uint8_t TDb::*,
                             std::int32_t TDb::*, TDateTime TDb::*, TListingMethod TDb::*>;

// Member must hold the alternative matching the C++ type its kind is accessed as.
struct TRecordValue {
    std::string_view Name;
    TValueKind Kind;
    TMember Member;
};

// The record's own values before its settings, in the order they are written and read.
const TRecordValue kPlaceValues[] = {
    {"Connection Name", TValueKind::Name, &TDb::ConnectionName},
    {"FTP Host", TValueKind::Text, &TDb::FTPHost},
    {"Anonymous", TValueKind::Flag, &TDb::Anonymous},
    {"FTP Username", TValueKind::Text, &TDb::FTPUsername},
    {"Tag1", TValueKind::Password, &TDb::FTPPassword},
    {"Remote Directory", TValueKind::Text, &TDb::RemoteDirectory},
    {"Scan Recursive", TValueKind::Flag, &TDb::ScanRecursive},
    {"Initial Add", TValueKind::Flag, &TDb::InitialAdd},
};

// And after them.
const TRecordValue kStateValues[] = {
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
    {"Recursive Listing Failed Day", TValueKind::OptionalDay, &TDb::RecursiveListingFailedDay},
};

// Covers only the record's own values; the settings are counted by their own table.
static_assert(std::size(kPlaceValues) + std::size(kStateValues) == kConnectionOwnValueCount);

// Settings allowed to be missing read leniently, and both fingerprint kinds always read as
// optional text. A kind outside the listed enumerators falls back to Text.
TValueKind StoredKind(const TSettingField& field) {
    switch (field.Kind) {
        case TSettingKind::Flag:
            return field.MayBeMissing ? TValueKind::OptionalFlag : TValueKind::Flag;
        case TSettingKind::Text:
            return field.MayBeMissing ? TValueKind::OptionalText : TValueKind::Text;
        case TSettingKind::FilterMode:
            return TValueKind::FilterMode;
        case TSettingKind::ListingMethod:
            return TValueKind::ListingMethod;
        case TSettingKind::TlsMode:
            return TValueKind::TlsMode;
        case TSettingKind::Protocol:
            return TValueKind::Protocol;
        case TSettingKind::Fingerprint:
        case TSettingKind::SshFingerprint:
            return TValueKind::OptionalText;
    }
    return TValueKind::Text;
}

// The order is leading values, then settings in kConnectionSettingFields order, then state values.
// Encoding and reading both follow it.
std::vector<TRecordValue> JoinRecordValues() {
    std::vector<TRecordValue> values(std::begin(kPlaceValues), std::end(kPlaceValues));
    for (const TSettingField& field : kConnectionSettingFields) {
        // A member of the settings is a member of the record that holds them.
        const TMember member =
            std::visit([](auto setting) { return TMember(setting); }, field.Member);
        values.push_back({field.StoredName, StoredKind(field), member});
    }
    values.insert(values.end(), std::begin(kStateValues), std::end(kStateValues));
    return values;
}

// Every value of a connection's key.
const std::vector<TRecordValue>& RecordValues() {
    // Built once on first use. C++ makes the initialisation of a function-local static happen once
    // even with concurrent callers.
    static const std::vector<TRecordValue> values = JoinRecordValues();
    return values;
}

template <typename T>
T& Field(TDb& record, const TMember& member) {
    // std::get throws std::bad_variant_access when member holds a pointer to another type than T.
    return record.*std::get<T TDb::*>(member);
}

template <typename T>
const T& Field(const TDb& record, const TMember& member) {
    return record.*std::get<T TDb::*>(member);
}

TRegistryValue Integer(std::string_view name, std::int32_t value) {
    // A negative value is stored by its two's-complement bits, so -1 is written as the DWord
    // 0xFFFFFFFF.
    return {std::string(name), TRegType::DWord, EncodeUInt32LE(static_cast<std::uint32_t>(value))};
}

// The value as WriteString, WriteInteger or WriteBinary would store it.
TRegistryValue EncodeValue(const TRecordValue& value, const TDb& record,
                           const std::string& scramblingKey) {
    // Flags write 1 or 0. The one-byte kinds are widened to 32 bits, and ListingMethod is cast
    // from its enum.
    switch (value.Kind) {
        case TValueKind::Name:
        case TValueKind::Text:
        case TValueKind::ErrorText:
        case TValueKind::OptionalText:
            return {std::string(value.Name), TRegType::String,
                    Field<std::string>(record, value.Member)};
        case TValueKind::Password:
            // Scrambled with the same key that ReadValue unscrambles with.
            return {std::string(value.Name), TRegType::Binary,
                    Scramble(Field<std::string>(record, value.Member), scramblingKey)};
        case TValueKind::Flag:
        case TValueKind::OptionalFlag:
            return Integer(value.Name, Field<bool>(record, value.Member) ? 1 : 0);
        case TValueKind::FilterMode:
        case TValueKind::IconID:
        case TValueKind::ErrorCode:
        case TValueKind::TlsMode:
        case TValueKind::Protocol:
            return Integer(value.Name, Field<std::uint8_t>(record, value.Member));
        case TValueKind::Counter:
        case TValueKind::OptionalDay:
            return Integer(value.Name, Field<std::int32_t>(record, value.Member));
        case TValueKind::ListingMethod:
            return Integer(value.Name,
                           static_cast<std::int32_t>(Field<TListingMethod>(record, value.Member)));
        case TValueKind::TimeStamp:
            return {std::string(value.Name), TRegType::Binary,
                    EncodeDoubleLE(Field<TDateTime>(record, value.Member))};
    }
    // Reached only for a kind outside the enumerators; the value is left empty.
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
            // Collapsed at read time, so a multi-line text already stored comes back as one line.
            if (value.Kind == TValueKind::ErrorText) *text = CollapseReplyText(*text);
            Field<std::string>(record, value.Member) = std::move(*text);
            // An empty connection name drops the record; the other texts may be empty.
            return value.Kind != TValueKind::Name ||
                   !Field<std::string>(record, value.Member).empty();
        }
        case TValueKind::Password: {
            const auto bytes = values.ReadBinary(value.Name);
            if (!bytes) return false;
            std::string& text = Field<std::string>(record, value.Member);
            text = Unscramble(*bytes, scramblingKey);
            // Marks a password that did not unscramble: an empty result from bytes other than what
            // Scramble gives for an empty password. A password stored empty is not marked.
            record.PasswordUnreadable = text.empty() && *bytes != Scramble("", scramblingKey);
            return true;
        }
        case TValueKind::OptionalText: {
            auto text = values.ReadString(value.Name);
            // A missing value is allowed; a value that is present but not readable as a string
            // drops the record.
            if (!text && values.Contains(value.Name)) return false;
            Field<std::string>(record, value.Member) = text ? std::move(*text) : std::string();
            return true;
        }
        case TValueKind::TlsMode:
        case TValueKind::Protocol: {
            // Off and FTP are both 0: what every record stored before either one meant.
            if (!values.Contains(value.Name)) {
                Field<std::uint8_t>(record, value.Member) = 0;
                return true;
            }
            const auto number = values.ReadInteger(value.Name);
            const int last = value.Kind == TValueKind::TlsMode ? kLastTlsMode : kLastProtocol;
            // A value outside 0..last drops the record. For example, a Protocol of 2 drops it when
            // kLastProtocol is 1.
            if (!number || *number < 0 || *number > last) return false;
            Field<std::uint8_t>(record, value.Member) = static_cast<std::uint8_t>(*number);
            return true;
        }
        case TValueKind::TimeStamp: {
            const auto bytes = values.ReadBinary(value.Name);
            // Anything but exactly eight bytes drops the record.
            if (!bytes || bytes->size() != 8) return false;
            Field<TDateTime>(record, value.Member) = DecodeDoubleLE(*bytes);
            return true;
        }
        default:
            break;
    }
    // Every remaining kind is an integer, read once here.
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
        // Only OptionalFlag tolerates a missing integer. A missing Flag, FilterMode, IconID,
        // ErrorCode or Counter drops the record.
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
            // Keeps the low 8 bits, so a stored 0x1203 reads as 0x03.
            Field<std::uint8_t>(record, value.Member) = static_cast<std::uint8_t>(*number & 0xFF);
            return true;
        case TValueKind::IconID:
            // Out of range drops the record, unlike ErrorCode.
            if (*number < 0 || *number > kLastIconID) return false;
            Field<std::uint8_t>(record, value.Member) = static_cast<std::uint8_t>(*number);
            return true;
        case TValueKind::ErrorCode:
            // Out of range reads as crOK instead of dropping the record: -1 or any value above
            // kLastCheckResult both give crOK.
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
    // Reserved for every value, including the password that may be left out.
    values.reserve(kConnectionValueCount);
    for (const auto& value : RecordValues()) {
        // Written over, it would read as a good empty password.
        if (value.Kind == TValueKind::Password && record.PasswordUnreadable) continue;
        values.push_back(EncodeValue(value, record, scramblingKey));
    }
    // All values go to the key in one WriteValues call.
    key.WriteValues(values);
}

bool ReadConnectionRecord(const TRegistryValues& values, TDb& record,
                          const std::string& scramblingKey) {
    for (const auto& value : RecordValues()) {
        // Stops at the first failure. Fields read before it stay set in record, and later ones are
        // left as they were.
        if (!ReadValue(values, value, record, scramblingKey)) return false;
    }
    return true;
}

}  // namespace orlith
