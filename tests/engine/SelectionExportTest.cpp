/*
 * Tests ExportSelection, which exports chosen rows of one connection's day to the clipboard, as
 * text or as URLs, or to a file whose extension picks tab-delimited text or HTML. The fixture
 * creates a single connection through the engine and writes one check of four file events straight
 * into its event store. Each test then exports rows 1 and 2 with only the file name visible.
 * Export records the control's caption at every progress call. The tests compare outcomes,
 * returned text, captions, written files, dialogs and the engine's busy flag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Orlith.h"
#include "engine/SelectionExport.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;

const TDateTime kDay = EncodeDateTime({2026, 12, 17});

// A connection "site" watching "/pub" as walter, with one check's four added files today,
// exported with the file name column alone.
class SelectionExportTest : public ::testing::Test {
protected:
    SelectionExportTest() {
        // 13:00 on the test day; the check below is stamped with this time, so its events belong
        // to kDay, the day Selection asks for.
        F.Clock.Set(kDay + 13.0 / 24);
        TNewConnectionFields fields;
        fields.ConnectionName = "site";
        fields.FTPHost = "ftp.example.org";
        fields.FTPUsername = "walter";
        fields.FTPPassword = "secret";
        fields.RemoteDirectory = "/pub";
        EXPECT_TRUE(F.Engine->AcceptNewConnectionFields(fields));
        F.Engine->NewConnection(fields);
        // Writes the events the way a finished check does, calling BeginAppend, one AppendEvent
        // per event, FinishAppend and CommitAfterCheck in that order.
        TEventStore& events = TOrlithTestAccess::Events(*F.Engine);
        events.BeginAppend(F.Engine->Table().GetConnectionID(0), F.Clock.Now());
        // Items wfile0 to wfile3: the leading w marks a file, so the exports show them as
        // /pub/file0 to /pub/file3 under the connection's remote directory.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(events.AppendEvent('A', "wfile" + std::to_string(n), "1", "46372.5"),
                      TAppendResult::Appended);
        EXPECT_TRUE(events.FinishAppend(true));
        EXPECT_TRUE(events.CommitAfterCheck());
    }

    // Rows 1 and 2 of today.
    static TSelectionExport Selection(TExportKind kind, std::string destination = {}) {
        TSelectionExport selection;
        selection.Kind = kind;
        // Index 0 is the only connection the fixture creates; the failure test moves it out of
        // range.
        selection.Connection = 0;
        selection.Day = kDay;
        selection.Records = {1, 2};
        // Only the file name stays visible, so each exported line is a bare path such as
        // /pub/file1.
        selection.Columns.Visible.fill(false);
        selection.Columns.Visible[ecFilename] = true;
        selection.Destination = std::move(destination);
        return selection;
    }

    // The export with the captions it showed its progress under.
    TSelectionExportResult Export(const TSelectionExport& selection) {
        TExportControl control;
        // The lambda captures control by reference and reads Caption at each call, so Captions
        // holds the caption the export had set whenever it reported progress.
        control.ShowProgress = [&](int) { Captions.push_back(control.Caption); };
        return ExportSelection(*F.Engine, selection, control);
    }

    std::string PathOf(const std::string& name) const { return (F.Home.Root() / name).string(); }

    test::TEngineFixture F;
    std::vector<std::string> Captions;
};

TEST_F(SelectionExportTest, EachKindDeliversTheSelectedRowsWhereItSays) {
    const struct {
        TExportKind Kind;
        std::string File;
        std::string Caption;
        std::string Text;
        std::string Written;
    } cases[] = {
        {TExportKind::ClipboardText, "", kCopyingToClipboardCaption, "/pub/file1\n/pub/file2\n",
         ""},
        {TExportKind::ClipboardUrls, "", kCopyingToClipboardCaption,
         "ftp://walter@ftp.example.org:21/pub/file1\nftp://walter@ftp.example.org:21/pub/file2\n",
         ""},
        {TExportKind::File, "r.txt", kTabDelimitedReportCaption, "",
         "/pub/file1\r\n/pub/file2\r\n"},
        {TExportKind::File, "r.HTM", kHtmlReportCaption, "", "<!DOCTYPE HTML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption + " " + c.File);
        Captions.clear();
        // Clipboard kinds get no destination and return their text in the result; file kinds write
        // into the temporary home and return no text.
        const std::string path = c.File.empty() ? std::string() : PathOf(c.File);
        const TSelectionExportResult result = Export(Selection(c.Kind, path));
        EXPECT_EQ(result.Outcome, TExportOutcome::Done);
        EXPECT_EQ(result.Text, c.Text);
        // A two-row selection gives two progress reports, both under the caption of its kind.
        EXPECT_EQ(Captions, (std::vector<std::string>{c.Caption, c.Caption}));
        if (path.empty()) continue;
        const std::string written = test::ReadFile(path);
        EXPECT_TRUE(written.starts_with(c.Written)) << written;
        EXPECT_NE(written.find("/pub/file2"), std::string::npos);
        // Rows 0 and 3 lie outside the selection {1, 2}.
        EXPECT_EQ(written.find("/pub/file0"), std::string::npos);
        EXPECT_EQ(written.find("/pub/file3"), std::string::npos);
    }
    EXPECT_TRUE(F.Dialog.Shown.empty());
    // Each export clears the busy flag it sets, which is why the next case in the loop is not
    // refused as AlreadyRunning.
    EXPECT_FALSE(F.Engine->Busy().ExportRunning);
}

TEST_F(SelectionExportTest, FailuresComeBackAsOutcomesAndDeliverNothing) {
    // Only index 0 exists, so -1 and 1 are both refused before any progress is shown or any file
    // is created.
    for (const std::int32_t connection : {-1, 1}) {
        TSelectionExport selection = Selection(TExportKind::File, PathOf("none.txt"));
        selection.Connection = connection;
        EXPECT_EQ(Export(selection).Outcome, TExportOutcome::NoConnection);
    }
    EXPECT_TRUE(Captions.empty());
    EXPECT_FALSE(fs::exists(PathOf("none.txt")));

    const std::string missing = PathOf("no such folder/r.txt");
    EXPECT_EQ(Export(Selection(TExportKind::File, missing)).Outcome, TExportOutcome::FileFailed);
    ASSERT_EQ(F.Dialog.Shown.size(), 1u);
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Error: File creation failed");

    // Stopped as the exit command stops it: before the first row.
    for (const TExportKind kind : {TExportKind::ClipboardText, TExportKind::File}) {
        TExportControl control;
        // The first progress call comes before the first row, so raising the flag there stops the
        // export with nothing delivered, for the clipboard and the file alike.
        control.ShowProgress = [&](int) { control.AbortRequested = true; };
        const TSelectionExportResult result =
            ExportSelection(*F.Engine, Selection(kind, PathOf("aborted.txt")), control);
        EXPECT_EQ(result.Outcome, TExportOutcome::Aborted);
        EXPECT_EQ(result.Text, "");
    }
    EXPECT_FALSE(fs::exists(PathOf("aborted.txt")));

    // Sets the flag as a running export would; ExportSelection then refuses at once.
    TOrlithTestAccess::Busy(*F.Engine).ExportRunning = true;
    EXPECT_EQ(Export(Selection(TExportKind::ClipboardUrls)).Outcome,
              TExportOutcome::AlreadyRunning);
}

}  // namespace
}  // namespace orlith
