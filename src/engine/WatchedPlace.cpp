/*
 * Reads, edits, checks and stores the host, user name, remote directory and recursion flag of the
 * selected connection. WatchedPlaceOf copies them out of a TDb, and SetWatchedPlaceField edits one
 * by name from text; kTextFields lists the three text fields and Recursive is handled apart as a
 * flag. AcceptWatchedPlace trims and checks the fields that differ from stored. StoreWatchedPlace
 * writes an accepted place back and reports whether only the login changed or the watched place
 * itself did.
 */
#include "engine/WatchedPlace.h"

#include <algorithm>

#include "core/ConnectionFields.h"
#include "core/FieldRules.h"
#include "core/Text.h"
#include "engine/Orlith.h"
#include "store/ConnectionFiles.h"

namespace orlith {
namespace {

struct TTextPlaceField {
    std::string_view Name;
    std::string TWatchedPlace::*Text;
    TTextField Rule;
};

const TTextPlaceField kTextFields[] = {
    {"Host", &TWatchedPlace::FTPHost, TTextField::FTPHost},
    {"Username", &TWatchedPlace::FTPUsername, TTextField::FTPUsername},
    {"RemoteDirectory", &TWatchedPlace::RemoteDirectory, TTextField::RemoteDirectory},
};
// Kept out of kTextFields because it is a flag; WatchedPlaceFieldNames and WatchedPlaceFieldTexts
// list it last.
constexpr std::string_view kRecursive = "Recursive";

}  // namespace

TWatchedPlace WatchedPlaceOf(const TDb& db) {
    return {db.FTPHost, db.FTPUsername, db.RemoteDirectory, db.ScanRecursive};
}

std::vector<std::string_view> WatchedPlaceFieldNames() {
    std::vector<std::string_view> names;
    for (const TTextPlaceField& field : kTextFields) names.push_back(field.Name);
    names.push_back(kRecursive);
    return names;
}

std::vector<std::pair<std::string_view, std::string>> WatchedPlaceFieldTexts(
    const TWatchedPlace& place) {
    std::vector<std::pair<std::string_view, std::string>> texts;
    for (const TTextPlaceField& field : kTextFields)
        texts.emplace_back(field.Name, place.*field.Text);
    texts.emplace_back(kRecursive, place.ScanRecursive ? "1" : "0");
    return texts;
}

std::string SetWatchedPlaceField(TWatchedPlace& place, std::string_view name,
                                 std::string_view value) {
    // Tested before the table lookup; only the exact texts "0" and "1" are taken.
    if (name == kRecursive) {
        if (value != "0" && value != "1") return std::string(name) + " takes 0 or 1.";
        place.ScanRecursive = value == "1";
        return {};
    }
    const auto field = std::ranges::find(kTextFields, name, &TTextPlaceField::Name);
    if (field == std::end(kTextFields)) return "Unknown setting " + std::string(name) + ".";
    std::string refusal = RefuseFieldText(field->Rule, value, std::string(name));
    // A refused value leaves place unchanged, and the reason is returned.
    if (refusal.empty()) place.*field->Text = value;
    return refusal;
}

bool AcceptWatchedPlace(TOrlith& engine, const TWatchedPlace& stored, TWatchedPlace& place) {
    TMessageDialog& dialog = engine.GetServices().Dialog;
    // What is kept as stored stays as it is: an imported directory was never normalised.
    if (place.FTPHost != stored.FTPHost) {
        place.FTPHost = Trim(place.FTPHost);
        // Returns at the first refusal; a host already trimmed stays trimmed in place.
        if (!ValidateFTPHost(place.FTPHost, false, dialog).empty()) return false;
    }
    if (place.FTPUsername != stored.FTPUsername) {
        place.FTPUsername = Trim(place.FTPUsername);
        if (!ValidateUsername(place.FTPUsername, false, dialog).empty()) return false;
    }
    // The directory is normalised but never refused.
    if (place.RemoteDirectory != stored.RemoteDirectory)
        place.RemoteDirectory = NormalizeRemoteDirectory(Trim(place.RemoteDirectory));
    return true;
}

TPlaceChange StoreWatchedPlace(TOrlith& engine, const TWatchedPlace& place) {
    const std::int32_t index = engine.Table().SelectedConnection;
    // With no valid selected connection, nothing is stored.
    if (!engine.Table().IsValidIndex(index)) return TPlaceChange::None;
    TDb& db = engine.ConnectionTable.Dbs[static_cast<std::size_t>(index)];
    const TWatchedPlace before = WatchedPlaceOf(db);
    if (place == before) return TPlaceChange::None;
    // Anonymous is recomputed only when the user name changed, so other edits keep its stored
    // value; typing "anonymous" sets it true.
    if (place.FTPUsername != before.FTPUsername) db.Anonymous = place.FTPUsername == "anonymous";
    db.FTPHost = place.FTPHost;
    db.FTPUsername = place.FTPUsername;
    db.RemoteDirectory = place.RemoteDirectory;
    db.ScanRecursive = place.ScanRecursive;
    const bool moved = place.FTPHost != before.FTPHost ||
                       place.RemoteDirectory != before.RemoteDirectory ||
                       place.ScanRecursive != before.ScanRecursive;
    // A change of user name alone keeps the snapshot and counters, since the same place is still
    // watched.
    if (!moved) {
        engine.SaveConnection(index);
        return TPlaceChange::Login;
    }
    // The old place's snapshot is deleted before the counters are reset.
    DeleteSignatureFile(engine.Folders(), engine.Table().GetConnectionID(index));
    engine.ResetConnectionCounters(index);  // saves the connection
    return TPlaceChange::Place;
}

}  // namespace orlith
