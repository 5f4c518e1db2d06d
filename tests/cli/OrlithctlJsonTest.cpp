/*
 * Checks that the `--json` form of `check`, `list`, `show` and `events` writes one JSON document
 * whose objects carry exactly the named fields with the expected JSON types. `Parsed` turns
 * captured standard output into a document and fails the test on any parse error. `ExpectSchema`
 * compares an object against a name-to-type map. `kOutcome` holds the fields shared by a check's
 * outcome and each `list` row, and `With` extends it per command. The last test hands each
 * document to Python's `json.tool` as a second, independent parser.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "ftp/TestFtpServers.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

// On a parse error, the failure message shows the whole text and a null document is returned, so
// the caller's `object()` or `array()` comes back empty and its schema checks fail as well.
QJsonDocument Parsed(const std::string& text) {
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document;
}

// Each field's JSON type by name: 's' text, 'n' number, 'b' true or false, 't' a time in
// ISO 8601 with its offset, 'o' an object.
void ExpectSchema(const QJsonObject& object, const std::map<QString, char>& schema) {
    QStringList expected;
    for (const auto& [name, type] : schema) expected.append(name);
    // Both key lists come out in sorted order, so this equality demands exactly the schema's
    // fields, with none extra and none missing.
    EXPECT_EQ(object.keys(), expected);
    // Built once per process: a date, a `T`, a time, an optional fraction, then `Z` or a ±hh:mm
    // offset.
    static const QRegularExpression iso(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)$)");
    for (const auto& [name, type] : schema) {
        SCOPED_TRACE(name.toStdString());
        const QJsonValue value = object.value(name);
        switch (type) {
            case 's':
                EXPECT_TRUE(value.isString());
                break;
            case 'n':
                EXPECT_TRUE(value.isDouble());
                break;
            case 'b':
                EXPECT_TRUE(value.isBool());
                break;
            case 'o':
                EXPECT_TRUE(value.isObject());
                break;
            // `'t'` and any unlisted letter land here; a null or non-string value converts to an
            // empty string, which never matches.
            default:
                EXPECT_TRUE(iso.match(value.toString()).hasMatch())
                    << value.toString().toStdString();
        }
    }
}

const std::map<QString, char> kOutcome = {
    {"name", 's'}, {"ok", 'b'}, {"errorCode", 'n'}, {"statusText", 's'}, {"lastCheck", 't'}};

// `insert` keeps a key already present, so `more` only adds fields; the base map is taken by value
// and returned merged.
std::map<QString, char> With(std::map<QString, char> schema, const std::map<QString, char>& more) {
    schema.insert(more.begin(), more.end());
    return schema;
}

TEST(OrlithctlJsonTest, EachCommandWritesOneDocumentOfNamedFields) {
    TTempHome home;
    // The second name holds a UTF-8 é and a blank, to show both survive the JSON text unchanged.
    for (const char* name : {"site", "caf\xc3\xa9 2"})
        ASSERT_EQ(Ctl({"add", name, "127.0.0.1:1", "--anonymous"}).Exit, kExitOk);
    // Nothing listens on port 1, so the check is refused; it also gives `site` a last-check time
    // for the `list` schema below.
    ASSERT_EQ(Ctl({"check", "site"}).Exit, kExitRefused);

    const TRun check = Ctl({"check", "site", "--json"});
    EXPECT_EQ(check.Exit, kExitRefused);
    const QJsonObject outcome = Parsed(check.Out).object();
    ExpectSchema(outcome, With(kOutcome, {{"added", 'n'}, {"modified", 'n'}, {"deleted", 'n'}}));
    EXPECT_EQ(outcome.value("statusText").toString(), "No response from the FTP server.");
    EXPECT_FALSE(outcome.value("ok").toBool());

    const TRun list = Ctl({"list", "--json"});
    EXPECT_EQ(list.Exit, kExitOk);
    const QJsonArray connections = Parsed(list.Out).array();
    ASSERT_EQ(connections.size(), 2);
    // Only the first row gets the full schema: the never-checked second row has a null
    // `lastCheck`, which the time check would reject.
    ExpectSchema(connections[0].toObject(), With(kOutcome, {{"id", 's'},
                                                            {"host", 's'},
                                                            {"remoteDirectory", 's'},
                                                            {"monitored", 'b'},
                                                            {"added", 'n'},
                                                            {"modified", 'n'},
                                                            {"deleted", 'n'},
                                                            {"lastReset", 't'},
                                                            {"listingMethod", 's'},
                                                            {"tls", 's'},
                                                            {"tlsFingerprint", 's'},
                                                            {"protocol", 's'},
                                                            {"sshFingerprint", 's'}}));
    EXPECT_EQ(connections[1].toObject().value("name").toString(),
              QString::fromUtf8("caf\xc3\xa9 2"));
    // A connection never checked has no time of its last check.
    EXPECT_TRUE(connections[1].toObject().value("lastCheck").isNull());

    const TRun show = Ctl({"show", "site", "--json"});
    EXPECT_EQ(show.Exit, kExitOk);
    const QJsonObject shown = Parsed(show.Out).object();
    ExpectSchema(shown, {{"name", 's'}, {"settings", 'o'}});
    const QJsonObject settings = shown.value("settings").toObject();
    // One JSON setting for each row of the plain `show` output.
    EXPECT_EQ(settings.size(), static_cast<qsizetype>(Split(Ctl({"show", "site"}).Out).size()));
    EXPECT_EQ(settings.value("ListingMethod").toString(), "auto");
}

// A day's events: one object per event, in the order they happened, sizes as numbers and
// both times with their offset; a day without events is an empty array.
TEST(OrlithctlJsonTest, EventsAreAnArrayOfNamedFields) {
    TTempHome home;
    TTempDir tree;
    WriteFile(tree.Path() / "gone", "x");
    std::string error;
    const auto server = TTestFtpServer::Start(TServerKind::Pyftpdlib, tree.Path(), error);
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(Ctl({"add", "site", server->HostPort(), "--anonymous", "--dir", "/"}).Exit, kExitOk);
    // The first check only stores the baseline, so the day's events are an empty array written as
    // exactly `[`, newline, `]`, newline.
    ASSERT_EQ(CtlProcess(home, {"check", "site"}).Exit, kExitOk);
    EXPECT_EQ(Ctl({"events", "site", "--json"}).Out, "[\n]\n");
    // One file of 5 bytes added and one removed give exactly two events.
    WriteFile(tree.Path() / "new one", "12345");
    fs::remove(tree.Path() / "gone");
    ASSERT_EQ(CtlProcess(home, {"check", "site"}).Exit, kExitOk);

    const TRun events = Ctl({"events", "site", "--json"});
    ASSERT_EQ(events.Exit, kExitOk) << events.Err;
    const QJsonArray array = Parsed(events.Out).array();
    ASSERT_EQ(array.size(), 2);
    // Events are looked up by filename because this test does not assert their order.
    std::map<QString, QJsonObject> byName;
    for (const auto& event : array) {
        ExpectSchema(event.toObject(), {{"time", 't'},
                                        {"status", 's'},
                                        {"item", 's'},
                                        {"filename", 's'},
                                        {"size", 'n'},
                                        {"fileDate", 't'}});
        byName[event.toObject().value("filename").toString()] = event.toObject();
    }
    EXPECT_EQ(byName["/new one"].value("status").toString(), "Added");
    EXPECT_EQ(byName["/new one"].value("size").toInt(), 5);
    EXPECT_EQ(byName["/gone"].value("status").toString(), "Deleted");
    EXPECT_EQ(byName["/gone"].value("item").toString(), "File");
    // Asking for JSON and HTML at once is a usage error.
    EXPECT_EQ(Ctl({"events", "site", "--json", "--format", "html"}).Exit, kExitUsage);
}

// The documents are read by the tools scripts use, not only by Qt.
TEST(OrlithctlJsonTest, PythonsJsonToolReadsTheDocuments) {
    TTempHome home;
    // The connection is never checked, so `events` has nothing to report, yet its output must
    // still parse.
    ASSERT_EQ(Ctl({"add", "site", "127.0.0.1:1", "--anonymous"}).Exit, kExitOk);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", "--json"},
                                                 {"show", "site", "--json"},
                                                 {"events", "site", "--json"}}) {
        const auto file = home.Root() / "document.json";
        WriteFile(file, Ctl(args).Out);
        // The single quotes keep the path one shell word; `system` returns 0 only when `json.tool`
        // parsed the file and exited 0.
        const std::string command = "python3 -m json.tool '" + file.string() + "' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << args.front();
    }
}

}  // namespace
}  // namespace orlith
