/*
 * Checks how branches are chosen. ChooseBranches turns a ",code,code," string into checks, shows
 * the branch rows through sdm().showCheckList, and builds a new string from the checks it gets
 * back. The fixture fills SUBELER with three branches and routes showCheckList to a lambda. That
 * lambda records what was shown and returns the test's answer. The pure helpers BranchCodes,
 * CheckedBranches and BranchList, and the TFLCSecim dialog, are tested on their own.
 */
#include "ServicesFixture.h"

#include "app/TFLCSecim.h"
#include "data/BranchChooser.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace kb;

namespace {

class BranchChooserTest : public test::ServicesTest {
protected:
    BranchChooserTest()
    {
        exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'01','Merkez')"));
        exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'02','Sahil')"));
        exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'03','Dağ Evi')"));
        // Records the rows and checks passed in and returns answer. An empty optional plays the
        // part of the user cancelling.
        sdm().showCheckList = [this](const QStringList& rows, const QList<bool>& checked) {
            shownRows = rows;
            shownChecks = checked;
            return answer;
        };
    }

    QStringList shownRows;
    QList<bool> shownChecks;
    // Set by each test before ChooseBranches runs; with nothing set, the call behaves as a cancel.
    std::optional<QList<bool>> answer;
};

TEST_F(BranchChooserTest, TheCheckedBranchesBecomeTheNewList)
{
    answer = QList<bool>{true, false, true};
    // ",02," checks only the second row. The answer true,false,true then becomes ",01,03,".
    EXPECT_EQ(ChooseBranches(QStringLiteral(",02,")), QStringLiteral(",01,03,"));
    EXPECT_EQ(shownRows, (QStringList{QStringLiteral("01 Merkez"), QStringLiteral("02 Sahil"), QStringLiteral("03 Dağ Evi")}));
    EXPECT_EQ(shownChecks, (QList<bool>{false, true, false}));
}

TEST_F(BranchChooserTest, NothingCheckedGivesAnEmptyListAndCancelKeepsTheCurrentOne)
{
    answer = QList<bool>{false, false, false};
    // Unchecking everything gives an empty string rather than ",,".
    EXPECT_EQ(ChooseBranches(QStringLiteral(",01,02,")), QString());
    answer.reset();
    EXPECT_EQ(ChooseBranches(QStringLiteral(",01,02,")), QStringLiteral(",01,02,"));
}

TEST_F(BranchChooserTest, AUserWithABranchListChoosesOnlyAmongThem)
{
    sdm().UserBranchCodes = QStringLiteral(",01,03,");
    // The user's own list restricts the query by matching ",code," with CHARINDEX, so only
    // branches 01 and 03 are offered.
    EXPECT_EQ(BranchChoiceSql(), QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE "
                                                "CHARINDEX(','+SUBEKODU+',',',01,03,')>0"));
    answer = QList<bool>{true, true};
    EXPECT_EQ(ChooseBranches(QString()), QStringLiteral(",01,03,"));
    EXPECT_EQ(shownRows, (QStringList{QStringLiteral("01 Merkez"), QStringLiteral("03 Dağ Evi")}));
}

TEST_F(BranchChooserTest, BranchesThatCannotBeReadLeaveTheListAsItIs)
{
    // With SUBELER gone the query fails. No list is shown, an error is reported, and the input
    // string comes back unchanged.
    exec(QStringLiteral("DROP TABLE SUBELER"));
    answer = QList<bool>{};
    EXPECT_EQ(ChooseBranches(QStringLiteral(",01,")), QStringLiteral(",01,"));
    EXPECT_TRUE(shownRows.isEmpty());
    EXPECT_FALSE(user.texts(MessageKind::Error).isEmpty()) << "the failure is reported";
}

TEST(BranchList, CodesAreTheTextsUpToTheFirstBlank)
{
    const QStringList codes = BranchCodes({QStringLiteral("01 Merkez Şube"), QStringLiteral("KIBRIS")});
    EXPECT_EQ(codes, (QStringList{QStringLiteral("01"), QStringLiteral("KIBRIS")}));
    EXPECT_EQ(CheckedBranches(codes, QStringLiteral(",KIBRIS,")), (QList<bool>{false, true}));
    // A bare "01" without commas matches nothing, because only the ",code," form is searched for.
    EXPECT_EQ(CheckedBranches(codes, QStringLiteral("01")), (QList<bool>{false, false})) << "only ,code, counts";
    EXPECT_EQ(BranchList(codes, {true, true}), QStringLiteral(",01,KIBRIS,"));
}

TEST(TFLCSecim, ShowsOneCheckBoxPerRowAndReturnsTheChecksAtOK)
{
    TFLCSecim dialog({QStringLiteral("01 Merkez"), QStringLiteral("02 Sahil")}, {true, false});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Liste"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstSecim"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("02 Sahil"));
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Checked);
    // exec() blocks in its own event loop, so the OK click is queued with a zero timer to run once
    // that loop starts.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.checkedRows(), (QList<bool>{false, true}));
}

} // namespace
