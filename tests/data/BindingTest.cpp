/*
 * Tests binding Qt widgets and a table model to a TDDSet through a DataSource, against a test
 * database holding an ODALAR table with two rooms. Each test opens the data set ordered by ODANO,
 * then binds widgets with bindField or wraps the source in DataSetModel. It checks that widgets
 * show the current record, that user input puts the data set into Edit and changes the field, and
 * that post stores the change. A ScriptedUserInterface captures messages, so tests can count
 * errors.
 */
#include "TestDatabase.h"
#include "core/ScriptedUserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetModel.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;

namespace {

// The widgets need an application; it is made for the first binding test and
// ended with the test run, before the program's exit handlers run.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // Creates one QApplication on the first call and does nothing on later calls; argc and argv
    // are static because QApplication keeps referring to them for its whole life.
    static void ensureApplication()
    {
        static int argc = 1;
        static char name[] = "data_tests";
        static char* argv[] = {name, nullptr};
        if (application_)
            return;
        // When no platform is chosen, the offscreen one lets widgets be made without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete application_;
        application_ = nullptr;
    }

private:
    static inline QApplication* application_ = nullptr;
};

// Registering from a namespace-scope initialiser adds the environment before the tests run; gtest
// owns and deletes the object.
const ::testing::Environment* const kApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplicationEnvironment::ensureApplication();
        // ADI holds at most 10 characters, which the too-long test relies on; room 102 gets a NULL
        // note.
        base.exec(QStringLiteral("CREATE TABLE ODALAR (ODANO INTEGER NOT NULL PRIMARY KEY, ADI NVARCHAR(10), "
                                 "AKTIF BIT, NOTLAR NTEXT, FIYAT FLOAT)"));
        base.exec(QStringLiteral("INSERT INTO ODALAR (ODANO,ADI,AKTIF,NOTLAR,FIYAT) VALUES "
                                 "(101,'Deniz',1,'manzaralı',1250.5),(102,'Bahçe',0,NULL,980)"));
        rooms.setConnection(&base.db());
        rooms.eTableName = QStringLiteral("ODALAR");
        rooms.eOrder = QStringLiteral("ODANO");
        source.setDataSet(&rooms);
        rooms.open();
    }

    QString stored(const char* column, int room)
    {
        return base.scalar(QStringLiteral("SELECT %1 FROM ODALAR WHERE ODANO = ?").arg(QLatin1String(column)), {room})
            .toString();
    }

    // Declared first so it is destroyed last, after rooms, which holds a pointer to its
    // connection.
    TestDatabase base;
    kb::ScriptedUserInterface user;
    // Built from user, so it has to be declared after it.
    kb::ScopedUserInterface scope{user};
    TDDSet rooms;
    DataSource source;
};

TEST_F(BindingTest, LineEditShowsTheRecordAndTypingEditsIt)
{
    QLineEdit edit;
    bindField(&edit, &source, QStringLiteral("ADI"));
    EXPECT_EQ(edit.text(), QStringLiteral("Deniz"));
    rooms.next();
    EXPECT_EQ(edit.text(), QStringLiteral("Bahçe"));

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Lale"));
    // Typing alone put the data set into Edit.
    EXPECT_EQ(rooms.state(), DataSetState::Edit);
    EXPECT_EQ(edit.text(), QStringLiteral("Lale")) << "starting the edit keeps what was typed";
    rooms.post();  // hands the pending text in first
    EXPECT_EQ(stored("ADI", 102), QStringLiteral("Lale"));
    EXPECT_EQ(edit.text(), QStringLiteral("Lale"));
    rooms.close();
    // Closing the data set empties the editor and makes it read-only.
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(BindingTest, TooLongTextIsReportedOnLeavingAndStopsThePost)
{
    QLineEdit edit;
    bindField(&edit, &source, QStringLiteral("ADI"));
    edit.selectAll();
    // 17 characters against the 10 allowed for ADI; Return hands the text to the field, which
    // rejects it with one error.
    QTest::keyClicks(&edit, QStringLiteral("Kral Dairesi Suit"));
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(user.texts(kb::MessageKind::Error).size(), 1);
    EXPECT_TRUE(user.texts(kb::MessageKind::Error)[0].contains(QStringLiteral("too long")));
    EXPECT_EQ(edit.text(), QStringLiteral("Kral Dairesi Suit")) << "kept for correction";
    // The field keeps the old value, and post fails while the rejected text waits in the editor.
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Deniz"));
    EXPECT_THROW(rooms.post(), std::exception);
    EXPECT_EQ(rooms.state(), DataSetState::Edit);
    EXPECT_EQ(stored("ADI", 101), QStringLiteral("Deniz"));
}

TEST_F(BindingTest, CheckBoxComboBoxAndMemoEditTheirFields)
{
    QCheckBox active;
    QComboBox name;
    name.addItems({QStringLiteral("Deniz"), QStringLiteral("Bahçe"), QStringLiteral("Kule")});
    QPlainTextEdit notes;
    bindField(&active, &source, QStringLiteral("AKTIF"));
    bindField(&name, &source, QStringLiteral("ADI"));
    bindField(&notes, &source, QStringLiteral("NOTLAR"));
    EXPECT_TRUE(active.isChecked());
    EXPECT_EQ(name.currentText(), QStringLiteral("Deniz"));
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("manzaralı"));

    active.click();
    EXPECT_EQ(rooms.state(), DataSetState::Edit);
    EXPECT_FALSE(rooms.fieldByName(QStringLiteral("AKTIF")).asBoolean());
    name.setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the test sends the signal a user's pick would.
    emit name.activated(2);
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Kule"));
    notes.moveCursor(QTextCursor::End);
    QTest::keyClicks(&notes, QStringLiteral(", sessiz"));
    rooms.post();
    EXPECT_EQ(stored("AKTIF", 101).toInt(), 0);
    EXPECT_EQ(stored("ADI", 101), QStringLiteral("Kule"));
    EXPECT_EQ(stored("NOTLAR", 101), QStringLiteral("manzaralı, sessiz"));
}

TEST_F(BindingTest, RefusedEditRevertsTheEditorSilently)
{
    // Only inserts are allowed, so typing into an existing record is refused.
    rooms.eAllowedUpdateKinds = TDDSet::ukInsert;
    QLineEdit edit;
    bindField(&edit, &source, QStringLiteral("ADI"));
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("Deniz"));
    EXPECT_EQ(rooms.state(), DataSetState::Browse);
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST_F(BindingTest, ModelShowsVisibleFieldsAndEditsThroughTheDataSet)
{
    rooms.fieldByName(QStringLiteral("NOTLAR")).setVisible(false);
    rooms.fieldByName(QStringLiteral("ADI")).setDisplayLabel(QStringLiteral("Oda Adı"));
    rooms.fieldByName(QStringLiteral("FIYAT")).setDisplayFormat(QStringLiteral("0.00"));
    DataSetModel model(&source);
    EXPECT_EQ(model.rowCount(), 2);
    // Five columns minus the hidden NOTLAR leave ODANO, ADI, AKTIF and FIYAT, so column 1 is ADI
    // and column 3 is FIYAT.
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Oda Adı"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Bahçe"));
    // The edit role gives the raw 980, not the value in the 0.00 display format.
    EXPECT_EQ(model.data(model.index(1, 3), Qt::EditRole).toString(), QStringLiteral("980"));
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Gül")));
    // Editing row 1 moved the data set to that record; record numbers count from 1.
    EXPECT_EQ(rooms.recNo(), 2);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Gül")) << "the edit shows at once";
    // Text that is not a number is refused for the float column with one error message.
    EXPECT_FALSE(model.setData(model.index(1, 3), QStringLiteral("bedava")));
    EXPECT_EQ(user.texts(kb::MessageKind::Error).size(), 1);
    rooms.post();
    EXPECT_EQ(stored("ADI", 102), QStringLiteral("Gül"));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    rooms.append();
    rooms.fieldByName(QStringLiteral("ODANO")).setValue(103);
    rooms.post();
    // Posting the appended row resets the model once, which then shows three rows.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    rooms.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(BindingTest, DataSourceSignalsStateDataAndRecordChanges)
{
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy data(&source, &DataSource::dataChanged);
    QSignalSpy record(&source, &DataSource::recordChanged);
    rooms.next();
    EXPECT_EQ(record.count(), 1);
    // A move to another record reports a null field, while a field change reports that field.
    EXPECT_EQ(record.takeFirst()[0].value<Field*>(), nullptr);
    rooms.edit();
    EXPECT_EQ(state.count(), 1);
    rooms.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Çam"));
    ASSERT_EQ(record.count(), 1);
    EXPECT_EQ(record.takeFirst()[0].value<Field*>(), &rooms.fieldByName(QStringLiteral("ADI")));
    rooms.post();
    rooms.close();
    // Across the whole sequence, dataChanged fired exactly once.
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(source.state(), DataSetState::Inactive);
}

} // namespace
