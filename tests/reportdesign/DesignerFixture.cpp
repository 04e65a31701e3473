/*
 * Sets up the state and helpers shared by the designer tests. The constructor seeds a level-7
 * user, one folio row, an empty KASA table and three sales. designer() creates the window that a
 * test drives, and runFirstLine() puts a statement into that window's memo and runs it with F2.
 * onNextModal() lets a test act inside a modal dialog from the event loop, and shoot() saves
 * screenshots when asked to. runFirstLine() works through the single window held in designer_, so
 * designer() must be called first.
 */
#include "DesignerFixture.h"

#include "data/Schema.h"
#include "reportdesign/TFRaporTas.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace kb::test {

// Level 7 is the lowest level the list-editing test accepts. The seeded rows fix the counts the
// tests expect: one FOLYOISL row (Listelenen : 1), three sales K1–K3 (three records and three XML
// rows) with only K2 named Kahve, and K1 and K3 in group G1.
DesignerTest::DesignerTest()
{
    sdm().UserCode = QStringLiteral("S");
    sdm().UserLevel = 7;
    EnsureFrameworkTables();
    exec(QStringLiteral("INSERT INTO FOLYOISL (FOLYOISLID, FOLYONO, KISINO, ACIKLAMA, BORC) VALUES (1, 1, '101', 'Oda', 50)"));
    // KASA starts empty; only its three columns matter, because the table-structure test prints
    // them as Integer, String(10) and Float.
    exec(QStringLiteral("CREATE TABLE KASA (ID int, ODA nvarchar(10), TUTAR float)"));
    addSale(QStringLiteral("K1"), QStringLiteral("G1"), QStringLiteral("A"), QStringLiteral("Çay"), 1, 10, 0.1);
    addSale(QStringLiteral("K2"), QStringLiteral("G2"), QStringLiteral("A"), QStringLiteral("Kahve"), 2, 30, 0.2);
    addSale(QStringLiteral("K3"), QStringLiteral("G1"), QStringLiteral("B"), QStringLiteral("Su"), 3, 5, 0);
}

DesignerTest::~DesignerTest()
{
    // designer_ stays empty in tests that never call designer(), and then there is nothing to
    // close.
    if (designer_) {
        // Closing asks whether unsaved changes may go.
        user.answerConfirm(true);
        designer_->close();
    }
}

reports::TFRaporTas& DesignerTest::designer(const QStringList& memo)
{
    // Assigning a new window destroys the previous one, so a reference returned by an earlier call
    // must not be used after this one.
    designer_ = std::make_unique<reports::TFRaporTas>();
    designer_->setMemoLines(memo);
    designer_->show();
    // Making the window active lets QTest key clicks and shortcuts reach it.
    QApplication::setActiveWindow(designer_.get());
    return *designer_;
}

void DesignerTest::runFirstLine(const QString& sql)
{
    QStringList lines = designer_->memoLines();
    if (lines.isEmpty())
        lines << sql;
    else
        lines[0] = sql;
    designer_->setMemoLines(lines);
    // F2 is the designer's run key; the result then lands in resultQuery().
    QTest::keyClick(designer_->MM, Qt::Key_F2);
}

void DesignerTest::onNextModal(std::function<void(QDialog&)> action)
{
    // A zero-delay timer fires only once the event loop turns, which happens inside the modal
    // dialog's own exec(), so by then the dialog is the active modal widget. If no modal widget is
    // open or it is not a QDialog, the action is dropped.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            action(*dialog);
    });
}

void DesignerTest::shoot(QWidget& widget, const QString& fileName)
{
    // Pictures are taken only when KB_SHOT_DIR is set and non-empty; otherwise the call does
    // nothing.
    if (const QString folder = qEnvironmentVariable("KB_SHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        // Charts and legends lay themselves out from the event loop.
        QApplication::processEvents();
        widget.grab().save(QDir(folder).filePath(fileName));
    }
}

} // namespace kb::test
