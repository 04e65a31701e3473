#pragma once

#include "../reports/ReportFixture.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kb::reports {
class TFRaporTas;
}

namespace kb::test {

// The report tests' hotel database with a supervisor logged in, a folio
// row, a table KASA beside the sales, and the designer window shown on it.
class DesignerTest : public ReportTest {
protected:
    DesignerTest();
    ~DesignerTest() override;

    // Shows a new designer, active, with the memo holding the lines.
    reports::TFRaporTas& designer(const QStringList& memo = {});
    // Types the text as memo line 1 (the rest stays) and presses the key in the memo.
    void runFirstLine(const QString& sql);
    // Runs the action on the next modal dialog once it is shown.
    void onNextModal(std::function<void(QDialog&)> action);
    // Saves a picture of the widget when KB_SHOT_DIR names a folder.
    static void shoot(QWidget& widget, const QString& fileName);

private:
    std::unique_ptr<reports::TFRaporTas> designer_;
};

} // namespace kb::test
