/*
 * Checks how a grid view's column layout is kept in an ini file. Each view owns a section holding
 * a Columns list and one entry per column with position, width, visibility, sort index, direction
 * and group index. The tests cover a save and reload round trip and a reader that drops damaged or
 * unlisted columns one at a time. They also cover where columnLayoutFilePath puts the file under
 * the program folder's Tnm folder, per user or shared.
 */
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "grid/GridLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::grid;

namespace {

// Each entry is field, position, width, visible, sort index, descending and group index, in the
// order the damaged entries below spell them; -1 marks no sort or no group.
const ViewLayout kLayout = {
    {"ODANO", 0, 55, true, 1, true, -1},
    {"ADI", 1, 95, true, 0, false, -1},
    {"KNO", 2, 40, false, -1, false, -1},
    {"ACENTA", 3, 120, true, -1, false, 0},
};

TEST(GridLayoutFile, AViewReadsBackWhatItWrote)
{
    QTemporaryDir dir;
    // The name follows the form-name-plus-2 pattern that columnLayoutFilePath produces in the last
    // test.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("FMain2.tnm"));
    IniFile file(path);
    writeViewLayout(file, QStringLiteral("DBG"), kLayout);
    // A second view written into the same file checks that the two sections are kept apart on
    // reading.
    writeViewLayout(file, QStringLiteral("DBD"), {{"TUTAR", 0, 80, true, -1, false, -1}});
    ASSERT_TRUE(file.save());

    IniFile again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(readViewLayout(again, QStringLiteral("DBG")), kLayout);
    EXPECT_EQ(readViewLayout(again, QStringLiteral("DBD")).size(), 1u);
    // A section never written reads as an empty layout rather than an error.
    EXPECT_TRUE(readViewLayout(again, QStringLiteral("RDBD")).empty());
}

TEST(GridLayoutFile, DamagedColumnsAreLeftOutOneByOne)
{
    // Nothing is saved or loaded here; the reader works on the values the IniFile holds in memory.
    IniFile file(QStringLiteral("unused.tnm"));
    writeViewLayout(file, QStringLiteral("DBG"), kLayout);
    // A width that is no number, missing keys and a negative position each drop only their own
    // column, so ADI alone is read back.
    const std::pair<const char*, const char*> damage[] = {
        {"ODANO", "Position=0;Width=wide;Visible=1;SortIndex=1;Descending=1;GroupIndex=-1"},
        {"KNO", "Position=2;Width=40"},
        {"ACENTA", "Position=-5;Width=120;Visible=1;SortIndex=-1;Descending=0;GroupIndex=0"},
    };
    for (const auto& [key, value] : damage)
        file.setValue(QStringLiteral("DBG"), QString::fromLatin1(key), QString::fromLatin1(value));
    const ViewLayout read = readViewLayout(file, QStringLiteral("DBG"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front(), kLayout[1]);

    // A column listed without an entry, and a list that names the list key itself.
    file.setValue(QStringLiteral("DBG"), QStringLiteral("Columns"), QStringLiteral("ADI,,MISSING,Columns"));
    EXPECT_EQ(readViewLayout(file, QStringLiteral("DBG")).size(), 1u);
}

TEST(GridLayoutFile, LivesUnderTnmPerUserOrShared)
{
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    const QString tnm = QDir(dir.path()).filePath(QStringLiteral("Tnm"));
    EXPECT_EQ(columnLayoutFilePath(QStringLiteral("FMain"), QStringLiteral("AHMET"), true),
              QDir(tnm).filePath(QStringLiteral("AHMET/FMain2.tnm")));
    // Asking for the per-user path creates the user's folder as a side effect.
    EXPECT_TRUE(QFileInfo(QDir(tnm).filePath(QStringLiteral("AHMET"))).isDir());
    EXPECT_EQ(columnLayoutFilePath(QStringLiteral("FMain"), QStringLiteral("AHMET"), false),
              QDir(tnm).filePath(QStringLiteral("FMain2.tnm")));
    // A user code never leads out of the folder.
    EXPECT_EQ(columnLayoutFilePath(QStringLiteral("FMain"), QStringLiteral(".."), true),
              QDir(tnm).filePath(QStringLiteral("_/FMain2.tnm")));
    // The slash becomes an underscore, giving ".._x", so the file stays one folder below Tnm.
    EXPECT_EQ(columnLayoutFilePath(QStringLiteral("FMain"), QStringLiteral("../x"), true),
              QDir(tnm).filePath(QStringLiteral(".._x/FMain2.tnm")));
}

} // namespace
