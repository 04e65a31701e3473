/*
 * Tests the parameter store against the fixture's database. GetParam reads one CONFIG row by
 * program, section and key, and inserts the default when no row exists. SetParam replaces that row
 * with a delete and an insert, and the station variants build the section from the computer name.
 * The tests also pin down the parameter cache: every read fills it, but it answers reads only
 * while the data module's ParamCacheOn switch is set and until ParamCacheClear empties it. Failed
 * reads and writes are checked through the scripted user's messages and status line.
 */
#include "ServicesFixture.h"

#include "core/IniFile.h"
#include "core/IniSettings.h"
#include "core/ProgramFolder.h"
#include "data/ParamCache.h"
#include "data/ParameterStore.h"
#include "session/Messages.h"

using namespace kb;

namespace {

class ParameterStoreTest : public test::ServicesTest {
protected:
    // Reads VALUESTR straight from CONFIG, bypassing the store and its cache. The names are pasted
    // into the SQL without quoting, so they must not contain single quotes. When no row matches,
    // scalar gives an empty QVariant, so the result is an empty string.
    QString stored(const QString& section, const QString& key, const QString& program = QStringLiteral("HOTEL"))
    {
        return scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='%1' AND SECTIONSTR='%2' AND KEYNAME='%3'")
                          .arg(program, section, key))
            .toString();
    }
    // Counts matching rows under every program name, so a second row for the same parameter would
    // show as more than 1.
    int rowsOf(const QString& section, const QString& key)
    {
        return count(QStringLiteral("CONFIG"), QStringLiteral("SECTIONSTR='%1' AND KEYNAME='%2'").arg(section, key));
    }
    // Changes the stored value outside the store, as another station would, to tell a database
    // read from a cache answer. It updates the rows of all program names.
    void changeDirectly(const QString& section, const QString& key, const QString& value)
    {
        exec(QStringLiteral("UPDATE CONFIG SET VALUESTR='%3' WHERE SECTIONSTR='%1' AND KEYNAME='%2'")
                 .arg(section, key, value));
    }

    // The section and key used by most tests; the key's spaces and parentheses appear verbatim in
    // the expected statements.
    const QString section = QStringLiteral("Sistem");
    const QString key = QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)");
};

TEST_F(ParameterStoreTest, FirstReadStoresTheDefaultOnceAndLaterReadsTheStoredValue)
{
    // Recording starts before the first read so that its exact SELECT and INSERT are captured.
    recordStatements();
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("3"));
    // The list is taken before rowsOf and stored run, since their own queries would otherwise be
    // recorded too.
    const QStringList sent = statements();
    EXPECT_EQ(rowsOf(section, key), 1);
    EXPECT_EQ(stored(section, key), QStringLiteral("3"));
    // A missing row costs exactly one lookup and one insert of the default, with all values
    // written inline.
    EXPECT_EQ(sent,
              (QStringList{QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' "
                                          "AND SECTIONSTR='Sistem' AND KEYNAME='UZUNSQL logu icin alt limit (3 sn.)'"),
                           QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                          "('HOTEL','Sistem','UZUNSQL logu icin alt limit (3 sn.)','3')")}));

    // Once the row exists the default no longer matters: the 7 set directly is returned for a
    // default of 3, and no second row appears.
    changeDirectly(section, key, QStringLiteral("7"));
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("7"));
    EXPECT_EQ(rowsOf(section, key), 1);
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(ParameterStoreTest, TextsWithQuotesAreStoredAndReadBackExactly)
{
    // Quotes in the section, key and default must be doubled when written into SQL, or the
    // statement fails or stores a different text.
    const QString quotedSection = QStringLiteral("Otel'in");
    const QString quotedKey = QStringLiteral("Başlık 'Unvan'");
    EXPECT_EQ(GetParam(quotedSection, quotedKey, QStringLiteral("O'Neil's")), QStringLiteral("O'Neil's"));
    SetParam(quotedSection, quotedKey, QStringLiteral("Kapı 'Kart' Bas"));
    EXPECT_EQ(GetParam(quotedSection, quotedKey, QString()), QStringLiteral("Kapı 'Kart' Bas"));
    // The key is looked up here with hand-doubled quotes, which shows that the stored text holds
    // single quotes, not doubled ones.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Başlık ''Unvan'''")).toString(),
              QStringLiteral("Kapı 'Kart' Bas"));
    // The whole table holds one row, so SetParam replaced the row that the first read inserted
    // instead of adding one.
    EXPECT_EQ(count(QStringLiteral("CONFIG")), 1);
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(ParameterStoreTest, SetParamReplacesTheRowWithTheExactStatements)
{
    // The row is created first so that the recording covers only the replacement.
    GetParam(section, key, QStringLiteral("3"));
    recordStatements();
    SetParam(section, key, QStringLiteral("5"));
    // The write path uses a bracketed table name and different spacing from the read path, so
    // these texts differ from those in the first test.
    EXPECT_TRUE(statements().contains(QStringLiteral(
        "DELETE FROM [CONFIG] WHERE PROGNAME='HOTEL' AND SECTIONSTR='Sistem' AND KEYNAME='UZUNSQL logu icin alt limit (3 sn.)'")));
    EXPECT_TRUE(statements().contains(QStringLiteral(
        "INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('HOTEL' , 'Sistem', "
        "'UZUNSQL logu icin alt limit (3 sn.)', '5')")));
    EXPECT_EQ(rowsOf(section, key), 1);
    EXPECT_EQ(stored(section, key), QStringLiteral("5"));
}

TEST_F(ParameterStoreTest, TheCacheIsFilledAlwaysButConsultedOnlyAfterTheSwitch)
{
    ASSERT_FALSE(sdm().ParamCacheOn);
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("3"));
    changeDirectly(section, key, QStringLiteral("4"));
    // With the switch off, every read goes to the database, yet the 4 it returns is still put in
    // the cache.
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("4")) << "the cache is not consulted yet";

    sdm().ParamCacheOn = true;
    changeDirectly(section, key, QStringLiteral("5"));
    recordStatements();
    // With the switch on, the cache answers 4 from the last read, neither the first 3 nor the 5
    // now stored, and sends no statement.
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("4")) << "the latest value read";
    EXPECT_TRUE(statements().isEmpty()) << "answered from memory";

    // After clearing, the next read goes back to the database and sees 5.
    ParamCacheClear();
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("5"));
}

TEST_F(ParameterStoreTest, SetParamIsSeenAtOnceWhileTheCacheIsOn)
{
    sdm().ParamCacheOn = true;
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("3"));
    // SetParam refreshes the cache entry as well as the row; otherwise the read below would still
    // give 3.
    SetParam(section, key, QStringLiteral("9"));
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("9"));
}

TEST_F(ParameterStoreTest, ProgramNamesShareOneCacheEntry)
{
    sdm().ParamCacheOn = true;
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("3"));
    // The cache entry does not depend on the program name. The MUHASEBE read gets HOTEL's 3 from
    // memory, ignores its own default 8 and stores no MUHASEBE row.
    EXPECT_EQ(GetParam(section, key, QStringLiteral("8"), QStringLiteral("MUHASEBE")), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("CONFIG"), QStringLiteral("PROGNAME='MUHASEBE'")), 0);

    // With the switch off, the same read reaches the database, finds no MUHASEBE row and inserts
    // its default 8.
    sdm().ParamCacheOn = false;
    EXPECT_EQ(GetParam(section, key, QStringLiteral("8"), QStringLiteral("MUHASEBE")), QStringLiteral("8"));
    EXPECT_EQ(stored(section, key, QStringLiteral("MUHASEBE")), QStringLiteral("8"));
}

TEST_F(ParameterStoreTest, StationParametersLiveInTheComputersSection)
{
    // A station section is the computer name, a dash and the given name, so each computer keeps
    // its own rows in the shared table.
    const QString printer = ComputerName() + QStringLiteral("-Printer");
    const QString lines = QStringLiteral("DOS Çıktı Satır Sayısı");
    EXPECT_EQ(StationSection(QStringLiteral("Printer")), printer);
    EXPECT_EQ(GetStationParam(QStringLiteral("Printer"), lines, QStringLiteral("55")), QStringLiteral("55"));
    EXPECT_EQ(stored(printer, lines), QStringLiteral("55"));
    // The set below must write through to the table and refresh the cache, as the two checks after
    // it show.
    sdm().ParamCacheOn = true;
    SetStationParam(QStringLiteral("Printer"), lines, QStringLiteral("60"));
    EXPECT_EQ(stored(printer, lines), QStringLiteral("60"));
    EXPECT_EQ(GetStationParam(QStringLiteral("Printer"), lines, QStringLiteral("55")), QStringLiteral("60"));
}

TEST_F(ParameterStoreTest, AFailedReadIsShownGivesNothingAndIsNotRemembered)
{
    sdm().ParamCacheOn = true;
    exec(QStringLiteral("DROP TABLE CONFIG"));
    // A failed lookup returns an empty string rather than the default, and shows one plain message
    // that names the table.
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QString());
    ASSERT_EQ(user.texts(MessageKind::Plain).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Plain).at(0).contains(QStringLiteral("CONFIG")));

    // The table is created again. The failed answer must not have been cached, so the next read
    // misses, inserts the default and returns it.
    exec(QStringLiteral("CREATE TABLE [dbo].[CONFIG] ([CONFIGID] [int] IDENTITY (1, 1) NOT NULL, "
                        "[PROGNAME] [nvarchar] (50) NULL, [SECTIONSTR] [nvarchar] (200) NULL, "
                        "[KEYNAME] [nvarchar] (200) NULL, [VALUESTR] [nvarchar] (200) NULL)"));
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("3")) << "read again from the database";
}

TEST_F(ParameterStoreTest, AFailedFirstStoreIsShownInTheStatusLineAndGivesTheDefault)
{
    // The trigger is added through SQLite directly on the file and refuses every insert into
    // CONFIG, so only the step that stores the default fails.
    ASSERT_TRUE(onFile(QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON CONFIG "
                                      "BEGIN SELECT RAISE(ABORT, 'no new rows'); END")));
    // The lookup itself worked, so the caller still gets the default. The insert failure reaches
    // only the status line, with the engine's text after the fixed prefix, and no row is left.
    EXPECT_EQ(GetParam(section, key, QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_TRUE(user.statusText(0).startsWith(QStringLiteral("Config tablosuna yazilamadi: "))) << user.statusText(0).toStdString();
    EXPECT_TRUE(user.statusText(0).contains(QStringLiteral("no new rows")));
    EXPECT_TRUE(user.events().isEmpty());
    EXPECT_EQ(rowsOf(section, key), 0);
}

TEST_F(ParameterStoreTest, AFailedWriteIsShownAndKeepsTheOldValue)
{
    GetParam(section, key, QStringLiteral("3"));
    // Only the value boom is refused, so the insert made by the read above went through and the
    // row holding 3 exists.
    ASSERT_TRUE(onFile(QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON CONFIG WHEN NEW.VALUESTR = 'boom' "
                                      "BEGIN SELECT RAISE(ABORT, 'value refused'); END")));
    SetParam(section, key, QStringLiteral("boom"));
    // The refused write is shown as one Info message carrying the engine's text.
    ASSERT_EQ(user.texts(MessageKind::Info).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Info).at(0).contains(QStringLiteral("value refused")));
    // The refused insert undoes the delete before it, so the old 3 survives and no transaction is
    // left open.
    EXPECT_EQ(rowsOf(section, key), 1) << "the delete is undone with the insert";
    EXPECT_EQ(GetParam(section, key, QStringLiteral("0")), QStringLiteral("3"));
    EXPECT_FALSE(sdm().DB.inTransaction());
}

TEST_F(ParameterStoreTest, OtherSettingsFilesAreReadFromTheCacheWhileItIsOn)
{
    ASSERT_NE(sdm().iniCache, nullptr);
    const QString file = QStringLiteral("Yazici");
    // Reads Genel/Port from the Yazici settings file in the program folder, with LPT1 as the
    // default and the module's ini cache.
    const auto read = [&] {
        return GetIniSetting(programFolder(), file, QStringLiteral("Genel"), QStringLiteral("Port"),
                             QStringLiteral("LPT1"), sdm().iniCache);
    };
    // Edits the file through IniFile directly, so only a fresh read of the file can see the new
    // value.
    const auto writeDirectly = [&](const QString& value) {
        IniFile ini(programFile(file + QStringLiteral(".Ini")));
        ini.load();
        ini.setValue(QStringLiteral("Genel"), QStringLiteral("Port"), value);
        ASSERT_TRUE(ini.save());
    };
    sdm().ParamCacheOn = true;
    // The first read with the switch on gives the default LPT1, and the cache keeps that answer.
    EXPECT_EQ(read(), QStringLiteral("LPT1"));
    writeDirectly(QStringLiteral("LPT2"));
    EXPECT_EQ(read(), QStringLiteral("LPT1")) << "answered from the cache";
    // With the switch off, the next read goes to the file and sees LPT2.
    sdm().ParamCacheOn = false;
    EXPECT_EQ(read(), QStringLiteral("LPT2"));
}

} // namespace
