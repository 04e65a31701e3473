/*
 * Answers rights questions against the USERD table, one row per group code and form. Every query
 * finds the row by KODU and the form caption, with both sides folded to plain capitals:
 * FoldedFormName folds the caption in C++, and FoldedFormColumnSql folds the FORM column in SQL.
 * ReadRightsRow reads all nine right columns at once. The single-right checks first ask whether a
 * row exists, then whether the one column is set, and fall back to the logged-in user's level when
 * there is no row.
 */
#include "users/FormRights.h"

#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <memory>

namespace kb::users {
namespace {

QString unicodeLiteral(const QString& text)
{
    // On SQL Server, literals get the N prefix so that the Turkish letters reach REPLACE as
    // Unicode; other dialects get the plain quoted literal.
    return (CurrentSqlDialect() == SqlDialect::SqlServer ? QStringLiteral("N") : QString()) + QuotedSql(text);
}

QString groupAndFormCondition(const QString& groupCode, const QString& caption, const QString& rightCondition)
{
    // rightCondition sits between the group test and the form test, so it must begin and end with
    // AND, as in " AND " or " AND (LISTE = 1 OR LISTE = -1) AND ".
    return QStringLiteral("KODU = ") + QuotedSql(groupCode) + rightCondition + FoldedFormColumnSql()
         + QStringLiteral(" = ") + QuotedSql(FoldedFormName(caption));
}

// True for 1 (SQL Server) and -1 (Jet); NULL is not granted.
bool isTrue(const QVariant& value)
{
    if (value.isNull())
        return false;
    // Any other number, such as 0 or 2, counts as not granted.
    const int number = value.toInt();
    return number == 1 || number == -1;
}

// Without a system data module the level is 0, which exceeds neither fallback threshold (0 and 2),
// so no right is given.
int userLevel() { return FSDM ? FSDM->UserLevel : 0; }

bool singleRight(const QString& groupCode, const QString& caption, const QString& column, int levelAbove)
{
    RecordFormName(caption);
    // The first query only tests that a row exists; once one does, the row alone decides and the
    // level is not consulted, even when the column is not set.
    if (SqlHasRows(QStringLiteral("SELECT KODU FROM USERD WHERE ")
                   + groupAndFormCondition(groupCode, caption, QStringLiteral(" AND ")))) {
        return SqlHasRows(QStringLiteral("SELECT KODU,FORM,") + column + QStringLiteral(" FROM USERD WHERE ")
                          + groupAndFormCondition(groupCode, caption,
                                                  QStringLiteral(" AND (") + column + QStringLiteral(" = 1 OR ")
                                                      + column + QStringLiteral(" = -1) AND ")));
    }
    // No row: the user level must exceed levelAbove, e.g. the list check (0) passes for level 1,
    // while the update and select checks (2) need level 3.
    return userLevel() > levelAbove;
}

} // namespace

QString FoldedFormName(const QString& caption)
{
    // Turkish letters are folded by FoldTurkishChars first, then ASCII lowercase is raised by
    // offset; other characters pass unchanged.
    QString folded = FoldTurkishChars(caption);
    for (QChar& c : folded) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return folded;
}

QString FoldedFormColumnSql()
{
    // Both cases of each letter are listed and all map to the Latin capital, so the result does
    // not depend on how the database's UPPER treats them.
    static const std::pair<const char16_t*, const char16_t*> letters[] = {
        {u"Ç", u"C"}, {u"İ", u"I"}, {u"Ş", u"S"}, {u"Ğ", u"G"}, {u"Ü", u"U"}, {u"Ö", u"O"},
        {u"ç", u"C"}, {u"ı", u"I"}, {u"ş", u"S"}, {u"ğ", u"G"}, {u"ü", u"U"}, {u"ö", u"O"},
    };
    QString sql = QStringLiteral("UPPER(FORM)");
    for (const auto& [from, to] : letters) {
        // Each pair wraps the previous expression, giving twelve nested REPLACE calls around
        // UPPER(FORM), with the last pair outermost.
        sql = QStringLiteral("REPLACE(") + sql + QLatin1Char(',') + unicodeLiteral(QString::fromUtf16(from))
            + QLatin1Char(',') + unicodeLiteral(QString::fromUtf16(to)) + QLatin1Char(')');
    }
    return sql;
}

RightsRow ReadRightsRow(const QString& groupCode, const QString& caption)
{
    RightsRow row;
    std::unique_ptr<data::TDDSet> query;
    // The right columns start at index 2, after KODU and FORM, in the order of the Right enum,
    // which the loop below relies on.
    if (!OpenNewQuery(query,
                      QStringLiteral("SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY FROM USERD WHERE ")
                          + groupAndFormCondition(groupCode, caption, QStringLiteral(" AND "))))
        return row;
    row.found = true;
    for (int i = 0; i < RightCount; ++i)
        row.granted[std::size_t(i)] = isTrue(query->field(i + 2).value());
    return row;
}

bool HasListRight(const QString& groupCode, const QString& caption)
{
    const bool granted = singleRight(groupCode, caption, QStringLiteral("LISTE"), 0);
    // The status text is set after the check, whatever its result; the select check sets none.
    SetStatusText(groupCode + QStringLiteral(" İçin ") + caption + QStringLiteral(" Formunda Listeleme Yetkisi Kontrol Edildi"), 0);
    return granted;
}

bool HasUpdateRight(const QString& groupCode, const QString& caption)
{
    const bool granted = singleRight(groupCode, caption, QStringLiteral("YENILE"), 2);
    SetStatusText(groupCode + QStringLiteral(" İçin ") + caption + QStringLiteral(" Formunda Yenileme Yetkisi Kontrol Edildi"), 0);
    return granted;
}

bool HasSelectRight(const QString& groupCode, const QString& caption)
{
    return singleRight(groupCode, caption, QStringLiteral("SEC"), 2);
}

} // namespace kb::users
