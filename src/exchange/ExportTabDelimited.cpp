/*
 * Writes one record's visible columns as a tab-separated line onto the end of the export text.
 */
#include "exchange/ExportTabDelimited.h"

namespace orlith {

void AppendTabDelimitedLine(std::string& out, const TExportColumns& columns,
                            const TEventTexts* texts, std::string_view directory) {
    // out already holds earlier lines, so the tab test looks only at what this line has added.
    const std::size_t lineStart = out.size();
    for (const TEventColumn c : columns.Order) {
        if (!columns.Visible[c]) continue;
        if (out.size() > lineStart) out += '\t';
        if (texts == nullptr) {
            out += kUnreadableCellText;
        } else {
            AppendExportColumnText(out, c, *texts, directory);
        }
    }
}

}  // namespace orlith
