/*
 * Shared setup and helpers for the designer tests. The constructor installs the program's hooks,
 * seeds three guests and sets user level 7. The destructor deletes whatever design session is
 * still active and clears the form design hook. openKisi builds a standard form over KISILER with
 * an editor bound to ADI through dsDBG. design triggers the form's design action and returns the
 * active session only when it belongs to that form. drag and dropField send synthetic mouse and
 * drag events to a surface, and detail reads one column of a control's FORMDETAY row.
 */
#include "DesignFixture.h"

#include "designer/DesignSession.h"
#include "designer/DesignSurface.h"

#include "data/SqlLiterals.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "program/ProgramHooks.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace kb::test {

DesignTest::DesignTest()
{
    InstallProgramHooks();
    fillGuests(3);
    sdm().UserLevel = 7;
}

DesignTest::~DesignTest()
{
    // Deleting the still-active session ends design mode if a test left it open. Deleting null is
    // harmless.
    delete designer::DesignSession::active();
    // Clearing the hook keeps the next test from starting with a design hook already set.
    forms::formDesignHook() = {};
}

std::unique_ptr<forms::TFStdDev> DesignTest::openKisi(const QString& formName)
{
    auto form = newForm(formName, QStringLiteral("KISILER"));
    auto* edit = new QLineEdit(&form->recordPanel());
    edit->setObjectName(QStringLiteral("edtADI"));
    edit->setGeometry(10, 10, 150, 22);
    data::bindField(edit, form->findChild<data::DataSource*>(QStringLiteral("dsDBG")), QStringLiteral("ADI"));
    form->resize(640, 480);
    form->FormCreate();
    form->show();
    return form;
}

designer::DesignSession* DesignTest::design(forms::TFStdDev& form)
{
    form.action(QStringLiteral("AFormDizayn"))->trigger();
    designer::DesignSession* session = designer::DesignSession::active();
    // This returns null both when no session was made and when the active one belongs to another
    // form. The gate tests use that to detect a refusal.
    return session && &session->form() == &form ? session : nullptr;
}

QLineEdit* DesignTest::designedIn(forms::TFStdDev& form) { return form.findChild<QLineEdit*>(QStringLiteral("edtADI")); }

designer::DesignSurface& DesignTest::surface(designer::DesignSession& session) { return session.surface(); }

void DesignTest::drag(designer::DesignSurface& surface, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(&surface, Qt::LeftButton, modifiers, from);
    // The midpoint move gives the surface movement between press and release. Going from (20,20)
    // to (60,50), it passes through (40,35).
    QTest::mouseMove(&surface, (from + to) / 2);
    QTest::mouseMove(&surface, to);
    QTest::mouseRelease(&surface, Qt::LeftButton, modifiers, to);
}

void DesignTest::dropField(designer::DesignSurface& surface, const QString& source, const QString& field, QPoint at,
                           Qt::KeyboardModifiers modifiers)
{
    // The events are sent synchronously and never handed to a QDrag, so the test keeps ownership
    // of the mime data and frees it at the end of scope.
    std::unique_ptr<QMimeData> data(designer::DesignSurface::fieldMimeData(source, field));
    // The enter event comes first so the surface can accept the drag before the drop arrives.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(&surface, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(&surface, &drop);
}

QVariant DesignTest::detail(const QString& objectName, const QString& column, const QString& formName)
{
    // Checking that the row exists first makes a missing row return an invalid QVariant instead of
    // whatever scalar returns for no rows.
    if (count(QStringLiteral("FORMDETAY"), QStringLiteral("FORMADI=") + QuotedSql(formName) + QStringLiteral(" AND OBJEADI=")
                                                + QuotedSql(objectName)) == 0)
        return {};
    // The column name goes into the statement unquoted, while the form and object names are quoted
    // with QuotedSql.
    return scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM FORMDETAY WHERE FORMADI=") + QuotedSql(formName)
                  + QStringLiteral(" AND OBJEADI=") + QuotedSql(objectName));
}

} // namespace kb::test
