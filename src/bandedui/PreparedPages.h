#pragma once

#include "banded/PageModel.h"

#include <functional>
#include <optional>

namespace kb::banded {

class TFFastReport3;

// Called after each finished page with the number of pages so far; false stops the preparation.
using PreparationProgress = std::function<bool(int pages)>;

// Lays the host's report out into pages one at a time. Stopped, it gives
// the pages finished until then and sets Cancelled.
QList<Page> PreparePages(TFFastReport3& host, const PreparationProgress& progress, bool& cancelled);

} // namespace kb::banded
