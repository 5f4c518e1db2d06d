/*
 * Routes each engine notice first to the attached model, if any, then on to Next. While detached,
 * Next points at the do-nothing Nowhere view, so no call needs a null check.
 */
#include "models/ModelsView.h"

namespace orlith {

// Only addresses are kept, so the caller keeps the three objects alive until Detach.
void TModelsView::Attach(TConnectionListModel& connections, TEventDayModel& day, TMainView& next) {
    Connections = &connections;
    Day = &day;
    Next = &next;
}

// Next goes back to Nowhere rather than null, so notices arriving after Detach still land
// somewhere harmless.
void TModelsView::Detach() {
    Connections = nullptr;
    Day = nullptr;
    Next = &Nowhere;
}

// The model first, so the front end's view reads the row as it now is.
void TModelsView::RefreshConnectionItem(std::int32_t index) {
    if (Connections) Connections->ConnectionChanged(index);
    Next->RefreshConnectionItem(index);
}

void TModelsView::ConnectionsAboutToReset() {
    if (Connections) Connections->ConnectionsAboutToReset();
    Next->ConnectionsAboutToReset();
}

void TModelsView::ConnectionsReset() {
    if (Connections) Connections->ConnectionsReset();
    Next->ConnectionsReset();
}

void TModelsView::ConnectionInserted(std::int32_t index) {
    if (Connections) Connections->ConnectionInserted(index);
    Next->ConnectionInserted(index);
}

void TModelsView::ConnectionAboutToBeRemoved(std::int32_t index) {
    if (Connections) Connections->ConnectionAboutToBeRemoved(index);
    Next->ConnectionAboutToBeRemoved(index);
}

void TModelsView::ConnectionRemoved(std::int32_t index) {
    if (Connections) Connections->ConnectionRemoved(index);
    Next->ConnectionRemoved(index);
}

void TModelsView::DayReloaded() {
    if (Day) Day->DayReloaded();
    Next->DayReloaded();
}

}  // namespace orlith
