#pragma once

#include <QAbstractItemModelTester>
#include <memory>
#include <string>
#include <vector>

#include "models/ConnectionListModel.h"
#include "models/EventDayModel.h"
#include "models/ModelsView.h"
#include "support/TestEnvironment.h"

namespace orlith::test {

// Turns the model testers' complaints into test failures.
void FailOnModelWarnings();

// A real engine over a temporary home, with both models told of every change through
// the view and watched by Qt's model tester.
struct TModelsFixture {
    TModelsFixture();
    // Drops the models and the engine, opens the store again and makes new models.
    void Restart();

    std::int32_t Add(const std::string& name);
    std::vector<std::string> ListedNames() const;

    TEngineFixture F;
    TModelsView Models;
    std::unique_ptr<TConnectionListModel> List;
    std::unique_ptr<TEventDayModel> Day;

private:
    std::unique_ptr<QAbstractItemModelTester> ListTester;
    std::unique_ptr<QAbstractItemModelTester> DayTester;
};

}  // namespace orlith::test
