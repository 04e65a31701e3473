/*
 * Implements the lookups and small edits of the report design model. All name lookups ignore case
 * and return the first match in page, band and object order; the pointers they return point into
 * the design's lists, so changing those lists can leave them dangling. Variables are kept as
 * ordered name and value pairs whose names are compared after trimming.
 */
#include "banded/DesignModel.h"

#include <algorithm>

namespace kb::banded {

void DesignPage::setLandscape(bool on)
{
    // Returning on no change keeps a repeated call from swapping the paper back; A4 becomes 297 ×
    // 210 when landscape.
    if (landscape == on)
        return;
    landscape = on;
    std::swap(paperWidth, paperHeight);
}

double DesignPage::printableWidth() const
{
    return (paperWidth - leftMargin - rightMargin) * kPixelsPerMillimetre;
}

ReportObject* ReportDesign::findObject(const QString& name)
{
    for (DesignPage& page : pages) {
        // A page's free objects are searched before its bands' objects.
        for (ReportObject& object : page.objects)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        for (Band& band : page.bands)
            for (ReportObject& object : band.objects)
                if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &object;
    }
    return nullptr;
}

Band* ReportDesign::findBand(const QString& name)
{
    for (DesignPage& page : pages)
        for (Band& band : page.bands)
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
    return nullptr;
}

Band* ReportDesign::bandOf(const QString& objectName)
{
    for (DesignPage& page : pages)
        for (Band& band : page.bands)
            for (const ReportObject& object : band.objects)
                if (object.name.compare(objectName, Qt::CaseInsensitive) == 0)
                    return &band;
    return nullptr;
}

DesignPage* ReportDesign::findPage(const QString& name)
{
    for (DesignPage& page : pages)
        if (page.name.compare(name, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}

bool ReportDesign::removeBand(const QString& name)
{
    for (DesignPage& page : pages) {
        for (qsizetype i = 0; i < page.bands.size(); ++i) {
            if (page.bands.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
                // Only the first band of that name, on any page, is removed.
                page.bands.removeAt(i);
                return true;
            }
        }
    }
    return false;
}

std::optional<QString> ReportDesign::variable(const QString& name) const
{
    for (const ReportVariable& v : variables)
        if (v.name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    return std::nullopt;
}

std::optional<QString> ReportDesign::variableText(const QString& name) const
{
    std::optional<QString> value = variable(name);
    if (!value)
        return value;
    QString text = value->trimmed();
    // A quoted value loses its quotes and doubled quotes are undone: "'it''s'" gives "it's"; a
    // lone quote or an unquoted expression is only trimmed.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}

void ReportDesign::setVariable(const QString& name, const QString& value)
{
    for (ReportVariable& v : variables) {
        if (v.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return;
        }
    }
    // A new variable keeps the name as given, untrimmed.
    variables.append({name, value});
}

int ReportDesign::objectCount() const
{
    int count = 0;
    for (const DesignPage& page : pages) {
        // Counts both free objects and band objects on every page, data pages included.
        count += int(page.objects.size());
        for (const Band& band : page.bands)
            count += int(band.objects.size());
    }
    return count;
}

} // namespace kb::banded
