/*
 * Derives an export's form and file name from the user's choice in the save dialog, and asks
 * before an existing file is replaced. Every extension test goes through LowerCaseExtension, so
 * "REPORT.HTM" and "report.htm" behave alike.
 */
#include "exchange/ExportFileChoice.h"

#include <algorithm>
#include <filesystem>

#include "core/FormatSettings.h"
#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

// The extension as the name shows it: from the last "." of the last component on.
std::string LowerCaseExtension(std::string_view path) {
    // Only "/" separates components, so a dot in a directory name is not taken: "dir.v2/report"
    // has no extension.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name ending in "." gives ".", which is a non-empty extension: CompleteSaveName adds
    // nothing, and the form is tab-delimited.
    return AsciiLower(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
}

}  // namespace

TExportFormat SaveFormatFor(std::string_view path) {
    const std::string extension = LowerCaseExtension(path);
    return extension == ".html" || extension == ".htm" ? TExportFormat::Html
                                                       : TExportFormat::TabDelimited;
}

std::string CompleteSaveName(std::string_view path, TSaveFileType type) {
    std::string name(path);
    // Text and AnyFile both get ".txt".
    if (LowerCaseExtension(path).empty()) name += type == TSaveFileType::WebPage ? ".html" : ".txt";
    return name;
}

std::string ProposedSaveName(std::string_view connectionName, TDateTime day) {
    std::string name(connectionName);
    std::ranges::replace(name, '/', '-');
    return name + " " + FormatDateTime("%Y-%m-%d", day) + ".txt";
}

bool ConfirmReplaceFile(const std::string& path, TMessageDialog& dialog) {
    std::error_code ec;
    // When existence cannot be determined, exists returns false with ec set, so the file counts as
    // absent and no question is asked.
    if (!std::filesystem::exists(path, ec)) return true;
    return dialog.ShowMessageDialog(
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Overwrite Confirmation Required"),
               ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                "%1 already exists.\rDo you want to replace it?"),
                              {path}),
               mkConfirm) == mrYes;
}

}  // namespace orlith
