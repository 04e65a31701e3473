#pragma once

#include "langsent/TFLangSentD.h"

namespace kb::grid {
class GridControl;
class GridTableView;
}

namespace kb::langsent {

// The translation editor for Georgian: the same editor with a second list,
// "DBGEng", that keeps the Latin font "Arial" while the rest of the form takes
// the Georgian font, so that the Turkish and English texts stay readable.
class TFLangSentD2 : public TFLangSentD {
    Q_OBJECT
public:
    explicit TFLangSentD2(QWidget* target, QWidget* parent = nullptr);

    grid::GridControl* DBGEngGrid = nullptr;
    grid::GridTableView* DBGEng = nullptr;
};

} // namespace kb::langsent
