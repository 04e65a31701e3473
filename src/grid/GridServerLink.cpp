/*
 * Connects a GridTableView's filter and sort signals to the server-mode functions that reopen its
 * dataset, and turns a failed reopen into a rejection on the view. The view emits these signals
 * and checks its rejected flag right after the emit returns, so the reject calls here have to
 * happen inside the slot.
 */
#include "grid/GridServerLink.h"

#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "grid/GridServerMode.h"
#include "grid/GridTableView.h"

namespace kb::grid {

namespace {

void showFailure(const std::exception& error) { ui().showError(data::errorText(error)); }

} // namespace

GridServerLink::GridServerLink(GridTableView& view, data::TDDSet& dataSet, const QString& defaultTop)
    : QObject(&view), view_(view), dataSet_(&dataSet), defaultTop_(defaultTop), ownOrder_(dataSet.eOrder)
{
    connect(&view, &GridTableView::filterChanged, this, &GridServerLink::filterChanged);
    connect(&view, &GridTableView::sortChanged, this, &GridServerLink::sortChanged);
}

void GridServerLink::filterChanged(const QString& condition)
{
    // The dataset is held through a QPointer, so once it is destroyed both slots do nothing and
    // the view keeps its change.
    if (!dataSet_)
        return;
    try {
        ApplyGridFilter(*dataSet_, condition, defaultTop_);
    } catch (const data::SilentAbort&) {
        // A SilentAbort still undoes the view's change, but no message is shown.
        view_.rejectFilterChange();
    } catch (const std::exception& error) {
        view_.rejectFilterChange();
        showFailure(error);
    }
}

void GridServerLink::sortChanged(const QString& order)
{
    if (!dataSet_)
        return;
    try {
        // An empty order from the view falls back to the order the dataset had when this link was
        // built.
        ApplyGridOrder(*dataSet_, order.isEmpty() ? ownOrder_ : order);
    } catch (const data::SilentAbort&) {
        view_.rejectSortChange();
    } catch (const std::exception& error) {
        view_.rejectSortChange();
        showFailure(error);
    }
}

} // namespace kb::grid
