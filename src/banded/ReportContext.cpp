/*
 * Fills a loaded design with the session's context before a run: the hotel title, the logo
 * picture, a second title, the conditions and report title texts and the user's name go into the
 * objects named for them. HotelTitle queries the database on each call and LogoPath checks the
 * disk on each call, so both reflect the current state.
 */
#include "banded/ReportContext.h"

#include "banded/FastReportRuns.h"
#include "banded/TFFastReport3.h"
#include "core/ProgramFolder.h"
#include "data/TDDSet.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "session/TFSDM.h"

#include <QFile>
#include <QFileInfo>

namespace kb::banded {

QString HotelTitle()
{
    // Without a session there is neither a connection nor a start-up title, so the title is empty.
    if (!FSDM)
        return {};
    try {
        data::TDDSet otel;
        otel.setConnection(&FSDM->DB);
        otel.setCommandText(QStringLiteral(" SELECT * FROM OTEL"));
        otel.open();
        // An empty table, or one without column OTEL, falls through to the start-up title, as a
        // failed query does.
        if (!otel.isEmpty())
            if (const data::Field* field = otel.findField(QStringLiteral("OTEL")))
                return field->asString();
    } catch (const std::exception&) {
        // the title of start-up stands
    }
    return FSDM->HotelName;
}

QString LogoPath()
{
    const QString path = reports::FileInFolder(programFolder() + QStringLiteral("LOGO"), QStringLiteral("LOGO.JPG"));
    return QFileInfo::exists(path) ? path : QString();
}

void ApplyReportContext(TFFastReport3& host)
{
    ReportDesign& design = host.fr;
    const QString logo = LogoPath();
    // The file is opened again for each of the three names; a name the design lacks is skipped,
    // and a picture keeps its old bytes when the file cannot be opened.
    if (!logo.isEmpty()) {
        for (const QString& name : {QStringLiteral("Picture1"), QStringLiteral("PictureLogo"), QStringLiteral("PictureLogo2")}) {
            ReportObject* picture = design.findObject(name);
            QFile file(logo);
            if (picture && file.open(QIODevice::ReadOnly))
                picture->picture = file.readAll();
        }
    }
    auto setText = [&](const QString& name, const QString& text) {
        if (ReportObject* memo = design.findObject(name))
            memo->text = text;
    };
    // Reading the title costs a query, so it is asked only when the design has this memo.
    if (design.findObject(QStringLiteral("Unvan1")))
        setText(QStringLiteral("Unvan1"), HotelTitle());
    setText(QStringLiteral("Unvan2"), FSDM ? FSDM->ReportTitle2 : QString());
    // Conditions, title and user overwrite a memo only when there is text, so otherwise the
    // design's own text stays; the second title is always written, and is empty without a session.
    if (!ReportConditionsText.isEmpty())
        setText(QStringLiteral("Kosullar"), ReportConditionsText);
    if (!ReportTitleText.isEmpty())
        setText(QStringLiteral("Baslik"), ReportTitleText);
    const QString user = FSDM ? FSDM->UserFullName : QString();
    if (!user.isEmpty())
        for (const QString& name : {QStringLiteral("YetkiliAdi"), QStringLiteral("Yetkili"), QStringLiteral("Yetkili2")})
            setText(name, user);
}

} // namespace kb::banded
