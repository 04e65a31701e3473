#pragma once

#include "FormsFixture.h"

#include "forms/TFStdDev.h"

#include <QPoint>
#include <memory>

class QLineEdit;

namespace kb::designer {
class DesignSession;
class DesignSurface;
}

namespace kb::test {

// The program's hooks installed, guests in KISILER and a supervisor of level
// 7 logged in; standard forms "FKisi" over KISILER with a designed-in editor
// "edtADI" on the record panel, switched into design mode by their action.
class DesignTest : public FormsTest {
protected:
    DesignTest();
    ~DesignTest() override;

    // Made, created and shown as the program opens a form.
    std::unique_ptr<forms::TFStdDev> openKisi(const QString& formName = QStringLiteral("FKisi"));
    // "Form Tasarımı Aktif"; the session made, or null when refused.
    designer::DesignSession* design(forms::TFStdDev& form);

    static QLineEdit* designedIn(forms::TFStdDev& form);
    static designer::DesignSurface& surface(designer::DesignSession& session);
    // A press, a move and a release on the surface, as a mouse drag.
    static void drag(designer::DesignSurface& surface, QPoint from, QPoint to,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The field list's drag of a field dropped at a point of the surface.
    static void dropField(designer::DesignSurface& surface, const QString& source, const QString& field, QPoint at,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // FORMDETAY's column of a control's row; invalid when it has no row.
    QVariant detail(const QString& objectName, const QString& column, const QString& formName = QStringLiteral("FKisi"));
};

} // namespace kb::test
