#pragma once

#include <QColor>
#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb::station {

// How the station shows a guest's card number and who holds one.

// The tint of every cell of a guest who holds a card number ($00CEDEFF).
inline const QColor GuestWithCardTint = QColor(255, 222, 206);
// The background of a rack card (cream).
inline const QColor RackCardColour = QColor(255, 251, 240);

// The colour rule of both views: the tint when the record's MKARTNO is
// neither null nor empty, else no colour of its own.
QColor GuestWithCardColour(const data::DataSet& guests, int record);

// A card number as the station shows it: one "*" per character.
QString MaskedCardNumber(const QString& cardNumber);

} // namespace kb::station
