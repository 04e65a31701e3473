// The station's tab rule and the "Kart Yaz" dispatch between the selected
// guest and the hand-entry editors.
#include "CardsFixture.h"

#include "cards/CardError.h"
#include "cards/CardStation.h"

#include "data/ParameterStore.h"

namespace kb::cards::test {
namespace {

class CardStationTest : public CardsTest {
protected:
    // The station reads its time from the fixture's now, so a test that moves now, as the first
    // test does, moves the station's clock too.
    CardStation station {[this] { return now; }};
};

TEST_F(CardStationTest, ManualTabNeedsItsPasswordEveryTimeAndResetsTheEditors)
{
    // A CONFIG row for the manual card password puts the manual tab behind the answer EL.
    exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) "
                        "VALUES ('HOTEL', 'Sistem', 'Manuel Kart Sifresi', 'EL')"));
    user.answerText(QStringLiteral("YANLIS"));
    // With a wrong answer the station stays on Auto, but the manual editors are still set to now
    // and now plus one day.
    EXPECT_EQ(station.selectTab(CardTab::Manual), CardTab::Auto);
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList {QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
    EXPECT_EQ(station.manualCard().from, now);
    EXPECT_EQ(station.manualCard().to, now.addDays(1));

    user.answerText(QStringLiteral("EL"));
    EXPECT_EQ(station.selectTab(CardTab::Manual), CardTab::Manual);
    station.manualCard().to = now.addDays(5);
    EXPECT_EQ(station.selectTab(CardTab::Auto), CardTab::Auto);
    // Sixty seconds later the editors must follow the new now rather than keep the five-day end
    // typed before leaving the tab.
    now = now.addSecs(60);
    user.answerText(QStringLiteral("EL"));
    EXPECT_EQ(station.selectTab(CardTab::Manual), CardTab::Manual);
    EXPECT_EQ(station.manualCard().to, now.addDays(1)) << "coming back puts the editors back to now";
    // The password is asked on every visit, so the three visits used up the three queued answers.
    EXPECT_EQ(user.unansweredQuestions(), 0);
}

TEST_F(CardStationTest, ManualTabWithoutAPasswordAsksNothing)
{
    EXPECT_EQ(station.selectTab(CardTab::Manual), CardTab::Manual);
    EXPECT_TRUE(user.texts().isEmpty());
    EXPECT_EQ(station.manualCard().room, QStringLiteral("01001"));
}

TEST_F(CardStationTest, WriteTakesTheCardOfTheSelectedTab)
{
    startEmulator();
    station.bindEncoder(QStringLiteral(BTLOCK_LIBRARY_PATH));
    addRoom(QStringLiteral("101"), 101);
    addRoom(QStringLiteral("102"), 102);
    addGuest({1, 1, QStringLiteral("101")});

    // On the Auto tab the selected guest's room 101 is written padded to six characters, 000101.
    EXPECT_EQ(station.writeCard(guestRow(1, 1)).room, QStringLiteral("000101"));
    try {
        station.writeCard(std::nullopt);
        ADD_FAILURE() << "a card without a guest was written";
    } catch (const CardError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Çıkış Tarihi Bugünden Önce Olamaz!"));
    }

    station.selectTab(CardTab::Manual);
    station.manualCard().room = QStringLiteral("102");
    // On the Manual tab the guest row passed in is ignored: the card takes the editor's room 102
    // and its end of now plus one day.
    const WrittenCard manual = station.writeCard(guestRow(1, 1));
    EXPECT_EQ(manual.room, QStringLiteral("000102"));
    EXPECT_EQ(manual.end, now.addDays(1).toString(QStringLiteral("yyMMddHHmm")));
    EXPECT_EQ(station.operations().readCard().room, QStringLiteral("000102"));
}

} // namespace
} // namespace kb::cards::test
