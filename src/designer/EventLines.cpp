/*
 * Reads and rewrites event-binding text in which each line is "component,event,routine". A line
 * matches when its first two fields, trimmed, equal the component and event without regard to
 * case. Input is split on CRLF, CR or LF with blank lines dropped, and rewritten text is always
 * joined with CRLF. Also lists the routines declared in script source and the events offered for a
 * control by its widget type.
 */
#include "designer/EventLines.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace kb::designer {
namespace {

QStringList splitLines(const QString& lines)
{
    return lines.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
}

// A line with fewer than two comma-separated fields never matches.
bool names(const QString& line, const QString& component, const QString& event)
{
    const QStringList parts = line.split(QLatin1Char(','));
    return parts.size() >= 2 && parts.at(0).trimmed().compare(component, Qt::CaseInsensitive) == 0
           && parts.at(1).trimmed().compare(event, Qt::CaseInsensitive) == 0;
}

} // namespace

QString BoundRoutine(const QString& lines, const QString& component, const QString& event)
{
    // The first matching line wins. Everything after the second comma is taken and trimmed, so
    // "Button1, OnClick, Go" yields "Go".
    for (const QString& line : splitLines(lines))
        if (names(line, component, event))
            return line.section(QLatin1Char(','), 2).trimmed();
    return {};
}

QString WithEventBinding(const QString& lines, const QString& component, const QString& event, const QString& routine)
{
    QStringList kept;
    for (const QString& line : splitLines(lines))
        if (!names(line, component, event))
            kept << line;
    // Every earlier line for the pair has been dropped; the new binding is appended at the end,
    // with the component and event as given.
    if (!routine.trimmed().isEmpty())
        kept << component + QLatin1Char(',') + event + QLatin1Char(',') + routine.trimmed();
    return kept.join(QStringLiteral("\r\n"));
}

QString WithComponentRenamed(const QString& lines, const QString& oldName, const QString& newName)
{
    QStringList renamed;
    for (QString line : splitLines(lines)) {
        QStringList parts = line.split(QLatin1Char(','));
        // Only the first field is replaced; the rest of the line keeps its spacing. A line with a
        // single field is never renamed.
        if (parts.size() >= 2 && parts.at(0).trimmed().compare(oldName, Qt::CaseInsensitive) == 0) {
            parts[0] = newName;
            line = parts.join(QLatin1Char(','));
        }
        renamed << line;
    }
    return renamed.join(QStringLiteral("\r\n"));
}

QStringList ScriptRoutineNames(const QString& source)
{
    // Matches "procedure" or "function" at the start of any line, in any case, and captures the
    // identifier after it.
    static const QRegularExpression declaration(QStringLiteral("^\\s*(?:procedure|function)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList routines;
    for (auto it = declaration.globalMatch(source); it.hasNext();) {
        const QString name = it.next().captured(1);
        // A name declared twice, in any case, is listed once with its first spelling.
        if (!routines.contains(name, Qt::CaseInsensitive))
            routines << name;
    }
    return routines;
}

QStringList ControlEventNames(const QWidget& control)
{
    QStringList events{QStringLiteral("OnClick"), QStringLiteral("OnDblClick"), QStringLiteral("OnEnter"), QStringLiteral("OnExit")};
    // Line edits, plain-text edits and combo boxes get key and change events. Buttons get key
    // events only. Only combo boxes add OnCloseUp.
    const bool edits = qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QPlainTextEdit*>(&control)
                       || qobject_cast<const QComboBox*>(&control);
    if (edits || qobject_cast<const QAbstractButton*>(&control)) {
        events << QStringLiteral("OnKeyDown") << QStringLiteral("OnKeyPress");
    }
    if (edits)
        events << QStringLiteral("OnChange");
    if (qobject_cast<const QComboBox*>(&control))
        events << QStringLiteral("OnCloseUp");
    return events;
}

} // namespace kb::designer
