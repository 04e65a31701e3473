#pragma once

#include "banded/DesignModel.h"

namespace kb::banded {

// The design a new design file starts from: a data page "Data" and the page
// "Page1" (A4 portrait) with the bands ReportTitle1 (Memo1, Unvan1),
// PageHeader1 (Kosullar), Header1, MasterData1 on "frDB" (Memo4),
// GroupHeader1 (GMemo), GroupFooter1 (Memo2), Footer1 (Memo3), PageFooter1
// (Memo36, Yetkili, Memo34) and the free memo Memo5.
ReportDesign DefaultDesign();

} // namespace kb::banded
