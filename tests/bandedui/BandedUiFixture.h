#pragma once

#include "BandedFixture.h"

#include <QWidget>

namespace kb::test {

// Orders with their lines, and a master/detail design over them: a page
// header, the order (master), its lines (detail), the footer with totals and
// the page footer with the page numbers.
class BandedUiTest : public BandedTest {
protected:
    void addOrders(int count);
    // Binds the orders and their lines to the host and gives it the design.
    void useMasterDetail(banded::TFFastReport3& host);

    // The text a key types (none for keys that only command); QTest knows no text for F3 and the like.
    static QString keyText(int key, Qt::KeyboardModifiers modifiers);
    // Saves a picture of the window when KB_SHOT_DIR names a folder (to look at it).
    static void shot(QWidget& window, const QString& name);
};

} // namespace kb::test
