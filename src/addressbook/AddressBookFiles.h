#pragma once

#include <QString>
#include <QStringList>

namespace kb::addressbook {

// The pick lists of the address book: "TelGrup.txt" (groups) and "Cins.txt"
// (forms of address), one item a line, in the folder "OPT" of the program
// folder.
inline const QString GroupListFile = QStringLiteral("TelGrup.txt");
inline const QString GenderListFile = QStringLiteral("Cins.txt");
QStringList DesignedGroups();
QStringList DesignedGenders();

// The list file's path in "OPT"; a file found only in the program folder is
// copied there first.
QString PickListPath(const QString& fileName);
// The items of a list file; the designed items when it is missing or cannot be read.
QStringList ReadPickList(const QString& fileName, const QStringList& designed);
// Writes the items into the list file when there is none yet, so that it can
// be edited; false when it cannot be written.
bool EnsurePickListFile(const QString& fileName, const QStringList& items);

// The address book's banded designs: the sheet of labels and the small (DL)
// and large (C4) envelopes.
inline const QString LabelDesign = QStringLiteral("Etiket.FR3");
inline const QString SmallEnvelopeDesign = QStringLiteral("KZarf.FR3");
inline const QString LargeEnvelopeDesign = QStringLiteral("BZarf.FR3");
// Puts the design delivered with the program into the report folder "FR3"
// when the folder has none of that name, so that a site's own one is kept.
void ProvideDeliveredDesign(const QString& fileName);

// "mailto:" with each non-empty address followed by ";", each address
// percent-encoded so that nothing in it adds a header or a body.
QString MailtoAddress(const QStringList& addresses);

// The customer cards not yet in the address book, copied into it.
QString ImportCustomerCardsSql();

} // namespace kb::addressbook
