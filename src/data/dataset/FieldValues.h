#pragma once

#include "db/FieldType.h"

#include <QVariant>

namespace kb::data {

// The value a field of this type and size stores for the given input: integers
// as qlonglong, floating types as double, bit as bool, dates as QDateTime, texts
// as QString, blobs as QByteArray; NULL as an invalid QVariant (an empty text
// is NULL for every type but texts). Throws DataSetError naming the field when
// the input does not fit: a text longer than the size, a non-number for a
// number, a number out of the column's range, a text that is no date.
QVariant fieldValueFor(db::FieldType type, int size, const QVariant& input, const QString& fieldName);

// The text form of a stored value, as the data layer gives it everywhere
// (audit rows, comparisons, editors): integers plainly, floating values in the
// shortest form with a "." point, booleans "True"/"False", dates dd.MM.yyyy with
// HH:mm:ss unless the time is midnight, NULL as an empty text.
QString fieldText(db::FieldType type, const QVariant& value);

// The text a grid or label shows: fieldText, or the display format applied
// ("#,##0.00" for numbers, "dd.mm.yyyy hh:nn" for dates, "Evet;Hayır" for
// booleans), with the separators of the current locale.
QString formattedText(db::FieldType type, const QString& displayFormat, const QVariant& value);

} // namespace kb::data
