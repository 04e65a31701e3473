/*
 * Tests the setting functions built on IniFile. GetIniSetting reads a key from
 * <folder>/<name>.Ini; when the key is absent or holds kIniSentinel, it writes the default into
 * the file and returns it. SetIniSetting writes one value and reports success. GetTnmSetting does
 * the same under a Tnm subfolder with a .Tnm extension, where an empty value also takes the
 * default. An optional IniParameterCache is asked before the file and is given values read from
 * it, and file errors fall back to the default.
 */
#include "core/CodePage.h"
#include "core/IniFile.h"
#include "core/IniSettings.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Test double for the cache: keys are "section|key", and every lookup is logged so a test can tell
// whether the cache was asked at all.
class RecordingCache : public IniParameterCache {
public:
    std::optional<QString> lookup(const QString& section, const QString& key) const override
    {
        lookups << section + QLatin1Char('|') + key;
        const auto it = entries.find(section + QLatin1Char('|') + key);
        return it == entries.end() ? std::nullopt : std::optional<QString>(*it);
    }
    void store(const QString& section, const QString& key, const QString& value) override
    {
        entries.insert(section + QLatin1Char('|') + key, value);
    }

    QMap<QString, QString> entries;
    // Mutable because lookup is const yet still has to record the query.
    mutable QStringList lookups;
};

class IniSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString folder() const { return dir.path(); }

    // Writes text in code page 1254, the encoding the functions save in, so fixtures look like
    // files they produced.
    void writeFile(const QString& name, const QString& text) const
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CodePage::encode(text, CodePage::Id::Windows1254));
    }

    QByteArray readFile(const QString& name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(IniSettingsTest, MissingFileIsCreatedWithTheDefaultInCodePage1254)
{
    const QString key = QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin");
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Otel"), key, QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Hotel"),
                            QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\ZENVARO.MDB")),
              QStringLiteral("DB\\ZENVARO.MDB"));
    // Both writes land in the one Database.Ini, in the order the keys were asked for, with Turkish
    // letters as 1254 bytes.
    EXPECT_EQ(readFile(QStringLiteral("Database.Ini")),
              QByteArray("[Otel]\r\nProgram Tarihi Gece Raporu Al\xFDnca De\xF0i\xFEsin=1\r\n"
                         "[Hotel]\r\nVeri Taban\xFD Dosyas\xFD=DB\\ZENVARO.MDB\r\n"));

    // Once written, the stored value wins over another default.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Otel"), key, QStringLiteral("0")),
              QStringLiteral("1"));
}

TEST_F(IniSettingsTest, StoredValuesAreReadIncludingEmptyOnes)
{
    writeFile(QStringLiteral("Database.Ini"),
              QStringLiteral("[SQL Server Params]\r\nServer Name=SRV1\\VOSKUSQL\r\nDatabase Name=\r\n"));
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("SQL Server Params"),
                            QStringLiteral("server name"), QString()),
              QStringLiteral("SRV1\\VOSKUSQL"));
    // An empty stored value is returned as it is rather than replaced by the default;
    // GetTnmSetting below treats empty differently.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("SQL Server Params"),
                            QStringLiteral("Database Name"), QStringLiteral("VOSKUDEMO")),
              QString());
}

TEST_F(IniSettingsTest, SentinelValueCountsAsMissingAndIsOverwritten)
{
    writeFile(QStringLiteral("Database.Ini"), QStringLiteral("[Database]\r\nSQL Server 2000=") + kIniSentinel
                                                  + QStringLiteral("\r\n"));
    // The sentinel counts as no value, so the default 1 is returned and replaces it in the file.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Database"),
                            QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_EQ(readFile(QStringLiteral("Database.Ini")), QByteArray("[Database]\r\nSQL Server 2000=1\r\n"));
}

TEST_F(IniSettingsTest, GarbageLinesAreIgnoredAndKept)
{
    writeFile(QStringLiteral("Database.Ini"),
              QStringLiteral("\x7F\x01###\r\n[Database]\r\n]]]==[[\r\nSQL Server 2000=0\r\n"));
    // The junk lines before and inside the section do not stop the lookup, and adding Yeni
    // rewrites the file with them kept byte for byte.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Database"),
                            QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
              QStringLiteral("0"));
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Database"),
                            QStringLiteral("Yeni"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(readFile(QStringLiteral("Database.Ini")),
              QByteArray("\x7F\x01###\r\n[Database]\r\n]]]==[[\r\nSQL Server 2000=0\r\nYeni=x\r\n"));
}

TEST_F(IniSettingsTest, FileErrorsYieldTheDefault)
{
    // A folder in place of the file, and a program folder that does not exist.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Database.Ini")));
    // A directory named Database.Ini makes reading and writing fail; the default still comes back,
    // and SetIniSetting reports false.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("S"), QStringLiteral("K"),
                            QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_FALSE(SetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("S"), QStringLiteral("K"),
                               QStringLiteral("v")));

    const QString missingFolder = dir.filePath(QStringLiteral("gone"));
    RecordingCache cache;
    // With the folder missing, the default cannot be written and is returned directly.
    EXPECT_EQ(GetIniSetting(missingFolder, QStringLiteral("Hotel"), QStringLiteral("S"), QStringLiteral("K"),
                            QStringLiteral("def"), &cache),
              QStringLiteral("def"));
    EXPECT_TRUE(cache.entries.isEmpty()) << "a value that could not be stored is not cached";
    EXPECT_FALSE(SetIniSetting(missingFolder, QStringLiteral("Hotel"), QStringLiteral("S"), QStringLiteral("K"),
                               QStringLiteral("v")));
    EXPECT_EQ(GetTnmSetting(missingFolder, QStringLiteral("Form"), QStringLiteral("S"), QStringLiteral("K"),
                            QStringLiteral("def")),
              QStringLiteral("def"));
    // None of the calls created the missing folder, not even GetTnmSetting, which writes into a
    // Tnm folder inside it.
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
}

TEST_F(IniSettingsTest, EmptySectionOrKeyStandsForXXX)
{
    ASSERT_TRUE(SetIniSetting(folder(), QStringLiteral("Test"), QString(), QString(), QStringLiteral("v")));
    EXPECT_EQ(readFile(QStringLiteral("Test.Ini")), QByteArray("[XXX]\r\nXXX=v\r\n"));
    // Reading with section XXX and an empty key finds the same value, so empty and XXX name the
    // same entry.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Test"), QStringLiteral("XXX"), QString(), QString()),
              QStringLiteral("v"));
}

TEST_F(IniSettingsTest, SetOverwritesAndKeepsTheRest)
{
    writeFile(QStringLiteral("Database.Ini"), QStringLiteral("; kurulum\r\n[SQL Server Params]\r\nServer Name=A\r\n"
                                                             "Login Name=SA\r\n"));
    ASSERT_TRUE(SetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("SQL Server Params"),
                              QStringLiteral("Server Name"), QStringLiteral("B\\VOSKUSQL")));
    // Only the one value line changes; the comment and the other key stay where they were.
    EXPECT_EQ(readFile(QStringLiteral("Database.Ini")),
              QByteArray("; kurulum\r\n[SQL Server Params]\r\nServer Name=B\\VOSKUSQL\r\nLogin Name=SA\r\n"));
}

TEST_F(IniSettingsTest, FileNameIsFoundWhateverItsCase)
{
    writeFile(QStringLiteral("DATABASE.INI"), QStringLiteral("[Database]\r\nSQL Server 2000=0\r\n"));
    // Only DATABASE.INI exists; the lookup finds it despite the case and returns 0 instead of
    // writing the default to a new Database.Ini.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Database"),
                            QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
              QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Database.Ini"))));
}

TEST_F(IniSettingsTest, CacheAnswersAndLearnsExceptForDataFiles)
{
    RecordingCache cache;
    cache.entries.insert(QStringLiteral("Gorunum|Renk"), QStringLiteral("cached"));
    writeFile(QStringLiteral("Hotel.Ini"), QStringLiteral("[Gorunum]\r\nRenk=file\r\nBoyut=12\r\n"));
    writeFile(QStringLiteral("Database.Ini"), QStringLiteral("[Gorunum]\r\nRenk=db file\r\n"));

    // For Hotel the cache is asked first, and its answer wins over the file's Renk=file.
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Hotel"), QStringLiteral("Gorunum"), QStringLiteral("Renk"),
                            QString(), &cache),
              QStringLiteral("cached"));
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Hotel"), QStringLiteral("Gorunum"), QStringLiteral("Boyut"),
                            QString(), &cache),
              QStringLiteral("12"));
    // A value read from the file is handed to the cache.
    EXPECT_EQ(cache.entries.value(QStringLiteral("Gorunum|Boyut")), QStringLiteral("12"));

    cache.lookups.clear();
    EXPECT_EQ(GetIniSetting(folder(), QStringLiteral("Database"), QStringLiteral("Gorunum"), QStringLiteral("Renk"),
                            QString(), &cache),
              QStringLiteral("db file"));
    // For the Database file the cache is neither asked nor updated: the file's value comes back,
    // and the cached Renk stays.
    EXPECT_TRUE(cache.lookups.isEmpty());
    EXPECT_EQ(cache.entries.value(QStringLiteral("Gorunum|Renk")), QStringLiteral("cached"));
}

TEST_F(IniSettingsTest, TnmEmptyOrMissingValueTakesTheDefaultIntoTheFile)
{
    EXPECT_EQ(GetTnmSetting(folder(), QStringLiteral("FKapiKilit"), QStringLiteral("Gorunum"),
                            QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"), QStringLiteral("1")),
              QStringLiteral("1"));
    // The file goes into a Tnm subfolder of the given folder, which this call had to create in the
    // fresh directory.
    EXPECT_EQ(readFile(QStringLiteral("Tnm/FKapiKilit.Tnm")),
              QByteArray("[Gorunum]\r\nIlk Form Buyuklugu (1:Normal,2:Max)=1\r\n"));

    writeFile(QStringLiteral("Tnm/FKapiKilit.Tnm"), QStringLiteral("[Max]\r\nAçılırken Max Kayıt=\r\n"));
    // The key is present but empty, and unlike GetIniSetting the default 500 is taken and written
    // into the file.
    EXPECT_EQ(GetTnmSetting(folder(), QStringLiteral("FKapiKilit"), QStringLiteral("Max"),
                            QStringLiteral("Açılırken Max Kayıt"), QStringLiteral("500")),
              QStringLiteral("500"));
    EXPECT_EQ(readFile(QStringLiteral("Tnm/FKapiKilit.Tnm")), QByteArray("[Max]\r\nA\xE7\xFDl\xFDrken Max Kay\xFDt=500\r\n"));
    // Once written, 500 is returned instead of the new default 9.
    EXPECT_EQ(GetTnmSetting(folder(), QStringLiteral("FKapiKilit"), QStringLiteral("Max"),
                            QStringLiteral("Açılırken Max Kayıt"), QStringLiteral("9")),
              QStringLiteral("500"));
}

} // namespace
