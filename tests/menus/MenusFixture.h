#pragma once

#include "ServicesFixture.h"
#include "menus/MenuCommands.h"

#include <QStringList>
#include <optional>

class QAction;
class QMenuBar;

namespace kb::test {

// A hotel database with the framework's tables, rows of TDMENU written by
// hand, and the command hooks recording what scripts ask of them.
class MenusTest : public ServicesTest {
protected:
    MenusTest();
    ~MenusTest() override;

    // A TDMENU row; a missing parent is stored as NULL.
    void addMenuRow(int menuId, const QString& formName, const QString& caption, std::optional<int> parent,
                    const QString& command = QString());

    // "FCSR ODALAR 0", "RaporHazirla X.RPR": what the hooks were asked.
    QStringList hookCalls;

private:
    menus::MenuScriptHooks savedHooks_;
};

// The captions of a menu's items, sub-items in brackets after their item:
// "Dosya[Yeni,Aç[Son]],Raporlar".
QString menuOutline(QMenuBar& menu);

// The item reached by captions from the menu bar; null when the path breaks.
QAction* itemAt(QMenuBar& menu, const QStringList& captions);

} // namespace kb::test
