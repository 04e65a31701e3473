#pragma once

#include "ServicesFixture.h"
#include "forms/FormHooks.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kb::forms {
class TFStdDev;
}

namespace kb::test {

// A hotel database with the framework's form tables and a guest table
// KISILER (identity ID, names, rooms, dates, amounts) of Rows rows, and
// standard forms over it.
class FormsTest : public ServicesTest {
protected:
    FormsTest();
    ~FormsTest() override;

    // Rows "KISI 001".. with rooms 101.. (ODANO cycles over 12 rooms), dates
    // from 1 March 2026 on, one a day.
    void fillGuests(int rows);
    // The demo hotel's rooms, agencies and reservations.
    void fillDemoHotel();
    // A FORMLAR row made by hand before the form's first creation.
    void defineForm(const QString& formName, const QString& columns, const QString& values);
    // A standard form named FormName over a table, not yet created.
    std::unique_ptr<forms::TFStdDev> newForm(const QString& formName, const QString& table,
                                             const QString& caption = QStringLiteral("Kişiler"));
    // Created and shown (offscreen).
    std::unique_ptr<forms::TFStdDev> openForm(const QString& formName, const QString& table,
                                              const QString& caption = QStringLiteral("Kişiler"));
    // Runs Action on the next modal dialog once it runs its loop.
    void onNextModal(std::function<void(QDialog&)> action);

private:
    forms::FormRightsHook savedRights_;
};

} // namespace kb::test
