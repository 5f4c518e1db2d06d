/*
 * Tests of TSignatureFile, which stores a connection's snapshot in a scrambled file at the path
 * SignatureFilePath gives for its id. A write goes through a temporary file ending in .new, so a
 * failed write leaves the earlier file readable. A read reports a missing folder silently and an
 * unreadable file through the dialog, and it takes a damaged file as an empty snapshot. The
 * fixture points the signatures folder into a temporary home and records each message the dialog
 * would show.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "core/Crypt32.h"
#include "platform/SystemError.h"
#include "scan/SignatureFile.h"
#include "store/ConnectionFiles.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

const std::string kKey(57, 'k');

class SignatureFileTest : public ::testing::Test {
protected:
    SignatureFileTest() {
        Folders.SignaturesFolder = (Home.Root() / "data" / "Signatures").string() + "/";
    }
    std::string PathOf(const std::string& id) { return SignatureFilePath(Folders, id); }
    bool Write(const std::string& id, const std::string& text) {
        // The text is split at CR LF, the same way a stored snapshot is joined, so a name holding
        // a bare LF stays within its line.
        return Signatures.WriteSignature(id, TTextLines::SplitAt(text, "\r\n"));
    }

    test::TTempHome Home;
    TDataFolders Folders;
    test::TRecordingDialog Dialog;
    TSignatureFile Signatures{Folders, kKey, Dialog};
};

TEST_F(SignatureFileTest, WrittenSnapshotReadsBackAndIsScrambled) {
    std::string text;
    // Before any write there is no folder: the read fails, and the dialog check below shows this
    // case brings no message.
    EXPECT_FALSE(Signatures.ReadSignature("00A3F1", text));  // first check: no folder, no message
    // The literal is split after each hex escape so that "120" is not read as more hex digits of
    // \x08.
    const std::string snapshot =
        "wreadme.txt\x08"
        "120\x09"
        "37998.00001156\r\n";
    EXPECT_TRUE(Write("00A3F1", snapshot));
    EXPECT_TRUE(Signatures.ReadSignature("00A3F1", text));
    EXPECT_EQ(text, snapshot);
    // The stored file is eight bytes longer than the text; the empty-snapshot test shows those
    // eight bytes on their own.
    EXPECT_EQ(std::filesystem::file_size(PathOf("00A3F1")), snapshot.size() + 8);
    EXPECT_TRUE(Dialog.Shown.empty());
    // Nothing may be left at the temporary path after a successful write.
    EXPECT_FALSE(std::filesystem::exists(PathOf("00A3F1") + ".new"));
}

TEST_F(SignatureFileTest, SnapshotOfManyWriteBlocksIsTheScrambledWholeText) {
    // Lines of every length up to a few hundred bytes, so block ends fall inside lines and
    // key repeats, for several megabytes.
    std::string snapshot;
    // Lines grow to 396 characters (i % 397) until the text reaches 5 MiB (5 << 20 = 5,242,880
    // bytes).
    for (std::size_t i = 0; snapshot.size() < (std::size_t{5} << 20); ++i)
        snapshot += "w" + std::string(i % 397, static_cast<char>('a' + i % 26)) + "\x08" +
                    std::to_string(i) + "\x09" + "46000.50000000\r\n";
    ASSERT_TRUE(Write("00BIG0", snapshot));
    std::ifstream file(PathOf("00BIG0"), std::ios::binary);
    const std::string stored(std::istreambuf_iterator<char>(file), {});
    // The stored bytes equal one Scramble over the whole text, so writing in blocks must carry the
    // key position across each block end.
    EXPECT_TRUE(stored == Scramble(snapshot, kKey));
    std::string text;
    EXPECT_TRUE(Signatures.ReadSignature("00BIG0", text));
    EXPECT_TRUE(text == snapshot);
}

TEST_F(SignatureFileTest, EmptySnapshotIsEightBytesAndReadsAsFound) {
    EXPECT_TRUE(Write("000001", ""));
    EXPECT_EQ(std::filesystem::file_size(PathOf("000001")), 8u);
    std::string text = "x";
    EXPECT_TRUE(Signatures.ReadSignature("000001", text));
    EXPECT_EQ(text, "");
}

TEST_F(SignatureFileTest, DamagedFileReadsAsEmptySnapshot) {
    ASSERT_TRUE(Write("000002",
                      "wa\x08"
                      "1\x09"
                      "1.0\r\n"));
    // Cutting the file to 5 bytes leaves less than the eight bytes even an empty snapshot has.
    std::filesystem::resize_file(PathOf("000002"), 5);
    std::string text = "x";
    EXPECT_TRUE(Signatures.ReadSignature("000002", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(Dialog.Shown.empty());
}

TEST_F(SignatureFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(Write("000003", "old\r\n"));
    // A folder where the temporary file would go makes creating it fail.
    std::filesystem::create_directory(PathOf("000003") + ".new");
    EXPECT_FALSE(Write("000003", "new\r\n"));
    ASSERT_EQ(Dialog.Shown.size(), 1u);
    EXPECT_EQ(Dialog.Shown[0].Caption, "Error: File creation failed");
    // The message separates its parts with CR and must begin with the file's path; the system's
    // reason follows.
    EXPECT_EQ(
        Dialog.Shown[0].Text.rfind("Cannot create file\r" + PathOf("000003") + "\rReason: ", 0),
        0u);
    std::string text;
    EXPECT_TRUE(Signatures.ReadSignature("000003", text));
    EXPECT_EQ(text, "old\r\n");
}

TEST_F(SignatureFileTest, UnreadableFileIsReported) {
    std::filesystem::create_directories(PathOf("000004"));  // a folder cannot be read as a file
    std::string text;
    EXPECT_FALSE(Signatures.ReadSignature("000004", text));
    ASSERT_EQ(Dialog.Shown.size(), 1u);
    EXPECT_EQ(Dialog.Shown[0].Caption, "Error: File open failed");
    // The reason is the system's text for EISDIR, the error from opening a folder as a file.
    EXPECT_TRUE(Dialog.Shown[0].Text.ends_with("Reason: " + SystemErrorText(EISDIR)));
}

}  // namespace
}  // namespace orlith
