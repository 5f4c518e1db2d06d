#include "cli/CliSettings.h"

#include <ostream>

#include "cli/CliArguments.h"
#include "engine/ConnectionSettings.h"
#include "engine/ProgramOptions.h"

namespace orlith {
namespace {

// Puts every assignment into fields through set, which returns the reason for a refusal.
template <typename TFields, typename TSetField>
void AssignFields(TFields& fields, const std::vector<std::string>& assignments, TSetField set) {
    if (assignments.empty()) throw TUsageError{"FIELD=VALUE expected"};
    for (const std::string& assignment : assignments) {
        const auto [name, value] = SplitAssignment(assignment);
        if (std::string refusal = set(fields, name, value); !refusal.empty())
            throw TRefused{std::move(refusal)};
    }
}

}  // namespace

void ApplyConnectionFields(TOrlith& engine, const std::vector<std::string>& assignments) {
    const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(engine.Table().SelectedConnection)];
    TConnectionSettings settings = ConnectionSettingsOf(db);
    AssignFields(settings, assignments, SetConnectionSettingsField);
    if (ApplyConnectionChanges(engine, settings) != TApplyOutcome::Applied) throw TRefused{};
}

void PrintProgramOptions(const TOrlith& engine, std::ostream& out) {
    for (const auto& [name, value] :
         ProgramOptionsFieldTexts(LoadProgramOptions(engine.Preferences())))
        out << name << '=' << value << '\n';
}

void ApplyProgramOptionFields(TOrlith& engine, const std::vector<std::string>& assignments) {
    TProgramOptions options = LoadProgramOptions(engine.Preferences());
    AssignFields(options, assignments, SetProgramOptionsField);
    if (ApplyProgramOptions(engine, options) != TOptionsOutcome::Accepted) throw TRefused{};
}

}  // namespace orlith
