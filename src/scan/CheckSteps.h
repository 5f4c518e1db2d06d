#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AlertActions.h"
#include "core/CheckTypes.h"
#include "core/DateTime.h"
#include "core/TextLines.h"
#include "scan/CheckContext.h"
#include "scan/CheckOutcome.h"

namespace orlith {

// The parse, compare and event-writing part of a check, and the commit of its events.
// The listing may be consumed; the unread directories (relative paths) keep what the
// stored snapshot holds inside them. The default treats every listing as unchanged.
class TSnapshotStep {
public:
    virtual ~TSnapshotStep() = default;
    virtual TCompareOutcome ParseAndCompare(const TCheckContext& /*context*/,
                                            std::int32_t /*connection*/, TDateTime /*checkStart*/,
                                            TTextLines& /*listing*/,
                                            const std::vector<std::string>& /*unread*/,
                                            TCheckCounts& /*counts*/) {
        return coUnchanged;
    }
    virtual void CommitAfterCheck() {}
};

}  // namespace orlith
