// The classic grid form: its filter boxes, search box, extra condition and row limit.
#include "FormsFixture.h"

#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TFStdAdo.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

using forms::TFStdAdo;

class ClassicGridFormTest : public FormsTest {
protected:
    ClassicGridFormTest()
    {
        fillGuests(12);
        sdm().StdRecordCount = QStringLiteral("5");
        form = std::make_unique<TFStdAdo>();
        form->setObjectName(QStringLiteral("FKISILERADO"));
        form->setWindowTitle(QStringLiteral("Kişiler"));
        form->listDataSet().setConnection(&sdm().DB);
        form->listDataSet().eTableName = QStringLiteral("KISILER");
        form->listDataSet().eOrder = QStringLiteral("ID");
        form->listView().setColumns({{QStringLiteral("ID"), QString(), 50},
                                     {QStringLiteral("ADI"), QString(), 120},
                                     {QStringLiteral("TARIH"), QString(), 90}});
        form->FormCreate();
        form->show();
        QApplication::processEvents();
    }

    void typeInBox(const char* field, const QString& text)
    {
        QLineEdit* box = form->filterBox(QString::fromLatin1(field));
        ASSERT_NE(box, nullptr) << field;
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    int rows() { return form->listDataSet().recordCount(); }

    std::unique_ptr<TFStdAdo> form;
};

TEST_F(ClassicGridFormTest, FilterBoxesDropTheRowLimitAndClearingBringsItBack)
{
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(form->LCount->text(), QStringLiteral("İlk 5 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    typeInBox("ID", QStringLiteral(">=3"));
    EXPECT_EQ(rows(), 10);
    EXPECT_TRUE(form->listDataSet().commandText().contains(QStringLiteral("WHERE [ID]  >= 3"))) << form->listDataSet().commandText().toStdString();
    EXPECT_EQ(form->LCount->text(), QStringLiteral("Toplam : 10 Kayıt"));
    typeInBox("ADI", QStringLiteral("KISI 01"));
    EXPECT_EQ(rows(), 3);

    QTest::mouseClick(form->SBSil, Qt::LeftButton);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(form->filterBox(QStringLiteral("ADI"))->text().isEmpty());
}

TEST_F(ClassicGridFormTest, ABoxTextThatIsNotANumberAddsNoCondition)
{
    typeInBox("ID", QStringLiteral("abc"));
    EXPECT_EQ(rows(), 5);
    EXPECT_FALSE(form->listDataSet().commandText().contains(QStringLiteral("WHERE")));
    typeInBox("ADI", QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(rows(), 0);
    typeInBox("TARIH", QStringLiteral("05.03.2026"));
    EXPECT_EQ(rows(), 0);
    form->filterBox(QStringLiteral("ADI"))->clear();
    typeInBox("TARIH", QStringLiteral("05.03.2026"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(ClassicGridFormTest, TheSearchBoxFindsTheFirstRowThatBeginsWithTheText)
{
    form->LBul->setText(QStringLiteral("ADI"));
    QTest::keyClicks(form->EAra, QStringLiteral("kisi 004"));
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 004"));
    QTest::keyClick(form->EAra, Qt::Key_Down);
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));

    // Over the automatic search's row limit only Enter searches.
    SetParam(QStringLiteral("Genel Tanimlar"), QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
             QStringLiteral("2"));
    form->EAra->clear();
    QTest::keyClicks(form->EAra, QStringLiteral("kisi 002"));
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));
    QTest::keyClick(form->EAra, Qt::Key_Return);
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 002"));

    form->LBul->setText(QStringLiteral("TARIH"));
    form->EAra->clear();
    QTest::keyClicks(form->EAra, QStringLiteral("99.99.2026"));
    QTest::keyClick(form->EAra, Qt::Key_Return);
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
}

TEST_F(ClassicGridFormTest, TheExtraConditionNeedsItsPasswordAndTheHighestLevel)
{
    QStringList asked;
    bool passwordRight = false;
    forms::formRightsHook().askOperationPassword = [&](const QString& operation) {
        asked.append(operation);
        return passwordRight;
    };
    sdm().UserLevel = 7;
    QTest::mouseClick(form->SBEkFilitre, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Ek Filitre Şifresi")});
    EXPECT_TRUE(form->extraCondition().isEmpty());

    passwordRight = true;
    sdm().UserLevel = 6;
    QTest::mouseClick(form->SBEkFilitre, Qt::LeftButton);
    EXPECT_TRUE(form->extraCondition().isEmpty());
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));

    sdm().UserLevel = 7;
    user.answerText(QStringLiteral("ODANO='101'"));
    QTest::mouseClick(form->SBEkFilitre, Qt::LeftButton);
    EXPECT_EQ(form->EkFilitre->text(), QStringLiteral("ODANO='101'"));
    EXPECT_EQ(rows(), 1);
}

} // namespace
} // namespace kb::test
