// The "Ayarlar" items: the system password first, then the window with its filter.
#include "ServicesFixture.h"

#include "cards/CardStationSchema.h"
#include "cards/SettingsMenu.h"

#include "data/ParameterStore.h"
#include "session/Messages.h"

namespace kb::cards {
namespace {

class SettingsMenuTest : public kb::test::ServicesTest {
protected:
    // Runs before each test body, so every menu item's password prompt has a stored system
    // password to compare the typed answer against.
    SettingsMenuTest() { SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI")); }

    // One string per window callback, in call order; the tests read its size and entries to see
    // which items got past the password and what they opened.
    QStringList opened;
    // Neither callback shows anything: the first records the configuration window as "TFConfig: "
    // plus its filter, the second records a table window as table, an optional bracketed filter,
    // then the caption.
    SettingsMenu menu {SettingsWindows {
        [this](const QString& filter) { opened << QStringLiteral("TFConfig: ") + filter; },
        [this](const QString& table, const QString& filter, const QString& caption) {
            // An empty filter adds no brackets, so the lock rooms entry reads "KAPIKILITODALAR:
            // caption" while the key history entry carries "[KNO=1004]".
            opened << table + (filter.isEmpty() ? QString() : QStringLiteral(" [") + filter + QLatin1Char(']'))
                    + QStringLiteral(": ") + caption;
        }}};
};

TEST_F(SettingsMenuTest, EveryItemOpensOnlyAfterTheSystemPassword)
{
    // Wrapping the five items lets one loop give each the same answers; keyHistory gets a nonzero
    // reservation number so it reaches the password prompt at all.
    const std::function<bool()> items[] = {[&] { return menu.workParameters(); },
                                           [&] { return menu.computerParameters(); },
                                           [&] { return menu.lockRooms(); }, [&] { return menu.keyLog(); },
                                           [&] { return menu.keyHistory(1004); }};
    for (const auto& item : items) {
        // Cleared for each item so the refusal count checked below covers only this item's two
        // attempts.
        user.clear();
        user.answerText(QStringLiteral("YANLIS"));
        EXPECT_FALSE(item());
        // nullopt is the user cancelling the prompt, which must be refused just like a wrong
        // answer.
        user.answerText(std::nullopt); // cancelled
        EXPECT_FALSE(item());
        // Exactly two refusals, one for the wrong text and one for the cancel, so both paths show
        // the same message.
        EXPECT_EQ(user.texts(MessageKind::Info).count(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")), 2);
    }
    EXPECT_TRUE(opened.isEmpty());

    for (const auto& item : items) {
        user.answerText(QStringLiteral("GIZLI"));
        EXPECT_TRUE(item());
    }
    // One entry per item in the order of items, so index 2 is lockRooms, 3 is keyLog and 4 is
    // keyHistory(1004).
    ASSERT_EQ(opened.size(), 5);
    EXPECT_EQ(opened.at(2), QStringLiteral("KAPIKILITODALAR: Kapı Kilit Oda Tanimlari"));
    EXPECT_EQ(opened.at(3), QStringLiteral("ANAHTARLOG: Anahtar Log Kayitlari Listesi"));
    EXPECT_EQ(opened.at(4), QStringLiteral("ANAHTARLOG [KNO=1004]: Anahtar Geçmişi - KNo 1004"));
}

TEST_F(SettingsMenuTest, KeyHistoryWithoutASelectedReservationAsksNothing)
{
    // Zero is the no-selection case: it is turned away before the password prompt, so no question
    // is asked and only the hint message appears.
    EXPECT_FALSE(menu.keyHistory(0));
    EXPECT_EQ(user.unansweredQuestions(), 0);
    EXPECT_EQ(user.texts(MessageKind::Info),
              QStringList {QStringLiteral("Anahtar geçmişi için listeden bir rezervasyon seçiniz.")});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SettingsMenuTest, ParameterFiltersListTheCardParametersOfThisProgram)
{
    EXPECT_EQ(WorkParametersFilter(QStringLiteral("HOTEL")),
              QStringLiteral("(SECTIONSTR LIKE '%KaleKilit%' OR SECTIONSTR LIKE '%KapiKart%' OR  "
                             "KEYNAME='Manuel Kart Sifresi') AND PROGNAME='HOTEL'"));
    EXPECT_EQ(ComputerParametersFilter(QStringLiteral("RECEPTION1"), QStringLiteral("HOTEL")),
              QStringLiteral("SECTIONSTR LIKE 'RECEPTION1-KaleKilit%' AND PROGNAME='HOTEL'"));

    // Adds one CONFIG row with VALUESTR '1'; the arguments are fixed literals of this test.
    const auto add = [&](const char* program, const char* section, const char* key) {
        exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('%1', '%2', '%3', '1')")
                 .arg(QLatin1String(program), QLatin1String(section), QLatin1String(key)));
    };
    add("HOTEL", "RECEPTION1-KaleKilit", "A");
    add("HOTEL", "RECEPTION1-KaleKilit Ek", "B");
    add("HOTEL", "RECEPTION2-KaleKilit", "C");
    add("HOTEL", "KaleKilit", "D");
    add("MUHASEBE", "RECEPTION1-KaleKilit", "E");
    add("HOTEL", "KapiKart", "F");
    add("HOTEL", "Sistem", "Manuel Kart Sifresi");
    add("HOTEL", "Sistem", "G");
    // Counts only the rows this test added, picked by KEYNAME, that the filter also selects, so
    // other CONFIG rows in the fixture's database cannot change the result.
    const auto keys = [&](const QString& filter) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME IN ('A','B','C','D','E','F','G',"
                                     "'Manuel Kart Sifresi') AND ")
                      + filter)
            .toInt();
    };
    // Only A and B: the prefix 'RECEPTION1-KaleKilit%' also matches "RECEPTION1-KaleKilit Ek",
    // while C has another computer's prefix and E belongs to another program.
    EXPECT_EQ(keys(ComputerParametersFilter(QStringLiteral("RECEPTION1"), QStringLiteral("HOTEL"))), 2); // A, B
    // '%KaleKilit%' matches the section on any computer, giving A, B, C and D; F comes in through
    // KapiKart and the Manuel Kart Sifresi row by its key, while PROGNAME drops E and G matches no
    // part.
    EXPECT_EQ(keys(WorkParametersFilter(QStringLiteral("HOTEL"))), 6); // A, B, C, D, F, Manuel Kart Sifresi
}

TEST_F(SettingsMenuTest, ComputerParametersAreThoseOfThisComputer)
{
    user.answerText(QStringLiteral("GIZLI"));
    ASSERT_TRUE(menu.computerParameters());
    // The expected filter is built from ComputerName(), so the window lists only this computer's
    // rows of this program.
    EXPECT_EQ(opened, QStringList {QStringLiteral("TFConfig: ")
                                   + ComputerParametersFilter(ComputerName(), QStringLiteral("HOTEL"))});
}

} // namespace
} // namespace kb::cards
