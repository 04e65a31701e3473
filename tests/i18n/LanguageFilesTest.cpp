/*
 * Tests CopyLanguageFile, which makes a language's copy of a template file. For English the copy
 * comes from the base folder. For other languages it comes from the English folder when a copy is
 * there, and otherwise from the base folder. Copies go to "<folder>_<lower-case code>". The
 * fixture helpers write and read files under the program folder, and missing files read back as
 * "<missing>".
 */
#include "I18nFixture.h"

#include "i18n/LanguageFiles.h"

#include <QDir>
#include <QFile>

namespace kb::test {
namespace {

class LanguageFilesTest : public I18nTest {
protected:
    // Makes any missing parent folders first. ASSERT_TRUE only returns from this helper, so a
    // failed open does not stop the test.
    void write(const QString& relativePath, const QByteArray& content)
    {
        const QString path = programFile(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& relativePath)
    {
        QFile file(programFile(relativePath));
        // Returns "<missing>" rather than an empty array, so a missing copy cannot pass for an
        // empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(LanguageFilesTest, EachLanguageGetsItsCopyFromEnglishOrTheBase)
{
    write(QStringLiteral("RPR/Liste.RPR"), "turkce");
    write(QStringLiteral("RPR/Fatura.RPR"), "turkce fatura");
    // Only Fatura.RPR has an English copy, so the German copy of Liste.RPR must fall back to the
    // base file.
    write(QStringLiteral("RPR_en/Fatura.RPR"), "english invoice");

    useLanguage(QStringLiteral("EN"));
    CopyLanguageFile(QStringLiteral("Liste.RPR"), QStringLiteral("RPR"));
    EXPECT_EQ(read(QStringLiteral("RPR_en/Liste.RPR")), QByteArray("turkce"));

    useLanguage(QStringLiteral("DE"));
    // Takes the folder as an absolute path here, and the copy still lands in RPR_de.
    CopyLanguageFile(QStringLiteral("Fatura.RPR"), programFile(QStringLiteral("RPR")));
    CopyLanguageFile(QStringLiteral("Liste.RPR"), QStringLiteral("RPR"));
    EXPECT_EQ(read(QStringLiteral("RPR_de/Fatura.RPR")), QByteArray("english invoice"));
    EXPECT_EQ(read(QStringLiteral("RPR_de/Liste.RPR")), QByteArray("turkce"));

    // A copy already there is the language's own.
    write(QStringLiteral("RPR_de/Fatura.RPR"), "deutsche Rechnung");
    // The existing German copy is not overwritten by the English one.
    CopyLanguageFile(QStringLiteral("Fatura.RPR"), QStringLiteral("RPR"));
    EXPECT_EQ(read(QStringLiteral("RPR_de/Fatura.RPR")), QByteArray("deutsche Rechnung"));
    EXPECT_TRUE(user.events().isEmpty());

    // A template that is nowhere is reported and the work goes on.
    CopyLanguageFile(QStringLiteral("Yok.RPR"), QStringLiteral("RPR"));
    // A template found nowhere gives a single Info message, and no error is raised.
    EXPECT_EQ(user.texts(MessageKind::Info).size(), 1);
}

TEST_F(LanguageFilesTest, TurkishNeedsNoCopies)
{
    write(QStringLiteral("RPR/Liste.RPR"), "turkce");
    useLanguage(QStringLiteral("tr"));
    CopyLanguageFile(QStringLiteral("Liste.RPR"), QStringLiteral("RPR"));
    // For Turkish not even the RPR_tr folder is made.
    EXPECT_FALSE(QDir(programFile(QStringLiteral("RPR_tr"))).exists());
}

} // namespace
} // namespace kb::test
