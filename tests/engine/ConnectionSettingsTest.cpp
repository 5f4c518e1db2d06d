/*
 * Checks the per-connection settings. ValidateSoundFile and ValidateFileTypes refuse a field's
 * text, and ApplyConnectionChanges validates, trims and stores a TConnectionSettings into the
 * selected connection. SetConnectionSettingsField sets one setting by its TDb member name. The
 * fixture creates one connection named "site" and a sound file beside it, and F.Restart reloads
 * the engine from its store, so a check after it shows what was saved. TPreparingPump answers the
 * engine's message pumping to show that an apply waits while a check is being prepared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/ConnectionSettings.h"
#include "engine/Orlith.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;

class ConnectionSettingsTest : public ::testing::Test {
protected:
    // The fields must be accepted before NewConnection adds them; the dialog log is cleared
    // afterwards so setup messages do not reach the tests.
    ConnectionSettingsTest() {
        TNewConnectionFields fields;
        fields.ConnectionName = "site";
        fields.FTPHost = "ftp.example.org";
        fields.FTPUsername = "walter";
        EXPECT_TRUE(F.Engine->AcceptNewConnectionFields(fields));
        F.Engine->NewConnection(fields);
        // Writes a four-byte file so the sound path exists.
        std::ofstream(Sound) << "RIFF";
        F.Dialog.Shown.clear();
    }
    // Reads the first connection anew on each call, so after F.Restart it shows the reloaded one.
    const TDb& Db() { return F.Engine->Table().Dbs[0]; }

    test::TEngineFixture F;
    // F is declared first, so it is built before this initializer uses F.Home.
    const std::string Sound = (F.Home.Root() / "ding.wav").string();
};

TEST_F(ConnectionSettingsTest, ValidatorsAcceptAndRefuseWithTheirTexts) {
    const struct {
        // The boolean chooses whether a refusal is also shown. With true the dialog stays empty;
        // with false one "Invalid Data" warning shows the error followed by its advice. The
        // returned error is the same either way.
        std::function<std::string(std::string_view, bool, TMessageDialog&)> Check;
        std::string Text;
        std::string Error;
        std::string Advice;
    } cases[] = {
        {ValidateSoundFile, "", "", ""},
        {ValidateSoundFile, "[Use Default Sound]", "", ""},
        {ValidateSoundFile, Sound, "", ""},
        {ValidateSoundFile, Sound + ".missing", "Sound file is invalid.",
         "\rPlease select a valid file or clear the field."},
        {ValidateSoundFile, F.Home.Root().string(), "Sound file is invalid.",
         "\rPlease select a valid file or clear the field."},
        {ValidateFileTypes, ".txt", "", ""},
        {ValidateFileTypes, "", "Missed file types.",
         "\rPlease select correct File Type Filter Mode or enter file types."},
    };
    for (const auto& c : cases) {
        F.Dialog.Shown.clear();
        EXPECT_EQ(c.Check(c.Text, true, F.Dialog), c.Error) << c.Text;
        EXPECT_TRUE(F.Dialog.Shown.empty());
        EXPECT_EQ(c.Check(c.Text, false, F.Dialog), c.Error) << c.Text;
        // An accepted text shows no dialog under either setting of the boolean.
        if (c.Error.empty()) {
            EXPECT_TRUE(F.Dialog.Shown.empty()) << c.Text;
            continue;
        }
        ASSERT_EQ(F.Dialog.Shown.size(), 1u) << c.Text;
        EXPECT_EQ(F.Dialog.Shown[0].Caption, "Invalid Data");
        EXPECT_EQ(F.Dialog.Shown[0].Text, c.Error + c.Advice);
        EXPECT_EQ(F.Dialog.Shown[0].Kind, mkWarning);
    }
}

TEST_F(ConnectionSettingsTest, ApplyTrimsStoresAndSavesEveryField) {
    TConnectionSettings settings = ConnectionSettingsOf(Db());
    settings.AlertOnDeleted = false;
    settings.AlertOnErrorFixing = false;
    settings.NotifyPopupChecked = false;
    // The text fields are given surrounding blanks and line breaks to show what Apply trims.
    settings.NotifySound = " \t" + Sound + " \n";
    settings.NotifyLaunchAppChecked = true;
    settings.NotifyLaunchApp = "/usr/bin/notify me";
    settings.FileFilterMode = 1;
    settings.FileFilter = "  .txt\n.zip\r\n\r\n";
    settings.DirectoryFilter = "\r\n /pub/old\r/tmp  ";
    settings.FilterLinkItems = false;
    settings.ListingMethod = TListingMethod::Recursive;
    ASSERT_EQ(ApplyConnectionChanges(*F.Engine, settings), TApplyOutcome::Applied);
    // Apply writes the trimmed texts back into the settings it was given.
    EXPECT_EQ(settings.NotifySound, Sound);  // written back, as the panel shows it
    // Blank lines are dropped and the remaining lines are joined with CR LF.
    EXPECT_EQ(settings.FileFilter, ".txt\r\n.zip");
    // A lone CR also ends a line, and blanks at either end of a line are trimmed.
    EXPECT_EQ(settings.DirectoryFilter, "/pub/old\r\n/tmp");
    EXPECT_TRUE(F.Dialog.Shown.empty());

    F.Restart();
    // After the reload every setting equals the applied one, so each one was saved.
    EXPECT_EQ(ConnectionSettingsOf(Db()), settings);
    EXPECT_EQ(Db().ConnectionName, "site");
    EXPECT_EQ(Db().FTPHost, "ftp.example.org");
}

// The settings page has a control for every setting: its Apply stores the protocol and the
// SSH settings it is given, and turns an SFTP connection back into an FTP one only when told.
TEST_F(ConnectionSettingsTest, ThePagesApplyStoresTheProtocolAndTheSshSettings) {
    TConnectionSettings sftp = ConnectionSettingsOf(Db());
    sftp.Protocol = prSftp;
    sftp.SSHKeyFile = "/keys/id";
    sftp.SSHFingerprint = "sha256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
    ASSERT_EQ(ApplyConnectionChanges(*F.Engine, sftp), TApplyOutcome::Applied);
    EXPECT_EQ(Db().Protocol, prSftp);
    EXPECT_EQ(Db().SSHKeyFile, sftp.SSHKeyFile);
    // The lower-case hash name is stored in its canonical form.
    EXPECT_EQ(Db().SSHFingerprint, "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s");
    TConnectionSettings edited = ConnectionSettingsOf(Db());
    edited.AlertOnAdded = !edited.AlertOnAdded;
    // A change elsewhere keeps SFTP; the protocol turns back only when the settings carry prFtp.
    ASSERT_EQ(ApplyConnectionChanges(*F.Engine, edited), TApplyOutcome::Applied);
    EXPECT_EQ(Db().Protocol, prSftp);
    edited.Protocol = prFtp;
    ASSERT_EQ(ApplyConnectionChanges(*F.Engine, edited), TApplyOutcome::Applied);
    EXPECT_EQ(Db().Protocol, prFtp);
    EXPECT_EQ(Db().SSHKeyFile, sftp.SSHKeyFile);  // kept for a return to SFTP
}

TEST_F(ConnectionSettingsTest, EmptySoundFieldStoresThePlaceholderThatMeansTheDefault) {
    TConnectionSettings settings = ConnectionSettingsOf(Db());
    EXPECT_EQ(settings.NotifySound, "");
    settings.NotifySound = "   ";
    ASSERT_EQ(ApplyConnectionChanges(*F.Engine, settings), TApplyOutcome::Applied);
    F.Restart();
    // The blank text is stored as the placeholder, which ValidateSoundFile also accepts.
    EXPECT_EQ(Db().NotifySound, "[Use Default Sound]");
}

// Each case shows one message and leaves the connection as it was. The first two cases also change
// AlertOnAdded, so any storing would show in the comparison with before.
TEST_F(ConnectionSettingsTest, RefusedApplyStoresNothing) {
    const TDb before = Db();
    const struct {
        const char* Label;
        std::function<void(TConnectionSettings&)> Edit;
        TApplyOutcome Outcome;
        const char* Message;
    } cases[] = {
        {"missing sound, sound on",
         [this](auto& s) {
             s.NotifySoundChecked = true;
             s.NotifySound = Sound + ".missing";
             s.AlertOnAdded = false;
         },
         TApplyOutcome::SoundFileRefused,
         "Sound file is invalid.\rPlease select a valid file or clear the field."},
        {"only listed types, none listed",
         [](auto& s) {
             s.FileFilterMode = 1;
             s.FileFilter = " \r\n\t\r\n";
             s.AlertOnAdded = false;
         },
         TApplyOutcome::FileTypesRefused,
         "Missed file types.\rPlease select correct File Type Filter Mode or enter file types."},
        {"host key that is no fingerprint", [](auto& s) { s.SSHFingerprint = "SHA256:abc"; },
         TApplyOutcome::HostKeyRefused,
         "Trusted host key is not a SHA-256 fingerprint.\rPlease enter it as ssh-keygen -l "
         "prints it (SHA256:...), or clear the field."},
    };
    for (const auto& c : cases) {
        TConnectionSettings settings = ConnectionSettingsOf(Db());
        // Edits start from the connection's current settings, so each case changes only what its
        // lambda sets.
        c.Edit(settings);
        F.Dialog.Shown.clear();
        EXPECT_EQ(ApplyConnectionChanges(*F.Engine, settings), c.Outcome) << c.Label;
        ASSERT_EQ(F.Dialog.Shown.size(), 1u) << c.Label;
        EXPECT_EQ(F.Dialog.Shown[0].Text, c.Message);
        EXPECT_EQ(Db(), before) << c.Label;
    }
    // The reload shows that nothing refused reached the store either.
    F.Restart();
    EXPECT_EQ(Db(), before);

    TConnectionSettings settings = ConnectionSettingsOf(Db());
    settings.NotifySoundChecked = false;  // a missing file is fine while the sound is off
    settings.NotifySound = Sound + ".missing";
    EXPECT_EQ(ApplyConnectionChanges(*F.Engine, settings), TApplyOutcome::Applied);
    // With no connection selected, the same settings are answered with NothingSelected.
    TOrlithTestAccess::Table(*F.Engine).SelectedConnection = -1;
    EXPECT_EQ(ApplyConnectionChanges(*F.Engine, settings), TApplyOutcome::NothingSelected);
}

// Pumps while a check is being prepared, and notes what the connection held meanwhile.
class TPreparingPump : public TMessagePump {
public:
    // On the third call the pump notes the watched setting and clears PreparingCheck. Apply must
    // therefore keep pumping until then, and may store only afterwards.
    void ProcessMessages() override {
        if (++Calls == 3) {
            SeenWhileWaiting = Watched();
            Busy->PreparingCheck = false;
        }
    }
    TBusyFlags* Busy = nullptr;
    std::function<bool()> Watched;
    int Calls = 0;
    std::optional<bool> SeenWhileWaiting;
};

TEST_F(ConnectionSettingsTest, ApplyWaitsForACheckBeingPreparedBeforeStoring) {
    TPreparingPump pump;
    // A second engine over the same store, built with this pump instead of the fixture's.
    TOrlith engine({*F.Registry, F.View, F.Dialog, pump, F.Clock}, F.Key,
                   F.Home.Root() / "bin" / "orlith");
    // Loading reads back the connection the fixture created.
    engine.LoadSettings({});
    pump.Busy = &TOrlithTestAccess::Busy(engine);
    pump.Watched = [&engine] { return engine.Table().Dbs[0].AlertOnAdded; };
    // Set before Apply, so Apply finds a check being prepared.
    TOrlithTestAccess::Busy(engine).PreparingCheck = true;
    TConnectionSettings settings = ConnectionSettingsOf(engine.Table().Dbs[0]);
    settings.AlertOnAdded = false;
    EXPECT_EQ(ApplyConnectionChanges(engine, settings), TApplyOutcome::Applied);
    EXPECT_EQ(pump.SeenWhileWaiting, true);  // still the old settings while it waited
    EXPECT_FALSE(engine.Table().Dbs[0].AlertOnAdded);
}

TEST_F(ConnectionSettingsTest, DefaultAlertSettingsTouchOnlyTheirFields) {
    // The connection is replaced by a sample whose TLS settings are away from their defaults,
    // which the reset must keep.
    TDb& db = TOrlithTestAccess::Table(*F.Engine).Dbs[0];
    db = test::SampleConnection("sample");
    db.TLSMode = tmExplicit;
    db.TLSFingerprint = "AB";
    // Resets connection 0's alert, filter and notification settings and redraws its row.
    SetDefaultAlertSettings(TOrlithTestAccess::Table(*F.Engine), F.View, 0);
    TDb expected = test::SampleConnection("sample");
    expected.TLSMode = tmExplicit;
    expected.TLSFingerprint = "AB";
    // The fields set below are those the reset touches; every other field must stay as in the
    // sample.
    expected.AlertOnModified = expected.AlertOnDeleted = expected.AlertOnAdded = true;
    expected.AlertOnErrorRaising = expected.AlertOnErrorFixing = true;
    expected.FilterDirItems = expected.FilterLinkItems = true;
    expected.NotifyPopupChecked = expected.NotifySoundChecked = true;
    expected.NotifySound = "";
    expected.NotifyLaunchAppChecked = false;
    expected.NotifyLaunchApp = "";
    expected.FileFilterMode = 0;
    expected.FileFilter = expected.DirectoryFilter = "";
    EXPECT_EQ(db, expected);
    EXPECT_EQ(F.View.Rows[0], "sample");  // its row redrawn
    // Index 1 lies outside the one-connection table, so nothing changes.
    SetDefaultAlertSettings(TOrlithTestAccess::Table(*F.Engine), F.View,
                            1);  // outside the table: nothing
}

// Each setting, away from its default, survives a save and a restart and shows the text
// it was set by: a row whose kind, member and stored value disagree loses it.
TEST_F(ConnectionSettingsTest, EverySettingOutlivesARestartAsItWasSet) {
    // Gives each setting kind a text that differs from its default.
    const auto sample = [](TSettingKind kind) -> std::string {
        switch (kind) {
            case TSettingKind::Flag:
            case TSettingKind::FilterMode:
                return "1";
            case TSettingKind::Text:
                return "x";
            case TSettingKind::ListingMethod:
                return "walk";
            case TSettingKind::TlsMode:
                return "implicit";
            case TSettingKind::Fingerprint:
                return std::string(64, 'f');
            case TSettingKind::Protocol:
                return "sftp";
            case TSettingKind::SshFingerprint:
                return "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
        }
        return {};
    };
    for (const TSettingField& field : kConnectionSettingFields) {
        SCOPED_TRACE(std::string(field.Name));
        TConnectionSettings settings;
        // An empty result means the text was taken.
        ASSERT_EQ(SetConnectionSettingsField(settings, field.Name, sample(field.Kind)), "");
        // Guards that the sample really moved the setting away from its default.
        ASSERT_NE(settings, TConnectionSettings{});
        // Stores into connection 0, saves it and reloads, so only the store can carry the setting
        // across.
        StoreConnectionSettings(TOrlithTestAccess::Table(*F.Engine), F.View, 0, settings);
        F.Engine->SaveConnection(0);
        F.Restart();
        // Compared as texts, so a stored value that reads back differently fails for this field.
        EXPECT_EQ(ConnectionSettingsFieldTexts(ConnectionSettingsOf(Db())),
                  ConnectionSettingsFieldTexts(settings));
    }
}

// Names are TDb member names, and each refusal names the setting and what it takes. TLSMode is
// read in either case, and ConnectionName is not among these settings.
TEST(ConnectionSettingsField, SetByTDbNameOrRefusedWithAReason) {
    const struct {
        const char* Name;
        std::string Value;
        std::string Error;
    } cases[] = {
        {"AlertOnDeleted", "0", ""},
        {"NotifyLaunchAppChecked", "1", ""},
        {"FileFilterMode", "1", ""},
        {"NotifySound", "/usr/share/sounds/bell.wav", ""},
        {"NotifyLaunchApp", "/opt/my app/run", ""},
        {"FileFilter", ".txt\n.zip", ""},
        {"DirectoryFilter", "/pub/old\n/tmp", ""},
        {"AlertOnDeleted", "yes", "AlertOnDeleted takes 0 or 1."},
        {"FileFilterMode", "2", "FileFilterMode takes 0 or 1."},
        {"NotifySound", "a*b", "NotifySound may not contain any of * ? \" < > |."},
        {"NotifyLaunchApp", "a\nb", "NotifyLaunchApp may not contain control characters."},
        {"NotifyLaunchApp", std::string(256, 'x'),
         "NotifyLaunchApp is longer than 255 characters."},
        {"FileFilter", std::string(65536, 'x'), "FileFilter is longer than 65535 characters."},
        {"DirectoryFilter", "/caf\xE9", "DirectoryFilter may hold only UTF-8 text."},
        {"ConnectionName", "x", "Unknown setting ConnectionName."},
        {"TLSMode", "explicit", ""},
        {"TLSMode", "Implicit", ""},
        {"TLSMode", "off", ""},
        {"TLSMode", "starttls", "TLSMode takes off, explicit or implicit."},
        {"TLSFingerprint", "", ""},
        {"TLSFingerprint", std::string(64, 'f'), ""},
        {"TLSFingerprint", "ab:cd",
         "TLSFingerprint takes the 64 hexadecimal digits of a SHA-256 fingerprint, in pairs "
         "separated by colons or not at all, or nothing."},
    };
    for (const auto& c : cases) {
        TConnectionSettings settings;
        EXPECT_EQ(SetConnectionSettingsField(settings, c.Name, c.Value), c.Error) << c.Name;
    }
    TConnectionSettings settings;
    SetConnectionSettingsField(settings, "AlertOnErrorFixing", "1");
    SetConnectionSettingsField(settings, "FileFilterMode", "1");
    SetConnectionSettingsField(settings, "DirectoryFilter", "/a\n/b");
    // TLSMode also takes a number: 2 gives tmImplicit.
    SetConnectionSettingsField(settings, "TLSMode", "2");
    // Sixty-four digits without colons are stored as 32 upper-case pairs joined by colons, as
    // built below.
    SetConnectionSettingsField(settings, "TLSFingerprint", std::string(64, 'f'));
    TConnectionSettings expected;
    expected.AlertOnErrorFixing = true;
    expected.FileFilterMode = 1;
    expected.DirectoryFilter = "/a\n/b";
    expected.TLSMode = tmImplicit;
    // "FF" followed by ":FF" 31 times, 95 characters in all.
    for (int i = 0; i < 32; ++i) expected.TLSFingerprint += (i ? ":FF" : "FF");
    EXPECT_EQ(settings, expected);
}

}  // namespace
}  // namespace orlith
