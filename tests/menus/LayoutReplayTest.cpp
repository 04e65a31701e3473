// The replay of a form's FORMDETAY rows at show: controls made, bound, moved,
// parented, and the rows that cannot be replayed reported together.
#include "MenusFixture.h"

#include "designer/LayoutReplay.h"
#include "designer/TZenvaroDesigner.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kb::test {
namespace {

using designer::LayoutRow;

// Fixture for a form named FNotlar. It holds dataset tNotlar over NOTLAR, data source dsNotlar, a
// designed-in editor edtMetin and a panel Panel3, so that replayed rows have existing names to
// bind to and parent under.
class LayoutReplayTest : public MenusTest {
protected:
    LayoutReplayTest()
    {
        exec(QStringLiteral("CREATE TABLE NOTLAR ([ID] [int] NOT NULL PRIMARY KEY, [METIN] [nvarchar] (50) NULL, [ODA] [int] NULL)"));
        // Row 1 points at room 102. The lookup test expects that room's name, "Bir Yüz İki",
        // rather than the first room.
        exec(QStringLiteral("INSERT INTO NOTLAR VALUES (1, 'Havlu', 102)"));
        exec(QStringLiteral("CREATE TABLE ODA ([ODAID] [int] NOT NULL PRIMARY KEY, [ODAADI] [nvarchar] (20) NULL)"));
        exec(QStringLiteral("INSERT INTO ODA VALUES (101, 'Bir Yüz Bir'), (102, 'Bir Yüz İki')"));
        form.setObjectName(QStringLiteral("FNotlar"));
        form.resize(400, 300);
        // The dataset and the data source are children of the form, so a replayed row can find
        // them by object name.
        notes = new data::TDDSet(&form);
        notes->setObjectName(QStringLiteral("tNotlar"));
        notes->setConnection(&sdm().DB);
        notes->setCommandText(QStringLiteral("SELECT * FROM NOTLAR"));
        auto* source = new data::DataSource(&form);
        source->setObjectName(QStringLiteral("dsNotlar"));
        source->setDataSet(notes);
        // With auto-edit on, typing into a bound editor can put the dataset into edit mode. The
        // typing check near the end relies on this.
        source->setAutoEdit(true);
        // The dataset is opened before any replay, so newly bound controls show record 1 as soon
        // as they are made.
        notes->open();
        designedIn = new QLineEdit(&form);
        designedIn->setObjectName(QStringLiteral("edtMetin"));
        designedIn->setGeometry(5, 5, 80, 20);
        panel = new QFrame(&form);
        panel->setObjectName(QStringLiteral("Panel3"));
        panel->setGeometry(0, 100, 400, 200);
    }

    // Builds a row from a QRect's left, top, width and height. An empty parent name places the
    // control on the form itself, as the rows without a parent show.
    static LayoutRow row(const char* name, const char* className, QRect place, const char* parent = "")
    {
        LayoutRow r;
        r.objectName = QString::fromUtf8(name);
        r.className = QString::fromUtf8(className);
        r.parentName = QString::fromUtf8(parent);
        r.left = place.left();
        r.top = place.top();
        r.width = place.width();
        r.height = place.height();
        return r;
    }

    // Returns one text for each problem row. An empty list means every row was applied.
    QStringList replay(const QList<LayoutRow>& rows) { return designer::ReplayLayout(form, rows, &sdm().DB); }

    // The form is a value member and owns every widget the tests make or replay, so they are
    // destroyed together with the fixture.
    QWidget form;
    data::TDDSet* notes = nullptr;
    QLineEdit* designedIn = nullptr;
    QFrame* panel = nullptr;
};

TEST_F(LayoutReplayTest, NewControlsAreMadeBoundAndPlacedInTheirParent)
{
    LayoutRow text = row("cxDBTextEdit1", "TcxDBTextEdit", {10, 20, 120, 22}, "Panel3");
    text.dataSourceName = QStringLiteral("dsNotlar");
    text.fieldName = QStringLiteral("METIN");
    // The lookup gets tab order 1 and the text edit gets 2. The focus chain check below expects
    // the lookup to be followed by the editor.
    text.tabOrder = 2;
    LayoutRow label = row("cxLabel1", "TcxLabel", {10, 0, 120, 18}, "Panel3");
    label.caption = QStringLiteral("Not :");
    LayoutRow kind = row("cxDBComboBox1", "TcxDBComboBox", {140, 20, 100, 22}, "Panel3");
    // The choices are separated by CRLF and end with one. The combo is expected to hold two items,
    // so the trailing break adds no empty item.
    kind.choices = QStringLiteral("Acil\r\nNormal\r\n");
    LayoutRow room = row("cxDBLookupComboBox1", "TcxDBLookupComboBox", {250, 20, 120, 22}, "Panel3");
    room.dataSourceName = QStringLiteral("dsNotlar");
    room.fieldName = QStringLiteral("ODA");
    // The list query fills the lookup. ODAID values are matched against the row's ODA field (102),
    // and the matching ODAADI is displayed.
    room.listSql = QStringLiteral("SELECT ODAID, ODAADI FROM ODA ORDER BY ODAID");
    room.listField = QStringLiteral("ODAADI");
    room.keyField = QStringLiteral("ODAID");
    room.tabOrder = 1;

    EXPECT_TRUE(replay({text, label, kind, room}).isEmpty());
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), panel);
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 120, 22));
    EXPECT_EQ(edit->text(), QStringLiteral("Havlu"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(), QStringLiteral("Not :"));
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("cxDBComboBox1"))->count(), 2);

    auto* lookup = form.findChild<QComboBox*>(QStringLiteral("cxDBLookupComboBox1"));
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Bir Yüz İki"));
    // The list was made with a name of the naming rule, and is a component of the form.
    EXPECT_NE(form.findChild<data::TDDSet*>(QStringLiteral("DDSet1")), nullptr);
    EXPECT_NE(form.findChild<data::DataSource*>(QStringLiteral("DataSource1")), nullptr);
    // Focus order follows tabOrder 1, then 2, not the order in which the rows were passed.
    EXPECT_EQ(lookup->nextInFocusChain(), edit);

    // Typing into the made editor writes the record.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Yorgan"));
    // Tab moves focus out of the editor before post is called. The test expects post to write the
    // typed text.
    QTest::keyClick(edit, Qt::Key_Tab);
    notes->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE ID=1")).toString(), QStringLiteral("Yorgan"));
}

TEST_F(LayoutReplayTest, ADesignedInControlIsOnlyMovedResizedOrHidden)
{
    // The row names the existing edtMetin and gives it a binding and a class. The test expects
    // only the geometry and the visibility to be applied.
    LayoutRow moved = row("edtMetin", "TcxDBTextEdit", {30, 40, 150, 24});
    moved.dataSourceName = QStringLiteral("dsNotlar");
    moved.fieldName = QStringLiteral("METIN");
    moved.visible = false;
    // The form is shown first, so isVisible reports the row's visible=false rather than an unshown
    // parent.
    form.show();
    EXPECT_TRUE(replay({moved}).isEmpty());
    EXPECT_EQ(designedIn->geometry(), QRect(30, 40, 150, 24));
    EXPECT_FALSE(designedIn->isVisible());
    // Its binding stays as designed: none.
    EXPECT_TRUE(designedIn->text().isEmpty());
    EXPECT_EQ(designedIn->parentWidget(), &form);
}

TEST_F(LayoutReplayTest, RowsThatCannotBeReplayedAreNamedAndTheRestApplies)
{
    // Each row exercises one case: Grid1 has a class that cannot be made, A and B name each other
    // as parent, Lost names a missing parent, Twice appears twice, and the last row has no name.
    const QStringList problems = replay({
        row("Grid1", "TcxGrid", {0, 0, 10, 10}),
        row("A", "TcxLabel", {1, 1, 50, 20}, "B"),
        row("B", "TcxLabel", {2, 2, 50, 20}, "A"),
        row("Lost", "TcxLabel", {3, 3, 50, 20}, "NoSuchPanel"),
        row("Twice", "TcxLabel", {4, 4, 50, 20}),
        row("Twice", "TcxLabel", {5, 5, 60, 20}),
        row("", "TcxLabel", {6, 6, 50, 20}),
    });
    // Only three rows are reported: the unmakeable class, the nameless row and the parent cycle.
    // The cycle text comes last even though B precedes the nameless row, and Lost and the
    // duplicate Twice are not reported.
    ASSERT_EQ(problems.size(), 3) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.at(0).startsWith(QStringLiteral("Grid1: "))) << problems.at(0).toStdString();
    EXPECT_TRUE(problems.at(0).contains(QStringLiteral("TcxGrid")));
    EXPECT_TRUE(problems.at(1).contains(QStringLiteral("TcxLabel")));  // the row without a name
    EXPECT_TRUE(problems.at(2).startsWith(QStringLiteral("B: ")));     // the cycle is broken on the form
    // The cycle is broken at B, which goes onto the form, while A keeps B as its parent.
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("A"))->parentWidget()->objectName(), QStringLiteral("B"));
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("B"))->parentWidget(), &form);
    // A missing parent places the control on the form without adding a problem.
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Lost"))->parentWidget(), &form);
    // Both Twice rows end up as one label, and the later row's geometry is the one kept.
    EXPECT_EQ(form.findChildren<QLabel*>(QStringLiteral("Twice")).size(), 1);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Twice"))->geometry(), QRect(5, 5, 60, 20));
}

TEST_F(LayoutReplayTest, NewNamesTakeTheLowestFreeNumber)
{
    // Numbers 1, 2 and 4 are taken, so 3 is the lowest free one. The name is the class name
    // without its leading T: TcxDBTextEdit gives cxDBTextEdit3, and TBitBtn, with no name taken,
    // gives BitBtn1.
    for (const char* taken : {"cxDBTextEdit1", "cxDBTextEdit2", "cxDBTextEdit4"})
        (new QLineEdit(&form))->setObjectName(QString::fromLatin1(taken));
    EXPECT_EQ(designer::NewComponentName(form, QStringLiteral("TcxDBTextEdit")), QStringLiteral("cxDBTextEdit3"));
    EXPECT_EQ(designer::NewComponentName(form, QStringLiteral("TBitBtn")), QStringLiteral("BitBtn1"));
}

TEST_F(LayoutReplayTest, PrepareDesignReplaysTheStoredRowsBeforeTheScriptSeesThem)
{
    // UST is the top, SOL the left, YUKSEKLIK the height and GENISLIK the width, so row 1 becomes
    // QRect(12, 8, 140, 22). TABLOADI carries the data source name. Row 3 belongs to another form
    // and must not be replayed.
    exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, OBJEADI, CLASSNAME, PARENT, UST, SOL, YUKSEKLIK, GENISLIK, "
                        "GORUNUR, SIRALAMA, TABLOADI, ALANADI) VALUES "
                        "(1, 'FNotlar', 'cxDBTextEdit1', 'TcxDBTextEdit', 'Panel3', 8, 12, 22, 140, 1, 0, 'dsNotlar', 'METIN'), "
                        "(2, 'FNotlar', 'Grid1', 'TcxGrid', '', 0, 0, 10, 10, 1, 0, NULL, NULL), "
                        "(3, 'BaskaForm', 'cxLabel1', 'TcxLabel', '', 0, 0, 10, 10, 1, 0, NULL, NULL)"));
    // The form script reads cxDBTextEdit1.Text, so the control must already exist and be bound
    // when the script routine runs.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, FSCRIPT) VALUES ('FNotlar', "
                        "'procedure onFormBeforeShow; begin ShowMessage(cxDBTextEdit1.Text); end;')"));
    auto* designer = new designer::TZenvaroDesigner(form);
    designer->PrepareDesign();
    ASSERT_NE(form.findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit1")), nullptr);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit1"))->geometry(), QRect(12, 8, 140, 22));
    // The row that belongs to BaskaForm made no label on FNotlar.
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("cxLabel1")), nullptr);
    // One message for the rows that could not be replayed.
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Error).first().contains(QStringLiteral("Grid1: ")));
    // Clearing the messages leaves only the script's own output to be compared.
    user.clear();
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("onFormBeforeShow")));
    // The script sees the replayed editor bound to record 1, whose METIN is Havlu.
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Havlu")});
}

} // namespace
} // namespace kb::test
