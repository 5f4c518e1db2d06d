#pragma once

#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/ProgramVersion.h"
#include "exchange/ExportColumns.h"

namespace orlith {

// What the report says about itself.
struct TExportReportInfo {
    // Major and minor number of the program ("0.1").
    std::string ProgramVersion = GetProgramVersion();
    // Where the footer links to: the home page the build names; no link without one.
    std::string WebSite = ProgramHomePage();
};

// "&" "<" ">" and '"' as character references, so that no text becomes markup; every
// other byte unchanged.
std::string HtmlEscape(std::string_view text);

// The lines of the report, each without its line break. Name and host are the
// connection's, unescaped.
std::string HtmlReportHead(std::string_view name, std::string_view host,
                           const TExportReportInfo& info);
std::string HtmlReportHeaderRow(const TExportColumns& columns);
// One row; texts null means the record could not be read, and every cell says so.
void AppendHtmlReportRow(std::string& out, const TExportColumns& columns, const TEventTexts* texts,
                         std::string_view directory);
// generatedAt is shown in the user's short date and long time formats.
std::string HtmlReportFooter(const TFormatSettings& fs, TDateTime generatedAt,
                             const TExportReportInfo& info);

}  // namespace orlith
