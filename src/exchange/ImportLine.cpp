/*
 * Turns one tab-separated line of a connection configuration file into a TDb candidate, and loads
 * the list files its fields name. ParseImportLine walks the fields in order and stores each
 * through the kConnectionLineFields entry for its position, using StoreField's conversion for that
 * entry's kind. The Import* helpers hold the conversions for flags, hosts, TLS modes and
 * protocols. ImportListingMethodError reports what parsing silently defaults. LoadImportListField
 * then replaces a list-file name with the file's content after checking the file lies inside the
 * import file's folder.
 */
#include "exchange/ImportLine.h"

#include <cstddef>
#include <iterator>

#include "core/ConnectionFields.h"
#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "exchange/ConnectionLineFields.h"
#include "exchange/ImportFile.h"

namespace orlith {
namespace {

constexpr std::string_view kFtpPrefix = "ftp://";

// Compares the first six characters, folding only ASCII capitals. The caller must pass at least
// six characters, as ImportHost does.
bool StartsWithFtpPrefix(std::string_view text) {
    for (std::size_t i = 0; i < kFtpPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kFtpPrefix[i]) return false;
    }
    return true;
}

// One table entry per storable field lets ParseImportLine index it by field position.
static_assert(std::size(kConnectionLineFields) == kImportMaxFieldCount);

// Each kind writes through LineFieldOf with its field's type. The text kinds, list-file names
// included, are kept untrimmed.
void StoreField(const TConnectionLineField& target, std::string_view field, TDb& db) {
    switch (target.Kind) {
        case TLineFieldKind::Text:
        case TLineFieldKind::Password:
        case TLineFieldKind::FileTypes:
        case TLineFieldKind::Directories:
            LineFieldOf<std::string>(db, target) = field;
            break;
        case TLineFieldKind::Host:
            LineFieldOf<std::string>(db, target) = ImportHost(field);
            break;
        case TLineFieldKind::Flag:
            LineFieldOf<bool>(db, target) = ImportFlag(field);
            break;
        case TLineFieldKind::FilterMode:
            // Read like a flag, so " 0" means the same as "0".
            LineFieldOf<std::uint8_t>(db, target) = ImportFlag(field) ? 1 : 0;
            break;
        case TLineFieldKind::ListingMethod:
            // An unknown listing method silently becomes Automatic here.
            LineFieldOf<TListingMethod>(db, target) =
                ParseListingMethod(field).value_or(TListingMethod::Automatic);
            break;
        case TLineFieldKind::TlsMode:
            LineFieldOf<std::uint8_t>(db, target) = ImportTlsMode(field);
            break;
        case TLineFieldKind::Protocol:
            LineFieldOf<std::uint8_t>(db, target) = ImportProtocol(field);
            break;
    }
}

// A normal relative name that starts by going up, or no way there at all.
bool LeavesFolder(const std::filesystem::path& relative) {
    // lexically_relative gives an empty path when the two paths share no root; that case is
    // refused like a leading "..", as in "../x".
    return relative.empty() || *relative.begin() == "..";
}

}  // namespace

bool ImportFlag(std::string_view field) {
    // " 0 " gives false; "", "no" and "00" give true.
    return Trim(field) != "0";
}

std::string ImportHost(std::string_view field) {
    if (field.size() > kFtpPrefix.size() && StartsWithFtpPrefix(field))
        field.remove_prefix(kFtpPrefix.size());
    if (!field.empty() && field.back() == '/') field.remove_suffix(1);
    return std::string(field);
}

std::uint8_t ImportTlsMode(std::string_view field) {
    const std::string trimmed = Trim(field);
    // Trimmed first, so a field of blanks gives tmOff, not the unknown marker.
    if (trimmed.empty()) return tmOff;
    return ParseTlsMode(trimmed).value_or(kUnknownImportTlsMode);
}

std::uint8_t ImportProtocol(std::string_view field) {
    const std::string trimmed = Trim(field);
    // Blanks only likewise give prFtp.
    if (trimmed.empty()) return prFtp;
    return ParseProtocol(trimmed).value_or(kUnknownImportProtocol);
}

// Each pass takes the text up to the next tab, or the rest of the line. "a\tb\t" counts 3 fields
// with an empty last one, and an empty line counts 1.
std::int32_t ParseImportLine(std::string_view line, TDb& candidate) {
    std::int32_t count = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        // Fields past the 28th still raise the count, so IsImportFieldCount can refuse the line.
        if (count < kImportMaxFieldCount)
            StoreField(kConnectionLineFields[count], line.substr(0, tab), candidate);
        ++count;
        if (tab == std::string_view::npos) return count;
        line.remove_prefix(tab + 1);
    }
}

std::string ImportListingMethodError(std::string_view line) {
    // Skips 23 tabs to reach field 24. A line with fewer tabs has no field 24 and so no error.
    for (std::int32_t field = 1; field < kImportListingMethodField; ++field) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return {};
        line.remove_prefix(tab + 1);
    }
    line = line.substr(0, line.find('\t'));
    // Field 24 ends at the next tab or at the end of the line.
    return ParseListingMethod(line) ? std::string() : std::string(kListingMethodRefusal) + '\r';
}

TListFileLoad LoadImportListField(std::string& field, TTextField rule,
                                  const std::filesystem::path& listFolder, std::string& errors) {
    // An empty field names no file: it is left empty with no error.
    if (field.empty()) return TListFileLoad::NoFile;
    // Copied because fail clears field, while the messages still name the file as written.
    const std::string name = field;
    //: Names a list file at the start of a refusal, as a field's label does.
    const std::string named =
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "File \"%1\""), {name});
    const auto fail = [&](TListFileLoad outcome, const std::string& error) {
        field.clear();
        errors += error + '\r';
        return outcome;
    };
    const std::string outside =
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                         "File \"%1\" lies outside the import file's folder."),
                       {name});
    // An import file from elsewhere must not copy the user's other files into a filter.
    const std::filesystem::path relative(name);
    // Absolute names are refused before any disk access.
    if (relative.is_absolute())
        return fail(TListFileLoad::Refused,
                    ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                     "File \"%1\" must be named relative to "
                                                     "the import file's folder."),
                                   {name}));
    // The lexical check needs no disk access: "a/../../b" normalizes to "../b" and is refused.
    if (LeavesFolder(relative.lexically_normal())) return fail(TListFileLoad::Refused, outside);

    // An empty listFolder means the current directory.
    const std::filesystem::path folder = listFolder.empty() ? "." : listFolder;
    std::error_code ec;
    const bool exists = std::filesystem::exists(folder / relative, ec);
    // NotFound only when the lookup itself succeeded. Unlike the other failures, it leaves the
    // name in field.
    if (!exists && !ec) {
        errors +=
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "File \"%1\" not found!"),
                           {name}) +
            '\r';
        return TListFileLoad::NotFound;
    }
    const std::string unreadable = ComposeMessage(
        QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot read file \"%1\""), {name});
    // A name that cannot even be looked up (a folder without access) cannot be read.
    if (!exists) return fail(TListFileLoad::Unreadable, unreadable);
    // canonical follows links. For example, with root /imp and /imp/l linked to /etc/x, the
    // relative path is "../etc/x" and is refused.
    const std::filesystem::path path = std::filesystem::canonical(folder / relative, ec);
    if (ec) return fail(TListFileLoad::Unreadable, unreadable);
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec) return fail(TListFileLoad::Unreadable, unreadable);
    // A link inside the folder may still lead out of it.
    if (LeavesFolder(path.lexically_relative(root))) return fail(TListFileLoad::Refused, outside);
    // LoadListFile fills field directly. On any failure here fail empties it again.
    if (!LoadListFile(path.string(), field)) return fail(TListFileLoad::Unreadable, unreadable);
    // The content is checked against the filter's rule, and its messages name the file as "File
    // "name"".
    if (std::string refusal = RefuseFieldText(rule, field, named); !refusal.empty())
        return fail(TListFileLoad::Refused, refusal);
    return TListFileLoad::Loaded;
}

}  // namespace orlith
