/*
 * Carries out the standard form's design commands. Each command first passes its question or gate,
 * then writes the form's FORMLAR or FORMDETAY rows through RunSqlWide, keyed by the form name. The
 * gates read program parameters, the rights hook and the session's user level. The required-field
 * choice goes through the session's check list and stores the list in the comma-ended form that
 * MarkRequiredFields reads back.
 */
#include "forms/FormDesignCommands.h"

#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "forms/FormHooks.h"
#include "forms/FormSettings.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QFile>

namespace kb::forms {
namespace {

// Every statement here ends with this condition, so it touches only the named form's rows, with
// the name quoted by QuotedSql.
QString formCondition(const QString& formName) { return QStringLiteral(" WHERE FORMADI=") + QuotedSql(formName); }

} // namespace

bool ColumnLayoutSaveAllowed()
{
    // Any value other than "1" lets the save go on without a password, including the default "0"
    // used when the parameter is missing.
    if (GetParam(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
        != QLatin1String("1"))
        return true;
    return formRightsHook().askSystemPassword();
}

void SaveFormSize(const QString& formName, const QSize& size)
{
    if (!Confirm(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")))
        return;
    // Width and height are written as plain integers, e.g. 800x600 gives "WIDTH = 800,HEIGHT =
    // 600".
    RunSqlWide(QStringLiteral("UPDATE FORMLAR SET WIDTH = ") + QString::number(size.width()) + QStringLiteral(",HEIGHT = ")
               + QString::number(size.height()) + formCondition(formName));
}

void ResetFormDesign(const QString& formName, const QString& layoutFile)
{
    if (!Confirm(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
        return;
    // FORMDETAY rows go before the FORMLAR row. The layout file is removed only on a second yes,
    // and the open form keeps what it shows until it is reopened.
    RunSqlWide(QStringLiteral("DELETE FROM FORMDETAY") + formCondition(formName));
    RunSqlWide(QStringLiteral("DELETE FROM FORMLAR") + formCondition(formName));
    if (Confirm(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")))
        QFile::remove(layoutFile);
    ShowInfo(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

bool FormDesignAllowed(bool formDesignFlag)
{
    // Only an explicit "0" switches design off for the whole program, and that case throws rather
    // than returning false. A missing parameter counts as "1".
    if (GetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("1")) == QLatin1String("0"))
        throw data::DataSetError(Translated(QStringLiteral("Konfigürasyon Tablosunda Form Tasarimi Aktif Değil")));
    if (!formDesignFlag) {
        ShowInfo(QStringLiteral("Bu Form İçin Tasarim Aktif Değil !"));
        return false;
    }
    return true;
}

std::optional<QString> ChooseRequiredFields(const QString& formName, data::DataSet& dataSet)
{
    // Users below level 5, or a session without FSDM, are refused by exception, not by nullopt.
    if (!FSDM || FSDM->UserLevel < 5)
        throw data::DataSetError(Translated(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz.")));
    QStringList names;
    QList<bool> checked;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        names.append(dataSet.field(i).fieldName());
        checked.append(dataSet.field(i).required());
    }
    // Without a check list routine installed, nothing is marked or stored.
    if (!FSDM->showCheckList)
        return std::nullopt;
    const std::optional<QList<bool>> answer = FSDM->showCheckList(names, checked);
    if (!answer)
        return std::nullopt;
    QStringList required;
    // The loop is bounded by both counts, so an answer of another length marks only the shared
    // prefix, and fields past it keep their flag.
    for (int i = 0; i < dataSet.fieldCount() && i < answer->size(); ++i) {
        dataSet.field(i).setRequired(answer->at(i));
        if (answer->at(i))
            required.append(names.at(i));
    }
    const QString list = RequiredFieldList(required);
    // The stored list names only the checked fields, e.g. ADI and ODANO checked give "ADI,ODANO,".
    RunSqlWide(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + QuotedSql(list) + formCondition(formName));
    return list;
}

} // namespace kb::forms
