/*
 * Turns a stored connection into one tab-separated import line, and a filter into list-file text.
 * ExportConnectionLine walks the field table in order and asks FieldText for each field's text. It
 * joins the texts with tabs and refuses the whole line when any text holds a tab, CR or LF.
 */
#include "exchange/ExportConnectionLine.h"

#include <span>

#include "core/ConnectionFields.h"
#include "core/ListingMethod.h"
#include "core/ProtocolFields.h"
#include "exchange/ConnectionLineFields.h"

namespace orlith {
namespace {

std::string Flag(bool on) {
    return on ? "1" : "0";
}

std::string FieldText(const TConnectionLineField& field, const TDb& db,
                      const TExportListFiles& lists, bool withPassword) {
    switch (field.Kind) {
        case TLineFieldKind::Text:
        case TLineFieldKind::Host:
            return LineFieldOf<std::string>(db, field);
        case TLineFieldKind::Password:
            return withPassword ? LineFieldOf<std::string>(db, field) : std::string();
        case TLineFieldKind::Flag:
            return Flag(LineFieldOf<bool>(db, field));
        case TLineFieldKind::FilterMode:
            // Only the value 1 gives "1"; every other mode, 0 included, gives "0".
            return Flag(LineFieldOf<std::uint8_t>(db, field) == 1);
        case TLineFieldKind::FileTypes:
            return lists.FileTypes;
        case TLineFieldKind::Directories:
            return lists.Directories;
        case TLineFieldKind::ListingMethod:
            return std::string(ListingMethodWord(LineFieldOf<TListingMethod>(db, field)));
        case TLineFieldKind::TlsMode:
            return TlsModeName(LineFieldOf<std::uint8_t>(db, field));
        case TLineFieldKind::Protocol:
            return ProtocolName(LineFieldOf<std::uint8_t>(db, field));
    }
    // Reached only by a kind the switch does not list; such a field exports as empty text.
    return {};
}

}  // namespace

std::optional<std::string> ExportConnectionLine(const TDb& db, const TExportListFiles& lists,
                                                bool withPassword) {
    std::string line;
    // A plain FTP connection, one with no SSH fingerprint, exports only the table's first
    // kFtpConnectionLineFieldCount fields; any other connection exports all of them.
    const bool ftp = db.Protocol == prFtp && db.SSHFingerprint.empty();
    const auto fields =
        std::span(kConnectionLineFields)
            .first(ftp ? kFtpConnectionLineFieldCount : std::size(kConnectionLineFields));
    for (const TConnectionLineField& field : fields) {
        const std::string text = FieldText(field, db, lists, withPassword);
        if (text.find_first_of("\t\r\n") != std::string::npos) return std::nullopt;
        // The tab goes before every field but the table's first, so the line neither starts nor
        // ends with one.
        if (&field != &kConnectionLineFields[0]) line += '\t';
        line += text;
    }
    return line;
}

std::string ExportListFileText(std::string_view filter) {
    std::string text;
    // CRs are dropped and a missing final LF is added: "a\r\nb" becomes "a\nb\n", and a filter
    // made only of CRs becomes empty.
    for (const char c : filter)
        if (c != '\r') text += c;
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace orlith
