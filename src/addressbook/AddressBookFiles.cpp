/*
 * Backs the address book with pick lists, banded designs, a mail link and an import statement. A
 * pick list file is looked up in OPT, copied there from the program folder when only that copy
 * exists, then read, or replaced by the designed items when unreadable. A delivered FR3 design is
 * copied in only when none of that name exists yet.
 */
#include "addressbook/AddressBookFiles.h"

#include "core/ProgramFolder.h"
#include "reports/TemplateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kb::addressbook {

QStringList DesignedGroups()
{
    return {QStringLiteral("VIP"),      QStringLiteral("TOP VIP"),  QStringLiteral("BASIN"),   QStringLiteral("PROTOKOL"),
            QStringLiteral("YURTDISI"), QStringLiteral("YONETICI"), QStringLiteral("BLACK"),   QStringLiteral("SAHIBI"),
            QStringLiteral("ÖĞRENCİ"),  QStringLiteral("ÖĞRETMEN"), QStringLiteral("İŞADAMI"), QStringLiteral("MÜHENDİS"),
            QStringLiteral("AKADEMISYEN")};
}

QStringList DesignedGenders() { return {QStringLiteral("Bay"), QStringLiteral("Bayan")}; }

QString PickListPath(const QString& fileName)
{
    const QString path = AppFolder(QStringLiteral("OPT")) + fileName;
    const QString beside = programFolder() + fileName;
    // The copy is made only when OPT lacks the file, so a list already edited in OPT is never
    // overwritten. A failed copy is ignored, and the OPT path is returned either way.
    if (!QFileInfo::exists(path) && QFileInfo::exists(beside))
        QFile::copy(beside, path);
    return path;
}

QStringList ReadPickList(const QString& fileName, const QStringList& designed)
{
    const std::optional<QStringList> lines = reports::ReadTextLines(PickListPath(fileName));
    if (!lines)
        return designed;
    QStringList items;
    // Blank lines are dropped and each item is trimmed. A readable file holding only blank lines
    // therefore gives an empty list, not the designed one.
    for (const QString& line : *lines)
        if (!line.trimmed().isEmpty())
            items << line.trimmed();
    return items;
}

bool EnsurePickListFile(const QString& fileName, const QStringList& items)
{
    const QString path = PickListPath(fileName);
    // An existing file is left untouched and counts as success. Only a missing one is written.
    return QFileInfo::exists(path) || reports::WriteTextLines(path, items);
}

void ProvideDeliveredDesign(const QString& fileName)
{
    const QString target = AppFolder(QStringLiteral("FR3")) + fileName;
    if (QFileInfo::exists(target))
        return;
    const QString delivered = deliveredFile(QStringLiteral("FR3/") + fileName);
    if (QFileInfo::exists(delivered))
        QFile::copy(delivered, target);
}

QString MailtoAddress(const QStringList& addresses)
{
    QString text = QStringLiteral("mailto:");
    for (const QString& address : addresses)
        if (!address.trimmed().isEmpty())
            text += QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed(), "@!$'()*+-._~")) + QLatin1Char(';');
    return text;
}

QString ImportCustomerCardsSql()
{
    // Cards whose UNVANI already appears as ADISOYADI are left out, so running the import again
    // adds no rows for those names. STATUSU lands in ISADRES3.
    return QStringLiteral(
        "INSERT INTO REHBER ( ADISOYADI, ISADRES, ISADRES2, EMAIL, CEPTEL, ISFAXNO, ISTEL, ISTEL2,GRUBU,ISADRES3 )  "
        "SELECT CARI.UNVANI, CARI.ADRES1, CARI.ADRES2, CARI.EMAIL, CARI.GSM, CARI.FAX, CARI.TEL1, CARI.TEL2,CARI.GRUBU,"
        "CARI.STATUSU FROM CARI WHERE  CARI.UNVANI NOT IN (SELECT ADISOYADI FROM REHBER )");
}

} // namespace kb::addressbook
