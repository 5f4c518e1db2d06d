#pragma once

#include <string>

#include "core/Connection.h"
#include "core/ConnectionSettingFields.h"
#include "store/Registry.h"

namespace orlith {

// The values a connection's key holds: its own and one per setting.
inline constexpr int kConnectionOwnValueCount = 19;
inline constexpr int kConnectionValueCount = kConnectionOwnValueCount + kConnectionSettingCount;

// Writes every value of a connection's key, the password scrambled; an unreadable one
// stays as it is stored.
void WriteConnectionRecord(TRegistryKey& key, const TDb& record, const std::string& scramblingKey);

// Reads a connection's key into record. False when the record must not be loaded: a
// required value missing or of the wrong type, an empty name, an icon out of range, a TLS
// mode this version does not know (read as off, it would send in clear what was to be
// protected). The TLS values may be missing: a record stored before them reads as off.
bool ReadConnectionRecord(const TRegistryValues& values, TDb& record,
                          const std::string& scramblingKey);

}  // namespace orlith
