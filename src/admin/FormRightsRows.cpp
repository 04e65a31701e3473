/*
 * Writes USERD rights rows in bulk: one row per group or user for a form, a caption row and its "
 * Menu" row for each module, and the flags of the current row in an editor's list. The bulk
 * inserts are INSERT ... SELECT statements, so the database skips owners that already have a row.
 * Module captions come from Users.Cfg, read as Windows-1254.
 */
#include "admin/FormRightsRows.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/dataset/DataSet.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"

#include <QFile>
#include <QRegularExpression>

namespace kb::admin {
namespace {

const char* const kRightColumns[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"};

long long addRowsFor(const QString& caption, const QString& whoCondition)
{
    // Copies KODU from each matching [USER] row with all nine rights set to 1. The NOT IN subquery
    // compares folded form names, so a row saved under a differently written caption still counts
    // as present.
    const QString sql = QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT KODU,")
                      + QuotedSql(caption) + QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM [USER] WHERE ") + whoCondition
                      + QStringLiteral(" AND  KODU NOT IN (SELECT KODU FROM USERD WHERE ") + users::FoldedFormColumnSql()
                      + QLatin1Char('=') + QuotedSql(users::FoldedFormName(caption)) + QLatin1Char(')');
    // The count comes from the statement itself, so running it again for the same caption returns
    // 0.
    return FSDM->DB.execute(sql).rowsAffected;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// One SELECT of a USERD row: KODU, FORM and the nine rights in column order
// (empty rights stay NULL).
QString rowSelect(const QString& group, const QString& form, const QStringList& rights)
{
    QString select = QStringLiteral("SELECT ") + QuotedSql(group) + QLatin1Char(',') + QuotedSql(form);
    // A non-empty list must hold exactly nine entries; the caller passes either nine flags or an
    // empty list for all NULL.
    for (int i = 0; i < 9; ++i)
        select += QLatin1Char(',') + (rights.isEmpty() ? QStringLiteral("NULL") : rights.at(i));
    return select;
}

QStringList captionRights(int level)
{
    // Unless this parameter reads "1", which is its default, the caption row's rights are left
    // NULL.
    if (GetParam(QStringLiteral("Yetkilendirme"), QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), QStringLiteral("1"))
        != QLatin1String("1"))
        return {};
    // The first four flags follow the level, so a level 3 group gets LISTE, EKLE and YENILE but
    // not SIL. The other five are always 1. The order matches the INSERT list, where RAPOR comes
    // before DETAY.
    return {flag(level >= 1), flag(level >= 2), flag(level >= 3), flag(level >= 4), flag(true),
            flag(true),       flag(true),       flag(true),       flag(true)};
}

QStringList recordedCaptions()
{
    QFile file(programFolder() + QStringLiteral("Users.Cfg"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        throw UserError(Translated(QStringLiteral(
            "Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma Parametrelerinden Form Adı Kaydet Modunu Aktif hale getiriniz.")));
    QStringList captions;
    // Blank lines are dropped, but other lines are kept untrimmed, so spaces around a caption
    // become part of it.
    for (const QString& line : CodePage::decode(file.readAll(), CodePage::Id::Windows1254).split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!line.trimmed().isEmpty())
            captions.append(line);
    return captions;
}

} // namespace

long long AddGroupsToForm(const QString& caption) { return addRowsFor(caption, QStringLiteral("YGRUBU<>0")); }

long long AddUsersToForm(const QString& caption)
{
    return addRowsFor(caption, QStringLiteral("(YGRUBU=0 OR YGRUBU IS NULL )"));
}

int AddAllModules(const QString& groupCode, int groupLevel)
{
    const QStringList captions = recordedCaptions();
    const QStringList rights = captionRights(groupLevel);
    // The " Menu" row always gets all nine rights, whatever the level or the parameter.
    const QStringList all(9, QStringLiteral("1"));
    const QString columns = QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) ");
    int added = 0;
    for (const QString& caption : captions) {
        // This check compares FORM exactly, unlike the folded comparison in addRowsFor.
        if (SqlHasRows(QStringLiteral("SELECT KODU FROM USERD WHERE KODU=") + QuotedSql(groupCode)
                       + QStringLiteral(" AND FORM=") + QuotedSql(caption)))
            continue;
        try {
            // The caption's row and its menu's row go in together.
            FSDM->DB.execute(columns + rowSelect(groupCode, caption, rights) + QStringLiteral(" UNION ALL ")
                             + rowSelect(groupCode, caption + QStringLiteral(" Menu"), all));
            ++added;
        } catch (const std::exception&) {
            // A caption the table refuses (too long, say) is passed over.
        }
    }
    return added;
}

bool SetCurrentRowRights(data::DataSet& rights, bool granted)
{
    if (!rights.active() || rights.isEmpty())
        return false;
    rights.edit();
    for (const char* column : kRightColumns)
        rights.fieldByName(QString::fromLatin1(column)).setValue(granted);
    rights.post();
    // Moving to the next row lets repeated clicks walk down the list, setting one row after
    // another.
    rights.next();
    return true;
}

} // namespace kb::admin
