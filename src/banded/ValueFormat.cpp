#include "banded/ValueFormat.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace kb::banded {
namespace {

bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString withSeparator(QString text, const QString& separator)
{
    if (!separator.isEmpty())
        text.replace(QLocale().decimalPoint(), separator);
    return text;
}

// The default locale without thousands separators.
QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString plainNumber(double number)
{
    const QLocale locale = plainLocale();
    if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15)
        return locale.toString(qlonglong(number));
    return locale.toString(number, 'g', 15);
}

struct CFormat {
    bool understood = false;
    int precision = -1;
    char16_t type = 'f';
};

// A report formats the same few patterns for every row: each is read once.
const CFormat& parsedCFormat(const QString& format)
{
    thread_local QHash<QString, CFormat> parsed;
    auto it = parsed.constFind(format);
    if (it != parsed.constEnd())
        return *it;
    static const QRegularExpression pattern(QStringLiteral("^%-?(\\d*)(?:\\.(\\d+))?([fndgemFNDGEM])$"));
    const QRegularExpressionMatch match = pattern.match(format.trimmed());
    CFormat f;
    f.understood = match.hasMatch();
    if (f.understood) {
        f.precision = match.captured(2).isEmpty() ? -1 : match.captured(2).toInt();
        f.type = match.captured(3).at(0).toLower().unicode();
    }
    return *parsed.insert(format, f);
}

// "%[width][.precision](f|n|d|g|e)"
QString cFormat(double number, const QString& format, bool* understood)
{
    const CFormat& f = parsedCFormat(format);
    *understood = f.understood;
    if (!*understood)
        return {};
    const int precision = f.precision;
    const QLocale locale;
    QString text;
    switch (f.type) {
    case 'd': text = locale.toString(qlonglong(std::llround(number))); break;
    case 'n': case 'm': text = locale.toString(number, 'f', precision < 0 ? 2 : precision); return text;
    case 'e': text = locale.toString(number, 'e', precision < 0 ? 6 : precision); break;
    case 'g': text = locale.toString(number, 'g', precision < 0 ? 15 : precision); break;
    default: text = locale.toString(number, 'f', precision < 0 ? 2 : precision); break;
    }
    return text.remove(locale.groupSeparator());
}

// "#,##0.00": decimals after the point, thousands when it holds ",".
QString pictureFormat(double number, const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    return (format.contains(QLatin1Char(',')) ? QLocale() : plainLocale()).toString(number, 'f', decimals);
}

} // namespace

QString QtDateFormat(const QString& designFormat)
{
    QString result;
    const QString f = designFormat;
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i).toLower();
        qsizetype run = 1;
        while (i + run < f.size() && f.at(i + run).toLower() == c)
            ++run;
        switch (c.unicode()) {
        case 'd': result += QString(int(qMin<qsizetype>(run, 4)), QLatin1Char('d')); break;
        case 'y': result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h': result += QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('H')); afterHour = true; break;
        case 'n': result += QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('m')); break;
        case 's': result += QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('s')); break;
        case 'm':
            // After an hour "mm" are minutes, as the designs' letters have it.
            result += afterHour ? QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('m'))
                                : QString(int(qMin<qsizetype>(run, 4)), QLatin1Char('M'));
            break;
        default:
            if (c.isLetter())
                result += QLatin1Char('\'') + f.mid(i, run) + QLatin1Char('\'');
            else
                result += f.mid(i, run);
            break;
        }
        if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            afterHour = false;
        i += run;
    }
    return result;
}

QString FormatValue(const QVariant& value, const DisplayFormat& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (format.kind == DisplayFormat::Kind::Numeric && !format.format.isEmpty()) {
        bool numberOk = isNumeric(value);
        const double number = numberOk ? value.toDouble() : value.toString().toDouble(&numberOk);
        if (numberOk) {
            bool understood = false;
            QString text = format.format.startsWith(QLatin1Char('%')) ? cFormat(number, format.format, &understood)
                                                                      : pictureFormat(number, format.format);
            if (!understood && format.format.startsWith(QLatin1Char('%')))
                text = plainNumber(number);
            return withSeparator(text, format.decimalSeparator);
        }
    }
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate
        || value.typeId() == QMetaType::QTime) {
        const QDateTime moment = value.typeId() == QMetaType::QTime ? QDateTime(QDate::currentDate(), value.toTime())
                                                                    : value.toDateTime();
        if (format.kind == DisplayFormat::Kind::DateTime && !format.format.isEmpty())
            return moment.toString(QtDateFormat(format.format));
        if (value.typeId() == QMetaType::QTime)
            return QLocale().toString(value.toTime(), QLocale::ShortFormat);
        if (moment.time() == QTime(0, 0))
            return QLocale().toString(moment.date(), QLocale::ShortFormat);
        return QLocale().toString(moment, QLocale::ShortFormat);
    }
    if (isNumeric(value))
        return withSeparator(plainNumber(value.toDouble()), format.decimalSeparator);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace kb::banded
