/*
 * Runs orlithctl. TCommands::Run answers help and version itself, then looks up the first word
 * among its commands and hands the remaining arguments to the matching method. Each command parses
 * its own options, opens the engine session through OpenSession or SelectByName, and then prints
 * or changes data. Commands that change data take the instance lock first, and both the lock and
 * the session stay held in the object until Run returns. Failures travel as exceptions:
 * TUsageError becomes kExitUsage with a hint, TRefused becomes kExitRefused, and otherwise Run
 * returns Status, which check, watch, events and import set.
 */
#include "cli/CliCommands.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "cli/CliArguments.h"
#include "cli/CliExchange.h"
#include "cli/CliFrontEnd.h"
#include "cli/CliJson.h"
#include "cli/CliMonitor.h"
#include "cli/CliSettings.h"
#include "cli/CliShow.h"
#include "cli/CliUsage.h"
#include "cli/PasswordInput.h"
#include "cli/VisibleText.h"
#include "core/ConnectionFields.h"
#include "core/ProgramVersion.h"
#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "platform/InstanceLock.h"
#include "platform/LockHolder.h"
#include "platform/SystemError.h"

namespace orlith {
namespace {

// --help or -h among the options, before any "--".
bool AsksForHelp(const std::vector<std::string>& args) {
    // The scan stops at "--", so a "--help" meant as a positional word after it is not taken for a
    // request.
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

class TCommands {
public:
    TCommands(std::istream& in, std::ostream& out, std::ostream& err)
        : In(in), Out(out), Err(err) {}

    int Run(const std::vector<std::string>& args) {
        // Only "help CMD" with exactly one name prints that command's usage; "help a b" falls
        // through to the full usage below.
        if (args.size() == 2 && args[0] == "help") {
            if (const auto usage = CommandUsage(args[1])) {
                Out << *usage;
                return kExitOk;
            }
            Err << MessageLine("unknown command " + args[1]) << "\nTry 'orlithctl --help'\n";
            return kExitUsage;
        }
        // "help", "--help" or "-h" as the first word prints the full usage, whatever follows it.
        if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
            Out << FullUsage();
            return kExitOk;
        }
        if (!args.empty() && args[0] == "--version") {
            Out << ProgramVersionLine("orlithctl");
            return kExitOk;
        }
        // Command is stored before dispatch, so the usage hint in the catch and the lock's holder
        // name can both use it.
        Command = args.empty() ? "" : args[0];
        // Everything after the command word; empty when there are no arguments at all.
        const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
        const std::optional<std::string> usage = CommandUsage(Command);
        // Help is answered only for a known command; an unknown one followed by --help reaches the
        // catch below as unknown.
        if (usage && AsksForHelp(rest)) {
            Out << *usage;
            return kExitOk;
        }
        // Each entry forwards the remaining arguments to a member; enable and disable share one
        // method with a different flag.
        const std::map<std::string, std::function<void(const std::vector<std::string>&)>> commands =
            {
                {"list", [this](const auto& a) { List(a); }},
                {"add", [this](const auto& a) { Add(a); }},
                {"rename", [this](const auto& a) { Rename(a); }},
                {"passwd", [this](const auto& a) { ChangePassword(a); }},
                {"enable", [this](const auto& a) { SetMonitored(a, true); }},
                {"disable", [this](const auto& a) { SetMonitored(a, false); }},
                {"reset", [this](const auto& a) { Reset(a); }},
                {"remove", [this](const auto& a) { Remove(a); }},
                {"check", [this](const auto& a) { Check(a); }},
                {"watch", [this](const auto& a) { Watch(a); }},
                {"events", [this](const auto& a) { Events(a); }},
                {"import", [this](const auto& a) { Import(a); }},
                {"export-connections", [this](const auto& a) { ExportConnections(a); }},
                {"set", [this](const auto& a) { Set(a); }},
                {"show", [this](const auto& a) { Show(a); }},
                {"prefs", [this](const auto& a) { Prefs(a); }},
            };
        const auto found = commands.find(Command);
        try {
            // Checked inside the try, so an empty command line gets the same message and hint as
            // any other usage error; usage is empty then, so the hint is the general one.
            if (args.empty()) throw TUsageError{"a command is missing"};
            if (found == commands.end()) throw TUsageError{"unknown command " + Command};
            found->second(rest);
            // Status stays kExitOk unless the command sets it.
            return Status;
        } catch (const TUsageError& error) {
            // The hint names the command only when it is a known one.
            Err << MessageLine(error.Text) << "\nTry 'orlithctl" << (usage ? " " + Command : "")
                << " --help'\n";
            return kExitUsage;
        } catch (const TRefused& refused) {
            // A refusal without text prints nothing, and only the exit status reports it.
            if (!refused.Text.empty()) Err << MessageLine(refused.Text) << '\n';
            return kExitRefused;
        }
    }

private:
    void List(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {"--json", "--names"}, {});
        ExpectWords(a, 0);
        if (a.Has("--json") && a.Has("--names"))
            throw TUsageError{"--json and --names exclude each other"};
        // Listing only reads, so it runs without the lock.
        TOrlith& engine = OpenSession(false);
        if (a.Has("--json")) {
            PrintConnectionsJson(engine, Out);
            return;
        }
        // One a line, for shell completion.
        if (a.Has("--names")) {
            for (const TDb& db : engine.Table().Dbs) Out << VisibleText(db.ConnectionName) << '\n';
            return;
        }
        // One tab-separated row per connection: ID, name, host, folder, monitored as 1 or 0, error
        // code as a number, error text, added, modified and deleted counts, listing method, TLS
        // mode and TLS fingerprint.
        for (std::int32_t i = 0; i < engine.Table().ConnectionCount(); ++i) {
            const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(i)];
            Out << engine.Table().GetConnectionID(i) << '\t' << VisibleText(db.ConnectionName)
                << '\t' << VisibleText(ListedHost(db.FTPHost, db.Protocol)) << '\t'
                << VisibleText(db.RemoteDirectory) << '\t' << (db.MonitoredConnection ? 1 : 0)
                << '\t' << int(db.ErrorCode) << '\t' << VisibleText(db.ErrorText) << '\t'
                << db.AddedFilesCount << '\t' << db.ModifiedFilesCount << '\t'
                << db.DeletedFilesCount << '\t' << ListingMethodWord(db.ListingMethod) << '\t'
                << TlsModeName(db.TLSMode) << '\t' << VisibleText(db.TLSFingerprint) << '\n';
        }
    }

    void Add(const std::vector<std::string>& args) {
        const auto a = ParseArguments(
            args, {"--anonymous", "--recursive", "--initial-add", "--password-stdin"},
            {"--user", "--dir", "--listing", "--tls", "--tls-fingerprint", "--protocol", "--key",
             "--ssh-fingerprint"});
        ExpectWords(a, 2);
        // This check runs before any password is read or any lock is taken.
        if (a.Has("--anonymous") && (a.Has("--user") || a.Has("--password-stdin")))
            throw TUsageError{"--anonymous goes with neither --user nor --password-stdin"};
        TNewConnectionFields fields;
        fields.ConnectionName = a.Words[0];
        fields.FTPHost = a.Words[1];
        fields.Anonymous = a.Has("--anonymous");
        // With --anonymous the user is "anonymous"; without --user the user is empty.
        fields.FTPUsername =
            fields.Anonymous ? "anonymous" : (a.Has("--user") ? a.Options.at("--user") : "");
        fields.RemoteDirectory = a.Has("--dir") ? a.Options.at("--dir") : "";
        fields.ScanRecursive = a.Has("--recursive");
        if (a.Has("--listing")) {
            // The listing method and TLS mode are parsed before the protocol; ReadProtocolOptions
            // then refuses TLS options for sftp.
            const auto method = ParseListingMethod(a.Options.at("--listing"));
            if (!method) throw TUsageError{"--listing takes auto, recursive or walk"};
            fields.ListingMethod = *method;
        }
        fields.InitialAdd = a.Has("--initial-add");
        if (a.Has("--tls")) {
            const auto mode = ParseTlsMode(a.Options.at("--tls"));
            if (!mode) throw TUsageError{"--tls takes off, explicit or implicit"};
            fields.TLSMode = *mode;
        }
        fields.TLSFingerprint = a.ValueOr("--tls-fingerprint", "");
        ReadProtocolOptions(a, fields);
        // The password is read after every usage check, so a faulty command line fails before
        // anything is typed.
        if (a.Has("--password-stdin")) fields.FTPPassword = ReadPassword(In, Err);

        // The lock is taken only after all arguments have passed.
        TOrlith& engine = OpenSession(true);
        // The engine's own check decides; its refusal carries no text here.
        if (!engine.AcceptNewConnectionFields(fields)) throw TRefused{};
        const std::int32_t index = engine.NewConnection(fields);
        // Prints the new connection's ID, looked up from the index that NewConnection returns.
        Out << engine.Table().GetConnectionID(index) << '\n';
    }

    // The SSH options belong to SFTP alone, TLS to FTP alone: a mixed line is a mistake.
    static void ReadProtocolOptions(const TArguments& a, TNewConnectionFields& fields) {
        if (a.Has("--protocol")) {
            const auto protocol = ParseProtocol(a.Options.at("--protocol"));
            if (!protocol) throw TUsageError{"--protocol takes ftp or sftp"};
            fields.Protocol = *protocol;
        }
        // Without --protocol, the protocol is whatever TNewConnectionFields starts with, and the
        // checks below follow it.
        const bool sftp = fields.Protocol == prSftp;
        if (!sftp && (a.Has("--key") || a.Has("--ssh-fingerprint")))
            throw TUsageError{"--key and --ssh-fingerprint go with --protocol sftp"};
        // --anonymous counts as an FTP-only option as well.
        if (sftp && (a.Has("--tls") || a.Has("--tls-fingerprint") || a.Has("--anonymous")))
            throw TUsageError{"--protocol sftp goes with neither --tls nor --anonymous"};
        fields.SSHKeyFile = a.ValueOr("--key", "");
        fields.SSHFingerprint = a.ValueOr("--ssh-fingerprint", "");
    }

    void Rename(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {}, {});
        ExpectWords(a, 2);
        // Renaming changes data, so SelectByName's default takes the lock.
        TOrlith& engine = SelectByName(a.Words[0]);
        if (!engine.RenameConnection(a.Words[1])) throw TRefused{};
    }

    void ChangePassword(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {"--password-stdin"}, {});
        ExpectWords(a, 1);
        // The password is read from In the same way whether or not --password-stdin was given.
        const std::string password = ReadPassword(In, Err);
        SelectByName(a.Words[0]).ChangePassword(password);
    }

    void SetMonitored(const std::vector<std::string>& args, bool monitored) {
        const auto a = ParseArguments(args, {}, {});
        ExpectWords(a, 1);
        TOrlith& engine = SelectByName(a.Words[0]);
        // SelectByName has just made the named connection the selected one, so SelectedConnection
        // is its index. Enabling cannot be refused here; disabling can.
        if (monitored) {
            engine.EnableMonitoring(engine.Table().SelectedConnection);
        } else if (!engine.DisableMonitoring(engine.Table().SelectedConnection)) {
            throw TRefused{};
        }
    }

    void Reset(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {}, {});
        ExpectWords(a, 1);
        SelectByName(a.Words[0]).ResetSelectedConnection();
    }

    void Remove(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {}, {});
        ExpectWords(a, 1);
        if (!SelectByName(a.Words[0]).DeleteSelectedConnection()) throw TRefused{};
    }

    void Check(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {"--quiet", "--verbose", "--json"}, {});
        ExpectWords(a, 1);
        const TCheckOutput output{Verbosity(a), a.Has("--json")};
        // Must be set before SelectByName, because OpenSession reads it once when the session
        // opens.
        ShowStatusTexts = output.Verbosity == TVerbosity::Verbose;
        TOrlith& engine = SelectByName(a.Words[0]);
        // When the data folders cannot be forced, the command is refused before any check runs.
        if (!engine.ForceDataFolders()) throw TRefused{};
        // The check's own result becomes the exit status.
        Status = RunCheckNow(engine, engine.Table().SelectedConnection, output, Out, Err);
    }

    void Watch(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {"--quiet", "--verbose"}, {"--interval"});
        ExpectWords(a, 0);
        std::optional<std::int32_t> interval;
        if (a.Has("--interval")) {
            // "0", "-3" and "abc" are all refused; the value is in whole minutes.
            interval = ParseInt32(a.Options.at("--interval"));
            if (!interval || *interval < 1)
                throw TUsageError{"--interval takes a whole number of minutes, 1 or more"};
        }
        const TVerbosity verbosity = Verbosity(a);
        ShowStatusTexts = verbosity == TVerbosity::Verbose;
        TOrlith& engine = OpenSession(true);
        if (!engine.ForceDataFolders()) throw TRefused{};
        // Without --interval, the stored ScanInterval is used.
        Status = RunWatch(engine, interval.value_or(engine.Preferences().ScanInterval), verbosity,
                          Out, Err);
    }

    void Events(const std::vector<std::string>& args) {
        const auto a =
            ParseArguments(args, {"--json"}, {"--date", "--format", "--columns", "--output"});
        ExpectWords(a, 1);
        // Reads a private copy of the day, so a running monitor may go on meanwhile.
        TOrlith& engine = SelectByName(a.Words[0], false);
        Status = PrintDayEvents(engine, engine.Table().SelectedConnection, a, Out, Err);
    }

    void Import(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {}, {});
        ExpectWords(a, 1);
        // Importing adds connections, so it runs under the lock.
        Status = ImportConnectionFile(OpenSession(true), a.Words[0], Out, Err);
    }

    void ExportConnections(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {"--include-passwords"}, {});
        // Zero or one word is accepted; with none the target is "-", which is handed to the
        // export.
        if (a.Words.size() > 1) throw TUsageError{"wrong number of arguments"};
        const std::string file = a.Words.empty() ? "-" : a.Words[0];
        // Passwords in clear go only into a file that is the user's alone.
        if (a.Has("--include-passwords") && file == "-")
            throw TUsageError{"--include-passwords writes to a FILE only"};
        // Exporting only reads, so no lock is taken.
        ExportConnectionFile(OpenSession(false), file, a.Has("--include-passwords"), Out);
    }

    void Set(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {}, {"--from"});
        // The first word names the connection. Lines from --from come first and the command-line
        // assignments after them, in that order.
        if (a.Words.empty()) throw TUsageError{"wrong number of arguments"};
        std::vector<std::string> assignments;
        if (a.Has("--from")) assignments = ReadSettingLines(a.Options.at("--from"), In);
        assignments.insert(assignments.end(), a.Words.begin() + 1, a.Words.end());
        TOrlith& engine = SelectByName(a.Words[0]);
        ApplyConnectionFields(engine, assignments, Err);
    }

    void Show(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {"--json"}, {});
        ExpectWords(a, 1);
        // Showing only reads, so no lock is taken.
        const TOrlith& engine = SelectByName(a.Words[0], false);
        if (a.Has("--json")) {
            PrintSettingsJson(engine, Out);
        } else {
            PrintConnectionSettings(engine, Out);
        }
    }

    void Prefs(const std::vector<std::string>& args) {
        const auto a = ParseArguments(args, {}, {});
        // Without words the options are printed; any words are applied under the lock.
        if (a.Words.empty()) {
            PrintProgramOptions(OpenSession(false), Out);
            return;
        }
        TOrlith& engine = OpenSession(true);
        ApplyProgramOptionFields(engine, a.Words);
    }

    TVerbosity Verbosity(const TArguments& a) {
        // When neither flag is given, the verbosity is Normal.
        if (a.Has("--quiet") && a.Has("--verbose"))
            throw TUsageError{"--quiet and --verbose exclude each other"};
        if (a.Has("--quiet")) return TVerbosity::Quiet;
        return a.Has("--verbose") ? TVerbosity::Verbose : TVerbosity::Normal;
    }

    // Changes are made only while no other instance runs, so nothing writes beside it.
    TOrlith& OpenSession(bool changesData) {
        // Read-only commands skip the lock and can run while another instance holds it.
        if (changesData) {
            int errorNumber = 0;
            // The holder is named "orlithctl" plus the command word, in the same way the window
            // passes "orlith".
            Lock = TInstanceLock::TryAcquire(TInstanceLock::DefaultFile(), "orlithctl " + Command,
                                             errorNumber);
            // EWOULDBLOCK means another process holds the lock. Any other error means the lock
            // file itself failed, which is reported with the system's text.
            if (!Lock && errorNumber != EWOULDBLOCK)
                throw TRefused{"Cannot open the lock file " +
                               TInstanceLock::DefaultFile().string() + ": " +
                               SystemErrorText(errorNumber) + "."};
            // The lock is held by another process: the text comes from what the lock file says
            // about its holder.
            if (!Lock) throw TRefused{HeldDataText(ReadLockHolder(TInstanceLock::DefaultFile()))};
        }
        // The session opens only after the lock is held, so data that is about to change is never
        // read before it.
        Session = TCliSession::Open(Err);
        if (!Session) throw TRefused{};
        // Status texts are written to Err only for --verbose, as set in check and watch.
        if (ShowStatusTexts) Session->View().ShowStatusTextsOn(Err);
        return Session->Engine();
    }

    TOrlith& SelectByName(const std::string& name, bool changesData = true) {
        TOrlith& engine = OpenSession(changesData);
        const auto& dbs = engine.Table().Dbs;
        // Exact, case-sensitive match on the name; if two connections share a name, the first one
        // is used.
        const auto found = std::ranges::find(dbs, name, &TDb::ConnectionName);
        if (found == dbs.end()) throw TRefused{"No connection is named \"" + name + "\"."};
        // The found index becomes the selected connection that the calling command then works on.
        engine.SelectConnectionQuietly(static_cast<std::int32_t>(found - dbs.begin()));
        return engine;
    }

    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    std::string Command;
    int Status = kExitOk;
    bool ShowStatusTexts = false;
    // Held until TCommands is destroyed, which is when RunOrlithctl returns.
    std::optional<TInstanceLock> Lock;
    std::unique_ptr<TCliSession> Session;
};

}  // namespace

int RunOrlithctl(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    // The temporary object lives through Run, so its lock and session are released as RunOrlithctl
    // returns.
    return TCommands(in, out, err).Run(args);
}

}  // namespace orlith
