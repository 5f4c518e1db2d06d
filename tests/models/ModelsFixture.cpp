/*
 * Builds the models fixture: a real engine whose view hooks feed both models, with Qt's model
 * testers watching the models and any Qt warning, critical or fatal message turned into a test
 * failure. Restart tears everything down in reverse order and builds it again.
 */
#include "ModelsFixture.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace orlith::test {
namespace {

// Debug and info messages pass. Warnings fail the running test, and warnings are how the testers
// in Warning mode report a broken model.
void ReportModelMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        ADD_FAILURE() << "Qt: " << message.toStdString();
}

}  // namespace

void FailOnModelWarnings() {
    qInstallMessageHandler(ReportModelMessage);
}

TModelsFixture::TModelsFixture() {
    EnsureQtApplication();
    FailOnModelWarnings();
    F.EngineView = &Models;
    Restart();
}

void TModelsFixture::Restart() {
    // The view is detached and the testers dropped before the models are destroyed, so nothing
    // still points at a freed model when F.Restart replaces the engine.
    Models.Detach();
    ListTester.reset();
    DayTester.reset();
    List.reset();
    Day.reset();
    F.Restart();
    List = std::make_unique<TConnectionListModel>(*F.Engine);
    Day = std::make_unique<TEventDayModel>(*F.Engine);
    Models.Attach(*List, *Day, F.View);
    using TMode = QAbstractItemModelTester::FailureReportingMode;
    ListTester = std::make_unique<QAbstractItemModelTester>(List.get(), TMode::Warning);
    DayTester = std::make_unique<QAbstractItemModelTester>(Day.get(), TMode::Warning);
}

std::int32_t TModelsFixture::Add(const std::string& name) {
    TNewConnectionFields fields;
    fields.ConnectionName = name;
    fields.FTPHost = "ftp.example.org";
    fields.Anonymous = true;
    fields.FTPUsername = "anonymous";
    EXPECT_TRUE(F.Engine->AcceptNewConnectionFields(fields));
    return F.Engine->NewConnection(fields);
}

std::vector<std::string> TModelsFixture::ListedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < List->rowCount(); ++row)
        names.push_back(List->data(List->index(row)).toString().toStdString());
    return names;
}

}  // namespace orlith::test
