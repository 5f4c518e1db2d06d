#pragma once

#include "core/MainView.h"
#include "models/ConnectionListModel.h"
#include "models/EventDayModel.h"

namespace orlith {

// The view the engine talks to: the table and day notices go to the two models, and
// every notice goes on to the front end's own view as well. The engine is made over this
// view, then the models and the front end over the engine; until they are attached the
// notices go nowhere, as nothing shows yet.
class TModelsView : public TMainView {
public:
    void Attach(TConnectionListModel& connections, TEventDayModel& day, TMainView& next);
    // Before the models or the front end go.
    void Detach();

    void RefreshConnectionItem(std::int32_t index) override;
    void UpdateCommandStates() override { Next->UpdateCommandStates(); }
    void RefreshSummary() override { Next->RefreshSummary(); }
    void RefreshTotalConnections() override { Next->RefreshTotalConnections(); }
    void ShowConnectionSettings(std::int32_t index) override {
        Next->ShowConnectionSettings(index);
    }
    void RefreshResultsHeader(std::int32_t index) override { Next->RefreshResultsHeader(index); }
    void RefreshSettingsTitle(std::int32_t index) override { Next->RefreshSettingsTitle(index); }
    void RefreshResultsTitle(std::int32_t index) override { Next->RefreshResultsTitle(index); }
    void UpdateTrayIcon() override { Next->UpdateTrayIcon(); }
    void SetStatusText(const std::string& text) override { Next->SetStatusText(text); }
    void ShowBalloon(const std::string& title, const std::string& text,
                     TBalloonKind kind) override {
        Next->ShowBalloon(title, text, kind);
    }
    void SetProgressActive(bool active) override { Next->SetProgressActive(active); }

    void ConnectionsAboutToReset() override;
    void ConnectionsReset() override;
    void ConnectionInserted(std::int32_t index) override;
    void ConnectionAboutToBeRemoved(std::int32_t index) override;
    void ConnectionRemoved(std::int32_t index) override;
    void SelectConnectionItem(std::int32_t index) override { Next->SelectConnectionItem(index); }
    void DayReloaded() override;

private:
    // Shows nothing: where the notices go before Attach and after Detach.
    TMainView Nowhere;
    TMainView* Next = &Nowhere;
    TConnectionListModel* Connections = nullptr;
    TEventDayModel* Day = nullptr;
};

}  // namespace orlith
