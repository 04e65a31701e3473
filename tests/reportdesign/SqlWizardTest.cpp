// The visual SQL builder of the wizard page, and what it sends to the design.
#include "DesignerFixture.h"

#include "data/TDDSet.h"
#include "reportdesign/SqlBuilderQuery.h"
#include "reportdesign/SqlBuilderView.h"
#include "reportdesign/TFRaporTas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kb::test {
namespace {

using reports::BuilderColumnList;
using reports::SqlBuilderQuery;
using reports::SqlBuilderView;

// Each test gets a GRUPLAR table with the rows G1 and G2, so that GRUP values in SATIS can be
// joined to its KODU column. SATIS is not created here.
class SqlWizardTest : public DesignerTest {
protected:
    SqlWizardTest()
    {
        exec(QStringLiteral("CREATE TABLE GRUPLAR (KODU nvarchar(10), ADI nvarchar(20))"));
        exec(QStringLiteral("INSERT INTO GRUPLAR VALUES ('G1', 'Sıcak')"));
        exec(QStringLiteral("INSERT INTO GRUPLAR VALUES ('G2', 'Soğuk')"));
    }

    // The single click selects the item before the double click adds it. Scrolling first keeps the
    // item's rectangle inside the viewport. A failed ASSERT_EQ only returns from this helper, and
    // the calling test goes on.
    static void doubleClickTable(SqlBuilderView& builder, const QString& table)
    {
        const QList<QListWidgetItem*> items = builder.tableList->findItems(table, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << table.toStdString();
        builder.tableList->scrollToItem(items.first());
        const QPoint point = builder.tableList->visualItemRect(items.first()).center();
        QTest::mouseClick(builder.tableList->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(builder.tableList->viewport(), Qt::LeftButton, {}, point);
    }

    // Drops a column of one table onto a column of another, as a drag with the mouse ends.
    static void dragColumn(SqlBuilderView& builder, const QString& fromTable, const QString& fromColumn, const QString& ontoTable,
                           const QString& ontoColumn)
    {
        BuilderColumnList* target = builder.columnList(ontoTable);
        ASSERT_NE(target, nullptr);
        // Both the scroll and the drop point come from value(0), which is null when the target
        // column is not in the list.
        target->scrollToItem(target->findItems(ontoColumn, Qt::MatchExactly).value(0));
        QMimeData data;
        // The payload is the source table and column separated by a newline and encoded as UTF-8,
        // under the list's own MIME type.
        data.setData(BuilderColumnList::MimeType, (fromTable + QLatin1Char('\n') + fromColumn).toUtf8());
        const QPoint point = target->visualItemRect(target->findItems(ontoColumn, Qt::MatchExactly).value(0)).center();
        // The enter event is sent before the drop, in the same order a real drag would produce.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &drop);
    }

    static void tick(SqlBuilderView& builder, const QString& table, const QString& column)
    {
        // The check state is set on the item directly rather than by clicking. A missing column
        // yields a null item here.
        builder.columnList(table)->findItems(column, Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    }
};

TEST_F(SqlWizardTest, TheBuilderJoinsByDraggingAndSendsItsSelectToTheDesign)
{
    reports::TFRaporTas& window = designer({QStringLiteral("eski satır")});
    // The builder sits on page 1 of PC. The test comes back to page 0 later.
    window.PC->setCurrentIndex(1);
    SqlBuilderView& builder = *window.Builder;
    EXPECT_FALSE(builder.tableList->findItems(QStringLiteral("SATIS"), Qt::MatchExactly).isEmpty());
    doubleClickTable(builder, QStringLiteral("SATIS"));
    doubleClickTable(builder, QStringLiteral("GRUPLAR"));
    dragColumn(builder, QStringLiteral("SATIS"), QStringLiteral("GRUP"), QStringLiteral("GRUPLAR"), QStringLiteral("KODU"));
    EXPECT_EQ(builder.joinList->count(), 1);
    tick(builder, QStringLiteral("SATIS"), QStringLiteral("KODU"));
    tick(builder, QStringLiteral("GRUPLAR"), QStringLiteral("ADI"));

    // The same column combo feeds both parts. First it is set to ADET with ">=" and the value 2
    // for the condition, then to KODU with descending order for the ORDER BY.
    builder.cbColumn->setCurrentText(QStringLiteral("SATIS.ADET"));
    builder.cbOperator->setCurrentText(QStringLiteral(">="));
    QTest::keyClicks(builder.eValue, QStringLiteral("2"));
    QTest::mouseClick(builder.btnAddCondition, Qt::LeftButton);
    builder.cbColumn->setCurrentText(QStringLiteral("SATIS.KODU"));
    builder.cbDescending->setChecked(true);
    QTest::mouseClick(builder.btnAddOrder, Qt::LeftButton);
    QTest::mouseClick(builder.btnSqlHazirla, Qt::LeftButton);
    // The value is quoted as '2' even though it is a number. The "TOP 100" prefix matches what
    // WizardSelectText adds to a statement.
    EXPECT_EQ(builder.mmSql->toPlainText(), QStringLiteral("SELECT TOP 100 [SATIS].[KODU], [GRUPLAR].[ADI]\n"
                                                           "FROM [SATIS]\n"
                                                           "INNER JOIN [GRUPLAR] ON [SATIS].[GRUP] = [GRUPLAR].[KODU]\n"
                                                           "WHERE [SATIS].[ADET] >= '2'\n"
                                                           "ORDER BY [SATIS].[KODU] DESC"));
    DesignerTest::shoot(window, QStringLiteral("designer-wizard.png"));

    // Sending the statement to the design returns to page 0 and puts the SELECT, joined onto one
    // line, above the memo's old line, which is kept.
    QTest::mouseClick(builder.btnTasarimaGonder, Qt::LeftButton);
    EXPECT_EQ(window.PC->currentIndex(), 0);
    ASSERT_EQ(window.memoLines().size(), 2);
    EXPECT_FALSE(window.memoLines().first().contains(QLatin1Char('\n')));
    EXPECT_EQ(window.memoLines().last(), QStringLiteral("eski satır"));

    // F2 in the memo runs the statement. The two joined rows come back with KODU ordered
    // descending, the first being K3 with group "Sıcak".
    QTest::keyClick(window.MM, Qt::Key_F2);
    data::TDDSet* result = window.resultQuery();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->recordCount(), 2);
    result->first();
    EXPECT_EQ(result->fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("K3"));
    EXPECT_EQ(result->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Sıcak"));
    result->next();
    EXPECT_EQ(result->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Soğuk"));
}

TEST_F(SqlWizardTest, ADropOnTheSameTableOrTwiceMakesNoJoin)
{
    reports::TFRaporTas& window = designer();
    SqlBuilderView& builder = *window.Builder;
    doubleClickTable(builder, QStringLiteral("SATIS"));
    doubleClickTable(builder, QStringLiteral("GRUPLAR"));
    // Adding SATIS a second time is ignored, and the tables keep the order in which they were
    // first added.
    doubleClickTable(builder, QStringLiteral("SATIS"));
    EXPECT_EQ(builder.query().tables(), (QStringList{QStringLiteral("SATIS"), QStringLiteral("GRUPLAR")}));
    // The first drop stays within SATIS and makes no join. The second creates the GRUPLAR–SATIS
    // join. The third drops the same pair in reverse, so the count stays at 1.
    dragColumn(builder, QStringLiteral("SATIS"), QStringLiteral("GRUP"), QStringLiteral("SATIS"), QStringLiteral("KODU"));
    dragColumn(builder, QStringLiteral("GRUPLAR"), QStringLiteral("KODU"), QStringLiteral("SATIS"), QStringLiteral("GRUP"));
    dragColumn(builder, QStringLiteral("SATIS"), QStringLiteral("GRUP"), QStringLiteral("GRUPLAR"), QStringLiteral("KODU"));
    EXPECT_EQ(builder.joinList->count(), 1);
}

TEST(SqlBuilderQueryTest, ValuesAreQuotedAndNamesBracketed)
{
    SqlBuilderQuery query;
    ASSERT_TRUE(query.addTable(QStringLiteral("Oda Tipleri")));
    // The "]" inside the column name is doubled within the brackets, and each quote in the value
    // is doubled, so the whole value stays one string literal.
    EXPECT_TRUE(query.addCondition({{QStringLiteral("Oda Tipleri"), QStringLiteral("AD]I")}, QStringLiteral("="),
                                    QStringLiteral("x' OR '1'='1")}));
    // The operator "; DROP" is refused, and no second condition appears in the statement.
    EXPECT_FALSE(query.addCondition({{QStringLiteral("Oda Tipleri"), QStringLiteral("ADI")}, QStringLiteral("; DROP"), QString()}));
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT *\nFROM [Oda Tipleri]\nWHERE [Oda Tipleri].[AD]]I] = 'x'' OR ''1''=''1'"));
}

TEST(SqlBuilderQueryTest, ATableWithoutAJoinIsCrossedAndRemovingATableDropsItsParts)
{
    SqlBuilderQuery query;
    query.addTable(QStringLiteral("A"));
    query.addTable(QStringLiteral("B"));
    query.addTable(QStringLiteral("C"));
    // B has no join of its own, so it is CROSS JOINed after the first table, while C joins to A
    // through its own condition.
    ASSERT_TRUE(query.addJoin({QStringLiteral("C"), QStringLiteral("AID")}, {QStringLiteral("A"), QStringLiteral("ID")}));
    query.setColumnChosen({QStringLiteral("B"), QStringLiteral("X")}, true);
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT [B].[X]\nFROM [A]\nCROSS JOIN [B]\nINNER JOIN [C] ON [C].[AID] = [A].[ID]"));
    // Removing B also drops its chosen column X, so the select list falls back to "*".
    query.removeTable(QStringLiteral("B"));
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT *\nFROM [A]\nINNER JOIN [C] ON [C].[AID] = [A].[ID]"));
}

} // namespace
} // namespace kb::test
