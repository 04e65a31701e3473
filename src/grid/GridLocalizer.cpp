/*
 * Keeps one process-wide set of grid texts that new views start from, and lets an ini file
 * overwrite it. startingTexts owns a function-local static. LocalizeGridTexts copies that static
 * and fills each member whose key appears in the locale's section, using the kKeys table of member
 * pointers. It stores the copy back only when at least one key was found. ResetGridTexts puts
 * default-constructed texts back.
 */
#include "grid/GridLocalizer.h"

#include "core/IniFile.h"

#include <QFile>
#include <iterator>

namespace kb::grid {
namespace {

GridTexts& startingTexts()
{
    // A function-local static is built on first call, so it exists before any caller reads it,
    // whatever the order of static initialization.
    static GridTexts texts;
    return texts;
}

// Maps each ini key to the GridTexts member it fills through a pointer to member; a new text needs
// a row here to be localizable.
const struct {
    const char* key;
    QString GridTexts::*text;
} kKeys[] = {
    {"filterRowInfo", &GridTexts::filterRowInfo},
    {"noRecords", &GridTexts::noRecords},
    {"groupByBox", &GridTexts::groupByBox},
    {"filterEmpty", &GridTexts::filterEmpty},
    {"applyFilter", &GridTexts::applyFilter},
    {"clearFilter", &GridTexts::clearFilter},
    {"all", &GridTexts::all},
    {"custom", &GridTexts::custom},
    {"blanks", &GridTexts::blanks},
    {"nonBlanks", &GridTexts::nonBlanks},
    {"customFilterCaption", &GridTexts::customFilterCaption},
    {"showRowsWhere", &GridTexts::showRowsWhere},
    {"andWord", &GridTexts::andWord},
    {"orWord", &GridTexts::orWord},
    {"invalidValue", &GridTexts::invalidValue},
    {"sortAscending", &GridTexts::sortAscending},
    {"sortDescending", &GridTexts::sortDescending},
    {"clearSorting", &GridTexts::clearSorting},
    {"filterColumn", &GridTexts::filterColumn},
    {"groupByColumn", &GridTexts::groupByColumn},
    {"removeGrouping", &GridTexts::removeGrouping},
    {"showGroupByBox", &GridTexts::showGroupByBox},
    {"showFooter", &GridTexts::showFooter},
    {"showGroupFooters", &GridTexts::showGroupFooters},
    {"hideColumn", &GridTexts::hideColumn},
    {"columns", &GridTexts::columns},
    {"bestFit", &GridTexts::bestFit},
    {"bestFitAll", &GridTexts::bestFitAll},
    {"fitToScreen", &GridTexts::fitToScreen},
    {"expandAll", &GridTexts::expandAll},
    {"collapseAll", &GridTexts::collapseAll},
};

} // namespace

const GridTexts& StartingGridTexts() { return startingTexts(); }

bool LocalizeGridTexts(const QString& iniPath, int locale)
{
    // A missing or unloadable file returns false and leaves the shared texts untouched.
    if (!QFile::exists(iniPath))
        return false;
    IniFile file(iniPath);
    if (!file.load())
        return false;
    // The section is the locale in decimal, e.g. 1055 gives "1055".
    const QString section = QString::number(locale);
    // Filling a copy keeps the shared texts unchanged unless the commit below happens.
    GridTexts texts = startingTexts();
    bool found = false;
    for (const auto& entry : kKeys) {
        if (const std::optional<QString> value = file.value(section, QString::fromLatin1(entry.key))) {
            texts.*entry.text = *value;
            found = true;
        }
    }
    // Committed only when some key matched; an absent section or one with no known keys returns
    // false and changes nothing.
    if (found)
        startingTexts() = texts;
    return found;
}

void ResetGridTexts() { startingTexts() = GridTexts(); }

} // namespace kb::grid
