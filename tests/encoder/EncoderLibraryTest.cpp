/*
 * Runs the card library end to end against the emulator. It covers round trips of card contents,
 * the text files the emulator keeps for each card state, the code returned for each kind of
 * encoder misbehaviour, port lookup and argument checks. The emulator's behaviour is picked by
 * options at start or by control files created in the card folder while it runs. writeCard,
 * readCard and eraseCard each bound the call's time, and the parameterised suites name each case
 * after its name field.
 */
#include "EncoderFixture.h"

#include <QFile>

#include <csignal>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace kb::encoder::test {
namespace {

// Sector and password are left out, since a ReadBack carries the ones asked with.
void expectSameCard(const GuestCard& read, const GuestCard& written)
{
    EXPECT_EQ(read.lock, written.lock);
    EXPECT_EQ(read.lockAgain, written.lockAgain);
    EXPECT_EQ(read.issue, written.issue);
    EXPECT_EQ(read.room, written.room);
    EXPECT_EQ(read.shortField, written.shortField);
    EXPECT_EQ(read.longField, written.longField);
    EXPECT_EQ(read.start, written.start);
    EXPECT_EQ(read.end, written.end);
}

using CardTest = EncoderFixture;

TEST_F(CardTest, WriteThenReadReturnsTheSameCard)
{
    startEmulator();
    GuestCard card;
    // These values are away from the defaults, a negative lockAgain among them, to show that each
    // number is carried through rather than defaulted.
    card.lock = 40123;
    card.lockAgain = -2;
    card.issue = 7;
    card.room = "A-12 \xC7"; // any 8-bit text of six characters
    ASSERT_EQ(writeCard(card), BTLOCK_OK);
    const ReadBack back = readCard(card.sector, card.password);
    ASSERT_EQ(back.result, BTLOCK_OK);
    expectSameCard(back.card, card);
}

TEST_F(CardTest, LongRoomIsKeptWholeOnTheCardAndReadBackCutToTheBuffer)
{
    startEmulator();
    GuestCard card;
    card.room = "BLOK-A-1205S";
    ASSERT_EQ(writeCard(card), BTLOCK_OK);
    // The emulator's file keeps all twelve characters; only the read is cut, to the first six.
    EXPECT_NE(cardFile("card.txt").find("room=BLOK-A-1205S\n"), std::string::npos);
    const ReadBack back = readCard(card.sector, card.password); // checks the buffers' guards
    ASSERT_EQ(back.result, BTLOCK_OK);
    EXPECT_EQ(back.card.room, "BLOK-A");
    // Start and end still match, so the long room did not shift the fields after it.
    EXPECT_EQ(back.card.start, card.start);
    EXPECT_EQ(back.card.end, card.end);
}

TEST_F(CardTest, EveryCardStateIsAPlainTextFileAndTheLastIsCurrent)
{
    startEmulator();
    GuestCard first;
    GuestCard second;
    second.room = "000101";
    second.end = "2412312359";
    // Two writes and one erase produce card-0001 to card-0003 in that order, and card.txt holds
    // the latest, here the blank left by the erase.
    ASSERT_EQ(writeCard(first), BTLOCK_OK);
    ASSERT_EQ(writeCard(second), BTLOCK_OK);
    ASSERT_EQ(eraseCard(second.sector, second.password), BTLOCK_OK);

    EXPECT_NE(cardFile("card-0001.txt").find("room=01205S\n"), std::string::npos);
    EXPECT_NE(cardFile("card-0002.txt").find("room=000101\n"), std::string::npos);
    EXPECT_NE(cardFile("card-0002.txt").find("end=2412312359\n"), std::string::npos);
    EXPECT_NE(cardFile("card-0002.txt").find("lock=1205\n"), std::string::npos);
    EXPECT_EQ(cardFile("card-0003.txt"), "kind=blank\n");
    EXPECT_EQ(cardFile("card.txt"), "kind=blank\n");
    EXPECT_EQ(cardFile("card-0002.txt").find(second.password), std::string::npos) << "the password is kept in clear";
}

TEST_F(CardTest, PowerSwitchCardReadsBackAsSuchWithIssueZero)
{
    startEmulator();
    const GuestCard card;
    ASSERT_EQ(withinBound([&] {
                  return library().writePowerSwitch(kPort, kModel, card.sector, card.password.c_str(), 77,
                                                    card.room.c_str(), card.start.c_str(), card.end.c_str());
              }),
              BTLOCK_OK);
    const ReadBack back = readCard(card.sector, card.password);
    ASSERT_EQ(back.result, BTLOCK_OK);
    EXPECT_EQ(back.card.lock, 77);
    EXPECT_EQ(back.card.issue, 0);
    EXPECT_EQ(back.card.room, card.room);
    EXPECT_NE(cardFile("card.txt").find("kind=power-switch\n"), std::string::npos);
}

TEST_F(CardTest, CardOpensOnlyWithItsOwnPasswordAndSectorUntilErased)
{
    startEmulator();
    const GuestCard card;
    ASSERT_EQ(writeCard(card), BTLOCK_OK);

    // A wrong password is refused, and so is the right password on sector 4, so a card answers
    // only to the pair it was written with.
    EXPECT_EQ(readCard(card.sector, "baska-otel").result, BTLOCK_ERR_BAD_PASSWORD);
    EXPECT_EQ(readCard(card.sector + 1, card.password).result, BTLOCK_ERR_BAD_PASSWORD);
    GuestCard otherHotel = card;
    otherHotel.password = "baska-otel";
    EXPECT_EQ(writeCard(otherHotel), BTLOCK_ERR_BAD_PASSWORD);
    EXPECT_EQ(eraseCard(card.sector, "baska-otel"), BTLOCK_ERR_BAD_PASSWORD);
    EXPECT_EQ(readCard(card.sector, card.password).card.room, card.room) << "a refused operation changed the card";

    ASSERT_EQ(eraseCard(card.sector, card.password), BTLOCK_OK);
    // Once erased, the card reads as empty and takes a write under the other password.
    EXPECT_EQ(readCard(card.sector, card.password).result, BTLOCK_ERR_CARD_EMPTY);
    EXPECT_EQ(writeCard(otherHotel), BTLOCK_OK);
}

TEST_F(CardTest, CardTakenOutBetweenTwoOperations)
{
    startEmulator();
    const GuestCard card;
    ASSERT_EQ(writeCard(card), BTLOCK_OK);
    // While this control file exists the emulator reports no card; removing it brings the written
    // card back.
    createControlFile("no-card");
    EXPECT_EQ(readCard(card.sector, card.password).result, BTLOCK_ERR_NO_CARD);
    removeControlFile("no-card");
    EXPECT_EQ(readCard(card.sector, card.password).result, BTLOCK_OK);
}

TEST_F(CardTest, FailedReadLeavesTheOutputsAsTheyWere)
{
    startEmulator({"--no-card"});
    const ReadBack back = readCard(3, "otel");
    EXPECT_EQ(back.result, BTLOCK_ERR_NO_CARD);
    // readCard starts lock at 0 and the buffers as marker bytes, so untouched values mean the
    // failed read wrote nothing. 0x5A is the fixture's marker, and with no NUL the text is the
    // whole buffer, which is why the buffer sizes appear here.
    EXPECT_EQ(back.card.lock, 0);
    EXPECT_EQ(back.card.room, std::string(BTLOCK_ROOM_BUFFER_SIZE, '\x5A'));
    EXPECT_EQ(back.card.end, std::string(BTLOCK_TIME_BUFFER_SIZE, '\x5A'));
}

TEST_F(CardTest, CardStaysInTheFieldAcrossAnEmulatorRestart)
{
    startEmulator();
    const GuestCard card;
    ASSERT_EQ(writeCard(card), BTLOCK_OK);
    // The second start replaces emulator_ with a new process on the same card folder.
    EXPECT_EQ(emulator_->stop(), 0);
    startEmulator();
    const ReadBack back = readCard(card.sector, card.password);
    ASSERT_EQ(back.result, BTLOCK_OK);
    expectSameCard(back.card, card);
    ASSERT_EQ(writeCard(card), BTLOCK_OK);
    // The write before the restart made card-0001, so the write after it must make card-0002.
    EXPECT_TRUE(cardFileExists("card-0002.txt")) << "the history numbering started over";
}

TEST_F(CardTest, AlarmSounds)
{
    startEmulator();
    EXPECT_EQ(withinBound([] { return library().readerAlarm(kPort, kModel, 1); }), BTLOCK_OK);
}

// What the encoder does wrong, and the code the caller gets for it.
enum class Operation { Write, Read, Erase, Alarm };

// One misbehaviour: the emulator's options, an optional control file, the operation tried and the
// BTLOCK code expected.
struct FailureCase {
    const char* name;
    std::vector<std::string> emulatorOptions;
    const char* controlFile; // created before the operation, or nullptr
    Operation operation;
    int expected;
};

class EncoderFailureTest : public EncoderFixture, public testing::WithParamInterface<FailureCase> {};

TEST_P(EncoderFailureTest, EndsWithItsOwnCodeInBoundedTime)
{
    const FailureCase& c = GetParam();
    startEmulator(c.emulatorOptions);
    if (c.controlFile != nullptr)
        createControlFile(c.controlFile);
    const GuestCard card;
    switch (c.operation) {
    case Operation::Write: EXPECT_EQ(writeCard(card), c.expected); break;
    case Operation::Read: EXPECT_EQ(readCard(card.sector, card.password).result, c.expected); break;
    case Operation::Erase: EXPECT_EQ(eraseCard(card.sector, card.password), c.expected); break;
    case Operation::Alarm:
        EXPECT_EQ(withinBound([] { return library().readerAlarm(kPort, kModel, 1); }), c.expected);
        break;
    }
}

// BlankCardRead writes nothing first, so the fresh folder reads as an empty card. The two --slow
// cases bracket the library's wait for a reply: the larger delay must give BTLOCK_ERR_NO_ENCODER
// and the smaller BTLOCK_OK.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderFailureTest,
    testing::Values(
        FailureCase {"NoCardWrite", {"--no-card"}, nullptr, Operation::Write, BTLOCK_ERR_NO_CARD},
        FailureCase {"NoCardRead", {"--no-card"}, nullptr, Operation::Read, BTLOCK_ERR_NO_CARD},
        FailureCase {"NoCardErase", {"--no-card"}, nullptr, Operation::Erase, BTLOCK_ERR_NO_CARD},
        FailureCase {"WrongPasswordWrite", {"--password", "gizli"}, nullptr, Operation::Write,
                     BTLOCK_ERR_BAD_PASSWORD},
        FailureCase {"WrongPasswordRead", {"--password", "gizli"}, nullptr, Operation::Read,
                     BTLOCK_ERR_BAD_PASSWORD},
        FailureCase {"LockedCardWrite", {}, "locked-card", Operation::Write, BTLOCK_ERR_WRITE_FAILED},
        FailureCase {"LockedCardErase", {}, "locked-card", Operation::Erase, BTLOCK_ERR_WRITE_FAILED},
        FailureCase {"BlankCardRead", {}, nullptr, Operation::Read, BTLOCK_ERR_CARD_EMPTY},
        FailureCase {"GarbageWrite", {"--garbage"}, nullptr, Operation::Write, BTLOCK_ERR_BAD_REPLY},
        FailureCase {"GarbageRead", {"--garbage"}, nullptr, Operation::Read, BTLOCK_ERR_BAD_REPLY},
        FailureCase {"GarbageAlarm", {"--garbage"}, nullptr, Operation::Alarm, BTLOCK_ERR_BAD_REPLY},
        FailureCase {"TooSlowRead", {"--slow", "2500"}, nullptr, Operation::Read, BTLOCK_ERR_NO_ENCODER},
        FailureCase {"SlowButInTimeWrite", {"--slow", "600"}, nullptr, Operation::Write, BTLOCK_OK}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

using LineTest = EncoderFixture;

TEST_F(LineTest, SilentEncoderGivesNoAnswerAndItsLateReplyIsNotTakenForTheNext)
{
    startEmulator();
    const GuestCard card;
    ASSERT_EQ(writeCard(card), BTLOCK_OK);
    // SIGSTOP keeps the port open but unanswered, so both the read and lateWrite time out.
    emulator_->pause();
    EXPECT_EQ(readCard(card.sector, card.password).result, BTLOCK_ERR_NO_ENCODER);
    GuestCard lateWrite = card;
    lateWrite.room = "000999";
    EXPECT_EQ(writeCard(lateWrite), BTLOCK_ERR_NO_ENCODER);
    emulator_->resume();
    // The encoder now works through the requests it missed, and their replies
    // cross the next request: the read must still get its own answer.
    const ReadBack back = readCard(card.sector, card.password);
    ASSERT_EQ(back.result, BTLOCK_OK);
    EXPECT_EQ(back.card.room, "000999") << "a write that timed out may still reach the card";
}

TEST_F(LineTest, PulledOutEncoderCannotBeOpened)
{
    // The port reaches the encoder through a device link, as a USB adapter's
    // does; pulling the encoder out ends it and takes its link away. (The
    // terminal's own number may be taken by another test's emulator at once.)
    startEmulator();
    // The link lives in the card folder, so it goes away with the test's temporary directory.
    const std::string link = cards_.filePath(QStringLiteral("ttyENCODER")).toStdString();
    ASSERT_EQ(::symlink(emulator_->device().c_str(), link.c_str()), 0);
    ::setenv("BTLOCK_PORT_1", link.c_str(), 1);
    ASSERT_NE(readCard(3, "otel").result, BTLOCK_ERR_PORT_OPEN) << "the link reaches the encoder";
    // kill() waits for the end and sets pid_ to -1, so reset sends no further signal. Unlinking
    // then removes the path, as a pulled device's link vanishes.
    emulator_->kill();
    emulator_.reset();
    ::unlink(link.c_str());
    EXPECT_EQ(readCard(3, "otel").result, BTLOCK_ERR_PORT_OPEN);
}

TEST_F(LineTest, MissingDeviceNonSerialDeviceOrUnknownSpeedCannotBeOpened)
{
    ::setenv("BTLOCK_PORT_1", "/nonexistent/ttyS9", 1);
    // The first two cases need no emulator: a path that does not exist and a plain file are both
    // refused.
    EXPECT_EQ(writeCard(GuestCard {}), BTLOCK_ERR_PORT_OPEN);
    ::setenv("BTLOCK_PORT_1", cards_.filePath("plain-file").toStdString().c_str(), 1);
    createControlFile("plain-file");
    EXPECT_EQ(writeCard(GuestCard {}), BTLOCK_ERR_PORT_OPEN);

    startEmulator();
    ::setenv("BTLOCK_BAUD", "12345", 1);
    // 12345 is a speed the library refuses. The write that succeeds once BTLOCK_BAUD is cleared
    // shows the speed alone caused the refusal. TearDown clears only BTLOCK_PORT_1, so this test
    // clears the speed itself.
    EXPECT_EQ(writeCard(GuestCard {}), BTLOCK_ERR_PORT_OPEN);
    ::unsetenv("BTLOCK_BAUD");
    EXPECT_EQ(writeCard(GuestCard {}), BTLOCK_OK);
}

TEST_F(LineTest, SettingsFileBesideTheLibraryMapsThePortAndTheEnvironmentBeatsIt)
{
    startEmulator();
    QTemporaryDir site;
    // The copy sits in a fresh folder with btlock.ini beside it, which maps port 7 to the
    // emulator's device in a Ports section with CRLF line ends.
    const std::string copy = site.filePath("libbtlock57L.so").toStdString();
    std::filesystem::copy_file(BTLOCK_LIBRARY_PATH, copy);
    QFile ini(site.filePath("btlock.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Ports]\r\n7=" + emulator_->device() + "\r\n").c_str());
    ini.close();
    BtLockLibrary siteLibrary(copy);

    ::unsetenv("BTLOCK_PORT_7");
    const GuestCard card;
    // With BTLOCK_PORT_7 unset, only the file can map port 7.
    EXPECT_EQ(writeCard(card, siteLibrary, 7), BTLOCK_OK);
    EXPECT_EQ(readCard(card.sector, card.password, siteLibrary, 7).card.room, card.room);
    EXPECT_EQ(writeCard(card, library(), 7), BTLOCK_ERR_PORT_OPEN) << "a library without the file found the port";

    ::setenv("BTLOCK_PORT_7", "/nonexistent/ttyS9", 1);
    // A variable pointing nowhere wins over the file's working mapping, so the call fails; the
    // test clears it afterwards because TearDown does not.
    EXPECT_EQ(writeCard(card, siteLibrary, 7), BTLOCK_ERR_PORT_OPEN);
    ::unsetenv("BTLOCK_PORT_7");
}

// Arguments the library must refuse before anything reaches the line.
struct ArgumentCase {
    const char* name;
    // Turns the default card into one with a single argument the library must refuse.
    std::function<void(GuestCard&)> spoil;
    // Port and model default to the fixture's kPort and kModel.
    int port = 1;
    int model = 4;
};

class BadArgumentTest : public EncoderFixture, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(BadArgumentTest, IsRefusedWithoutTouchingTheCard)
{
    const ArgumentCase& c = GetParam();
    startEmulator();
    GuestCard card;
    c.spoil(card);
    const int result = library().writeGuestCard(c.port, c.model, card.sector, card.password.c_str(), card.lock,
                                                card.lockAgain, card.issue, card.room.c_str(),
                                                card.shortField.c_str(), card.longField.c_str(), card.start.c_str(),
                                                card.end.c_str());
    EXPECT_EQ(result, BTLOCK_ERR_BAD_ARGUMENT);
    // No card.txt means the emulator never stored a card state.
    EXPECT_FALSE(cardFileExists("card.txt"));
}

// By the case names, the ten time digits read as year, month, day, hour and minute, so 2402301200
// is 30 February and 2502291200 is 29 February of a year that is not leap. Rooms of four and
// sixteen characters are refused, while six and twelve pass in other tests. Model 4 passes and 0
// and 5 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentTest,
    testing::Values(ArgumentCase {"RoomTooShort", [](GuestCard& c) { c.room = "1205"; }},
                    ArgumentCase {"RoomBeyondFifteen", [](GuestCard& c) { c.room = "0123456789ABCDEF"; }},
                    ArgumentCase {"RoomWithLineBreak", [](GuestCard& c) { c.room = "0120\n5"; }},
                    ArgumentCase {"StartTooShort", [](GuestCard& c) { c.start = "24061514"; }},
                    ArgumentCase {"StartWithLetters", [](GuestCard& c) { c.start = "24O6151400"; }},
                    ArgumentCase {"EndMinute60", [](GuestCard& c) { c.end = "2406151460"; }},
                    ArgumentCase {"EndHour24", [](GuestCard& c) { c.end = "2406152400"; }},
                    ArgumentCase {"EndMonth13", [](GuestCard& c) { c.end = "2413151200"; }},
                    ArgumentCase {"EndThirtiethOfFebruary", [](GuestCard& c) { c.end = "2402301200"; }},
                    ArgumentCase {"EndTwentyNinthOfFebruaryOffLeapYear", [](GuestCard& c) { c.end = "2502291200"; }},
                    ArgumentCase {"ShortFieldTooShort", [](GuestCard& c) { c.shortField = "000"; }},
                    ArgumentCase {"LongFieldTooLong", [](GuestCard& c) { c.longField = "000000000"; }},
                    ArgumentCase {"PasswordTooLong", [](GuestCard& c) { c.password.assign(65, 'p'); }},
                    ArgumentCase {"NegativeSector", [](GuestCard& c) { c.sector = -1; }},
                    ArgumentCase {"SectorBeyondAByte", [](GuestCard& c) { c.sector = 256; }},
                    ArgumentCase {"PortZero", [](GuestCard&) {}, 0},
                    ArgumentCase {"ModelZero", [](GuestCard&) {}, 1, 0},
                    ArgumentCase {"ModelFive", [](GuestCard&) {}, 1, 5}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST_F(CardTest, LeapDayIsAValidTime)
{
    startEmulator();
    GuestCard card;
    // Year 24 is leap in these cases, so 29 February passes here while 2502291200 is refused.
    card.end = "2402291200";
    EXPECT_EQ(writeCard(card), BTLOCK_OK);
}

TEST_F(CardTest, NullPointersAreRefused)
{
    startEmulator();
    int number = 0;
    // The buffers are sized by the library's constants; only the end buffer is passed as null.
    char room[BTLOCK_ROOM_BUFFER_SIZE];
    char shortField[BTLOCK_SHORT_FIELD_BUFFER_SIZE];
    char longField[BTLOCK_LONG_FIELD_BUFFER_SIZE];
    char start[BTLOCK_TIME_BUFFER_SIZE];
    // Each call has one bad argument: a null end buffer, a null password for write, a null
    // password for erase, a null room, and 256 for the alarm.
    EXPECT_EQ(library().readGuestCard(kPort, kModel, 3, "otel", &number, &number, &number, room, shortField, longField,
                                      start, nullptr),
              BTLOCK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(library().writeGuestCard(kPort, kModel, 3, nullptr, 1, 1, 1, "01205S", "0000", "00000000", "2406151400",
                                       "2406171200"),
              BTLOCK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(library().eraseGuestCard(kPort, kModel, 3, nullptr), BTLOCK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(library().writePowerSwitch(kPort, kModel, 3, "otel", 1, nullptr, "2406151400", "2406171200"),
              BTLOCK_ERR_BAD_ARGUMENT);
    EXPECT_EQ(library().readerAlarm(kPort, kModel, 256), BTLOCK_ERR_BAD_ARGUMENT);
}

TEST(EmulatorCommandLineTest, WrongOptionsEndWithStatusTwo)
{
    // A plain TEST without the fixture, since no card folder or port is needed. The four runs give
    // an unknown option, a missing value, a zero speed and a non-numeric delay.
    EXPECT_EQ(runEmulatorToEnd({"--bogus"}), 2);
    EXPECT_EQ(runEmulatorToEnd({"--slow"}), 2);
    EXPECT_EQ(runEmulatorToEnd({"--baud", "0"}), 2);
    EXPECT_EQ(runEmulatorToEnd({"--slow", "soon"}), 2);
}

} // namespace
} // namespace kb::encoder::test
