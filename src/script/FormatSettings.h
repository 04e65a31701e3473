#pragma once

#include <QLocale>
#include <QString>

namespace kb::script {

// How scripts write and read numbers and dates (FloatToStr, StrToFloat,
// DateToStr, StrToDate, FormatDateTime, Format): the separators and formats
// a Delphi program takes from the desktop's regional settings. Date and time
// formats use Delphi's letters ("dd.mm.yyyy", "hh:nn:ss").
struct FormatSettings {
    QChar decimalSeparator;
    QChar thousandSeparator;
    QChar dateSeparator;
    QChar timeSeparator;
    QString shortDateFormat;
    QString longTimeFormat;
    QString shortTimeFormat;
    // Month and day names.
    QLocale names;

    static FormatSettings fromLocale(const QLocale& locale);
};

} // namespace kb::script
