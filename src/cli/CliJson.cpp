/*
 * Builds orlithctl's --json documents with Qt's JSON classes and writes each one as a single
 * indented document on the given stream. The list and check documents share Outcome for the name,
 * OK flag, error code, status text and last check time. Every time field goes through Time, which
 * turns a TDateTime into an ISO text or null. The settings and events documents read the table's
 * SelectedConnection, so the caller must select the connection first. The events document also
 * asks the engine to show the day before it reads that day's records.
 */
#include "cli/CliJson.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "cli/CliSettings.h"
#include "core/ConnectionFields.h"
#include "core/ListingMethod.h"
#include "core/ProtocolFields.h"
#include "exchange/ExportColumns.h"
#include "store/EventRecord.h"

namespace orlith {
namespace {

// The size is passed explicitly, so the view need not be null-terminated and may point into a
// larger buffer.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// IsoDateTime gives an empty text only for time 0, and that becomes JSON null rather than an empty
// string.
QJsonValue Time(TDateTime time) {
    const std::string iso = IsoDateTime(time);
    return iso.empty() ? QJsonValue() : QJsonValue(Text(iso));
}

void Print(const QJsonDocument& document, std::ostream& out) {
    out << document.toJson(QJsonDocument::Indented).toStdString();
}

// "ok" is true only for crOK; errorCode is the code's numeric value, so scripts can tell failure
// kinds apart without parsing statusText.
QJsonObject Outcome(const TDb& db) {
    return {{"name", Text(db.ConnectionName)},
            {"ok", db.ErrorCode == crOK},
            {"errorCode", static_cast<int>(db.ErrorCode)},
            {"statusText", Text(db.ErrorText)},
            {"lastCheck", Time(db.LastCheckTimeStamp)}};
}

}  // namespace

// Time 0 returns before decoding. Otherwise the parts are read as local wall-clock time, and the
// result is turned into a fixed offset equal to the local one, so the ISO text carries that
// offset. For example, 10:00 local at UTC+1 gives ...T10:00:00+01:00.
std::string IsoDateTime(TDateTime time) {
    if (time == 0) return {};
    const TDateParts p = DecodeDateTime(time);
    const QDateTime local(QDate(p.Year, p.Month, p.Day),
                          QTime(p.Hour, p.Minute, p.Second, p.Millisecond), Qt::LocalTime);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate).toStdString();
}

// One object per connection, in table order. The index is std::int32_t to match ConnectionCount
// and is cast to size_t only to index Dbs. The id comes from GetConnectionID on the same index.
void PrintConnectionsJson(const TOrlith& engine, std::ostream& out) {
    QJsonArray connections;
    for (std::int32_t i = 0; i < engine.Table().ConnectionCount(); ++i) {
        const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(i)];
        QJsonObject connection = Outcome(db);
        connection.insert("id", Text(engine.Table().GetConnectionID(i)));
        connection.insert("host", Text(db.FTPHost));
        connection.insert("remoteDirectory", Text(db.RemoteDirectory));
        connection.insert("monitored", db.MonitoredConnection);
        connection.insert("added", db.AddedFilesCount);
        connection.insert("modified", db.ModifiedFilesCount);
        connection.insert("deleted", db.DeletedFilesCount);
        connection.insert("lastReset", Time(db.LastResetTimeStamp));
        connection.insert("listingMethod", Text(ListingMethodWord(db.ListingMethod)));
        connection.insert("tls", Text(TlsModeName(db.TLSMode)));
        connection.insert("tlsFingerprint", Text(db.TLSFingerprint));
        connection.insert("protocol", Text(ProtocolName(db.Protocol)));
        connection.insert("sshFingerprint", Text(db.SSHFingerprint));
        connections.append(connection);
    }
    Print(QJsonDocument(connections), out);
}

// Keys come from ShownSettingTexts; a name given twice keeps its last text. QJsonObject orders its
// keys by name, so the printed order is alphabetical, not the panel's.
void PrintSettingsJson(const TOrlith& engine, std::ostream& out) {
    const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(engine.Table().SelectedConnection)];
    QJsonObject settings;
    for (const auto& [name, text] : ShownSettingTexts(db)) settings.insert(Text(name), Text(text));
    Print(QJsonDocument(QJsonObject{{"name", Text(db.ConnectionName)}, {"settings", settings}}),
          out);
}

// When ShowEventDay fails, count stays 0 and the output is an empty array. A record that cannot be
// read or parsed still yields an object, with every field null, so the array has one entry per
// shown record. "item" is also null when the kind is empty. Size goes through double, which holds
// integers exactly up to 2^53.
void PrintEventsJson(TOrlith& engine, TDateTime day, std::ostream& out) {
    const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(engine.Table().SelectedConnection)];
    const std::string directory = ExportDirectory(db.RemoteDirectory);
    QJsonArray events;
    // The day's files as committed; a commit meanwhile renames new ones into place.
    const std::uint32_t count = engine.ShowEventDay(day) ? engine.ShownDayCount() : 0;
    for (std::uint32_t record = 0; record < count; ++record) {
        std::string text;
        const auto values = engine.ReadDayEvent(record, text)
                                ? ParseEventValues(text, day, engine.Format())
                                : std::nullopt;
        const auto optionalText = [](bool known, std::string_view value) {
            return known ? QJsonValue(Text(value)) : QJsonValue();
        };
        QJsonObject event{
            {"time", values && values->EventTime ? Time(*values->EventTime) : QJsonValue()},
            {"status", optionalText(values.has_value(), values ? values->Status : "")},
            {"item", optionalText(values && !values->Kind.empty(), values ? values->Kind : "")},
            {"filename", optionalText(values.has_value(), values ? directory + values->Path : "")},
            {"size", values && values->Size ? QJsonValue(static_cast<double>(*values->Size))
                                            : QJsonValue()},
            {"fileDate", values && values->ItemDate ? Time(*values->ItemDate) : QJsonValue()}};
        events.append(event);
    }
    Print(QJsonDocument(events), out);
}

// The added, modified and deleted numbers come from this check's counts. They overwrite nothing
// from Outcome, and they are not the connection's running counters that the list document shows.
void PrintOutcomeJson(const TDb& db, const TCheckCounts& counts, std::ostream& out) {
    QJsonObject outcome = Outcome(db);
    outcome.insert("added", counts.Added);
    outcome.insert("modified", counts.Modified);
    outcome.insert("deleted", counts.Deleted);
    Print(QJsonDocument(outcome), out);
}

}  // namespace orlith
