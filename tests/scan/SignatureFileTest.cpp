#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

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

    test::TTempHome Home;
    TDataFolders Folders;
    test::TRecordingDialog Dialog;
    TSignatureFile Signatures{Folders, kKey, Dialog};
};

TEST_F(SignatureFileTest, WrittenSnapshotReadsBackAndIsScrambled) {
    std::string text;
    EXPECT_FALSE(Signatures.ReadSignature("00A3F1", text));  // first check: no folder, no message
    const std::string snapshot =
        "wreadme.txt\x08"
        "120\x09"
        "37998.00001156\r\n";
    EXPECT_TRUE(Signatures.WriteSignature("00A3F1", snapshot));
    EXPECT_TRUE(Signatures.ReadSignature("00A3F1", text));
    EXPECT_EQ(text, snapshot);
    EXPECT_EQ(std::filesystem::file_size(PathOf("00A3F1")), snapshot.size() + 8);
    EXPECT_TRUE(Dialog.Shown.empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("00A3F1") + ".new"));
}

TEST_F(SignatureFileTest, EmptySnapshotIsEightBytesAndReadsAsFound) {
    EXPECT_TRUE(Signatures.WriteSignature("000001", ""));
    EXPECT_EQ(std::filesystem::file_size(PathOf("000001")), 8u);
    std::string text = "x";
    EXPECT_TRUE(Signatures.ReadSignature("000001", text));
    EXPECT_EQ(text, "");
}

TEST_F(SignatureFileTest, DamagedFileReadsAsEmptySnapshot) {
    ASSERT_TRUE(Signatures.WriteSignature("000002",
                                          "wa\x08"
                                          "1\x09"
                                          "1.0\r\n"));
    std::filesystem::resize_file(PathOf("000002"), 5);
    std::string text = "x";
    EXPECT_TRUE(Signatures.ReadSignature("000002", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(Dialog.Shown.empty());
}

TEST_F(SignatureFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(Signatures.WriteSignature("000003", "old"));
    // A folder where the temporary file would go makes creating it fail.
    std::filesystem::create_directory(PathOf("000003") + ".new");
    EXPECT_FALSE(Signatures.WriteSignature("000003", "new"));
    ASSERT_EQ(Dialog.Shown.size(), 1u);
    EXPECT_EQ(Dialog.Shown[0].Caption, "Error: File creation failed");
    EXPECT_EQ(
        Dialog.Shown[0].Text.rfind("Cannot create file\r" + PathOf("000003") + "\rReason: ", 0),
        0u);
    std::string text;
    EXPECT_TRUE(Signatures.ReadSignature("000003", text));
    EXPECT_EQ(text, "old");
}

TEST_F(SignatureFileTest, UnreadableFileIsReported) {
    std::filesystem::create_directories(PathOf("000004"));  // a folder cannot be read as a file
    std::string text;
    EXPECT_FALSE(Signatures.ReadSignature("000004", text));
    ASSERT_EQ(Dialog.Shown.size(), 1u);
    EXPECT_EQ(Dialog.Shown[0].Caption, "Error: File open failed");
    EXPECT_TRUE(Dialog.Shown[0].Text.ends_with("Reason: " + SystemErrorText(EISDIR)));
}

}  // namespace
}  // namespace orlith
