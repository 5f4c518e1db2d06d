#include "core/ConnectionSettingFields.h"

#include <algorithm>

namespace orlith {
namespace {

// A row whose member does not hold what its kind reads and writes would fail only at run
// time, on the first set or load of that setting.
constexpr bool KindFitsMember(const TSettingField& field) {
    switch (field.Kind) {
        case TSettingKind::Flag:
            return std::holds_alternative<bool TConnectionSettings::*>(field.Member);
        case TSettingKind::Text:
        case TSettingKind::Fingerprint:
        case TSettingKind::SshFingerprint:
            return std::holds_alternative<std::string TConnectionSettings::*>(field.Member);
        case TSettingKind::FilterMode:
        case TSettingKind::TlsMode:
        case TSettingKind::Protocol:
            return std::holds_alternative<std::uint8_t TConnectionSettings::*>(field.Member);
        case TSettingKind::ListingMethod:
            return std::holds_alternative<TListingMethod TConnectionSettings::*>(field.Member);
    }
    return false;
}
static_assert(std::ranges::all_of(kConnectionSettingFields, KindFitsMember));

}  // namespace

const TSettingField* FindSettingField(std::string_view name) {
    const auto* field = std::ranges::find(kConnectionSettingFields, name, &TSettingField::Name);
    return field == std::end(kConnectionSettingFields) ? nullptr : field;
}

void CopySetting(const TSettingField& field, const TConnectionSettings& from,
                 TConnectionSettings& to) {
    std::visit([&](auto member) { to.*member = from.*member; }, field.Member);
}

}  // namespace orlith
