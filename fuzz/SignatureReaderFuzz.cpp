// A verified but hand-edited signature text goes through the merge as the old snapshot.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scan/ChangeDetection.h"

// No overview: the file opens with includes. The fuzz input becomes the stored snapshot's lines,
// merged against one fixed current entry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orlith::TTextLines stored =
        orlith::TTextLines::Split(std::string(reinterpret_cast<const char*>(data), size));
    orlith::TTextLines current;
    // The literal is split into pieces because a hex escape takes every hex digit after it, so
    // "\x081" would be one escape rather than \x08 followed by '1'.
    current.Append(
        "wfile\x08"
        "1\x09"
        "1.00000000");
    orlith::TCheckContext context;
    // All three alert switches are on and one directory is ignored, so the context itself turns
    // none of the merge's work off.
    context.AlertOnAdded = context.AlertOnDeleted = context.AlertOnModified = true;
    context.IgnoredDirectories = {"pub"};
    orlith::TCheckCounts counts;
    // The append callback reports every entry as appended, so the only varying input to the merge
    // is the fuzzed stored text.
    orlith::MergeSnapshots(
        stored, current, context,
        [](char, const orlith::TSnapshotEntry&) { return orlith::TAppendResult::Appended; }, counts,
        nullptr);
    return 0;
}
