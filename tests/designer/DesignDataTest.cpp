// The inspector's data additions ("<Yeni Veri Kaynağı>", "<Yeni Alan>") and
// saving: every column of a row, one transaction, look-up lists.
#include "DesignFixture.h"

#include "designer/DesignDataSources.h"
#include "designer/DesignSession.h"
#include "designer/DesignSurface.h"
#include "designer/TFObjectInspector.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kb::test {
namespace {

using designer::DesignSession;
using designer::TFObjectInspector;

// Each test here begins with the "FKisi" form opened and already in design mode; the ASSERT in
// SetUp stops the test when the gates refuse, so no test body runs with a null session.
class DesignDataTest : public DesignTest {
protected:
    void SetUp() override
    {
        form = openKisi();
        session = design(*form);
        ASSERT_NE(session, nullptr);
    }

    // The fixture owns the form. The session is only borrowed from DesignSession::active(), and
    // ~DesignTest deletes the active session.
    std::unique_ptr<forms::TFStdDev> form;
    DesignSession* session = nullptr;
};

// NewFieldStatement is a free function, so this test needs neither the form nor the session from
// SetUp. It checks only the generated text and whether the call throws.
TEST_F(DesignDataTest, NewFieldStatementsUseThePartsTypesAndRefuseNamesThatAreNotIdentifiers)
{
    const struct {
        const char* table;
        const char* field;
        const char* type;
        // A null statement marks a row whose table name, field name or type must make
        // NewFieldStatement throw instead of returning text.
        const char* statement;  // null: refused
    } cases[] = {
        {"KISILER", "NOTU", "String", "ALTER TABLE KISILER ADD [NOTU] NVARCHAR (100)"},
        {"KISILER", "SAYI", "Integer", "ALTER TABLE KISILER ADD [SAYI] INTEGER"},
        {"KISILER", "ORAN", "Float", "ALTER TABLE KISILER ADD [ORAN] FLOAT"},
        {"[dbo].[KISILER]", "GUN", "DateTime", "ALTER TABLE dbo.KISILER ADD [GUN] DATETIME"},
        {"KISILER", "ACIKLAMA", "Blob", "ALTER TABLE KISILER ADD [ACIKLAMA] NTEXT"},
        {"KISILER", "X] INT; DROP TABLE KISILER --", "String", nullptr},
        {"KISILER; DROP TABLE USER", "NOTU", "String", nullptr},
        {"KISILER", "NOTU", "Money", nullptr},
    };
    // Worked rows: "[dbo].[KISILER]" loses its brackets and becomes dbo.KISILER, while the field
    // is always wrapped as [GUN]. String maps to NVARCHAR (100) and Blob to NTEXT. "Money" is not
    // among the types, so that row is refused.
    for (const auto& c : cases) {
        // The trace names the field, so a failure shows which row of the table broke.
        SCOPED_TRACE(c.field);
        if (c.statement) {
            EXPECT_EQ(designer::NewFieldStatement(QString::fromLatin1(c.table), QString::fromLatin1(c.field),
                                                  QString::fromLatin1(c.type)),
                      QString::fromLatin1(c.statement));
        } else {
            // std::exception as the expected type accepts any exception derived from it, not one
            // exact class.
            EXPECT_THROW(designer::NewFieldStatement(QString::fromLatin1(c.table), QString::fromLatin1(c.field),
                                                     QString::fromLatin1(c.type)),
                         std::exception);
        }
    }
}

TEST_F(DesignDataTest, YeniAlanAddsTheColumnAndBindsTheControlToIt)
{
    // The setValue calls below act on the control just made. The test relies on createControl
    // leaving the new control as the one the inspector edits.
    QWidget* edit = surface(*session).createControl(QStringLiteral("TcxDBTextEdit"), QRect(10, 60, 100, 20));
    TFObjectInspector& inspector = session->inspector();
    // The data source has to be set before DataField, because the new field is added to the table
    // behind dsDBG.
    ASSERT_TRUE(inspector.setValue(QStringLiteral("DataSource"), QStringLiteral("dsDBG")));
    // The handler is registered before the setValue that opens the modal dialog, and it runs
    // inside that call. It finds the editors by object name, fills them, and accepts.
    onNextModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Alan"));
        dialog.findChild<QLineEdit*>(QStringLiteral("FieldName"))->setText(QStringLiteral("NOTU"));
        dialog.findChild<QComboBox*>(QStringLiteral("FieldType"))->setCurrentText(QStringLiteral("String"));
        dialog.accept();
    });
    // kNewField is not a field name. Passing it as the DataField value opens the "Yeni Alan"
    // dialog.
    ASSERT_TRUE(inspector.setValue(QStringLiteral("DataField"), TFObjectInspector::kNewField));
    exec(QStringLiteral("UPDATE KISILER SET NOTU='Geç çıkış'"));
    // COUNT(NOTU) counts only non-null values. After the UPDATE every row has one, so the result
    // is 3, matching fillGuests(3), and this proves the column now exists in KISILER.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(NOTU) FROM KISILER")).toInt(), 3);
    EXPECT_EQ(edit->findChild<data::FieldBinding*>()->fieldName(), QStringLiteral("NOTU"));
    // The form's list data set must also know the new field, not just the database table.
    EXPECT_NE(form->listDataSet().findField(QStringLiteral("NOTU")), nullptr);

    // A name that is not an identifier changes nothing.
    onNextModal([](QDialog& dialog) {
        // No type is chosen this time, so the name alone has to cause the refusal.
        dialog.findChild<QLineEdit*>(QStringLiteral("FieldName"))->setText(QStringLiteral("A] INT; DROP TABLE KISILER --"));
        dialog.accept();
    });
    EXPECT_FALSE(inspector.setValue(QStringLiteral("DataField"), TFObjectInspector::kNewField));
    EXPECT_EQ(count(QStringLiteral("KISILER")), 3);
    // Exactly one error: the successful addition above reported none, and the refused name reports
    // one.
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
}

TEST_F(DesignDataTest, YeniVeriKaynagiMakesAnOpenDataSourceOnlyFromASelect)
{
    auto* lookup = surface(*session).createControl(QStringLiteral("TcxDBLookupComboBox"), QRect(10, 60, 120, 20));
    TFObjectInspector& inspector = session->inspector();
    // The SQL editor of the new-data-source dialog is found by its object name.
    onNextModal([](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("SQL"))->setPlainText(QStringLiteral("DELETE FROM KISILER"));
        dialog.accept();
    });
    EXPECT_FALSE(inspector.setValue(QStringLiteral("ListSource"), TFObjectInspector::kNewDataSource));
    // The row count stays 3, so the DELETE was refused without being executed.
    EXPECT_EQ(count(QStringLiteral("KISILER")), 3);

    onNextModal([](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("SQL"))->setPlainText(QStringLiteral("SELECT ID, ADI FROM KISILER ORDER BY ID"));
        dialog.accept();
    });
    ASSERT_TRUE(inspector.setValue(QStringLiteral("ListSource"), TFObjectInspector::kNewDataSource));
    // The new source and its data set get the first free names, DataSource1 and DDSet1. The data
    // set must already be active, so the lookup has rows to list.
    auto* source = form->findChild<data::DataSource*>(QStringLiteral("DataSource1"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->dataSet()->objectName(), QStringLiteral("DDSet1"));
    EXPECT_TRUE(source->dataSet()->active());
    // The list and key fields come from the lookup's own SELECT. DataSource and DataField bind the
    // value to the form's record through dsDBG.
    ASSERT_TRUE(inspector.setValue(QStringLiteral("ListFieldNames"), QStringLiteral("ADI")));
    ASSERT_TRUE(inspector.setValue(QStringLiteral("KeyFieldNames"), QStringLiteral("ID")));
    ASSERT_TRUE(inspector.setValue(QStringLiteral("DataSource"), QStringLiteral("dsDBG")));
    ASSERT_TRUE(inspector.setValue(QStringLiteral("DataField"), QStringLiteral("MUSTERIOTOID")));
    EXPECT_EQ(qobject_cast<QComboBox*>(lookup)->count(), 4);

    // The expected row names the lookup cxDBLookupComboBox1, which is its class name without the
    // leading T plus 1.
    ASSERT_TRUE(session->save());
    EXPECT_EQ(detail(QStringLiteral("cxDBLookupComboBox1"), QStringLiteral("LVERIKAYNAGI")).toString(), QStringLiteral("DataSource1"));
    EXPECT_EQ(detail(QStringLiteral("cxDBLookupComboBox1"), QStringLiteral("LLISTEALANI")).toString(), QStringLiteral("ADI"));
    EXPECT_EQ(detail(QStringLiteral("cxDBLookupComboBox1"), QStringLiteral("LKEYALANI")).toString(), QStringLiteral("ID"));
    EXPECT_EQ(detail(QStringLiteral("cxDBLookupComboBox1"), QStringLiteral("LTABLOSQL")).toString(),
              QStringLiteral("SELECT ID, ADI FROM KISILER ORDER BY ID"));
    // ALANTIPI holds the type of the bound field MUSTERIOTOID, not of the list's fields.
    EXPECT_EQ(detail(QStringLiteral("cxDBLookupComboBox1"), QStringLiteral("ALANTIPI")).toString(), QStringLiteral("TIntegerField"));
}

TEST_F(DesignDataTest, LabelsKeepTheirCaptionAndAFailedSaveWritesNothing)
{
    designer::DesignSurface& area = surface(*session);
    // Each setValue acts on the control created just before it.
    area.createControl(QStringLiteral("TcxLabel"), QRect(10, 60, 80, 20));
    ASSERT_TRUE(session->inspector().setValue(QStringLiteral("Caption"), QStringLiteral("Not :")));
    area.createControl(QStringLiteral("TcxDBComboBox"), QRect(100, 60, 80, 20));
    // Items are typed separated by ';' and saved one per line, so "Acil;Normal" is stored as
    // "Acil\r\nNormal".
    ASSERT_TRUE(session->inspector().setValue(QStringLiteral("Items"), QStringLiteral("Acil;Normal")));

    // The script column is gone: the whole save is taken back.
    exec(QStringLiteral("ALTER TABLE FORMLAR DROP COLUMN SCRIPTEVENTS"));
    EXPECT_FALSE(session->save());
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_EQ(count(QStringLiteral("FORMDETAY")), 0);
    EXPECT_TRUE(session->hasChanges());

    // Once the column is back, the same session saves again without repeating any edits, and
    // hasChanges turns false.
    exec(QStringLiteral("ALTER TABLE FORMLAR ADD SCRIPTEVENTS [ntext] NULL"));
    ASSERT_TRUE(session->save());
    EXPECT_EQ(detail(QStringLiteral("cxLabel1"), QStringLiteral("CAPTION")).toString(), QStringLiteral("Not :"));
    EXPECT_EQ(detail(QStringLiteral("cxDBComboBox1"), QStringLiteral("SECIMLISTESI")).toString(), QStringLiteral("Acil\r\nNormal"));
    EXPECT_FALSE(session->hasChanges());
}

} // namespace
} // namespace kb::test
