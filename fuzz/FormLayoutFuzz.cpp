// Any stored form design: FORMDETAY rows, then after a line "%%" the form's
// script (FSCRIPT), then after another "%%" its event lines (SCRIPTEVENTS).
// A row is one line of fields separated by "|", in FORMDETAY's order: OBJEADI,
// CLASSNAME, PARENT, UST, SOL, YUKSEKLIK, GENISLIK, GORUNUR, SIRALAMA, ALANADI,
// TABLOADI, SECIMLISTESI ("\n" as "\\n"), LLISTEALANI, LKEYALANI, LTABLOSQL,
// LVERIKAYNAGI, CAPTION. The rows are replayed on a small data form, the
// script loaded and its show moment called: rows and scripts that cannot be
// used are reported, nothing may crash.
#include "FuzzDatabase.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "designer/LayoutReplay.h"
#include "designer/TZenvaroDesigner.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <cstddef>
#include <cstdint>

namespace {

void makeApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}

void prepareTables()
{
    makeApplication();
    kb::fuzz::OpenFuzzDatabase();
    kb::fuzz::ExecOrAbort(QStringLiteral("CREATE TABLE NOTLAR ([ID] [int] NOT NULL PRIMARY KEY, [METIN] [nvarchar] (50) NULL, "
                                         "[ODA] [int] NULL, [TARIH] [datetime] NULL, [TUTAR] [float] NULL)"));
    kb::fuzz::ExecOrAbort(QStringLiteral("INSERT INTO NOTLAR VALUES (1, 'Havlu', 102, '20261201', 12.5)"));
    kb::fuzz::ExecOrAbort(QStringLiteral("CREATE TABLE ODA ([ODAID] [int] NOT NULL PRIMARY KEY, [ODAADI] [nvarchar] (20) NULL)"));
    kb::fuzz::ExecOrAbort(QStringLiteral("INSERT INTO ODA VALUES (101, 'Bir'), (102, 'Iki')"));
}

int number(const QStringList& fields, int at) { return at < fields.size() ? fields.at(at).toInt() : 0; }
QString text(const QStringList& fields, int at) { return at < fields.size() ? fields.at(at) : QString(); }

kb::designer::LayoutRow layoutRow(const QString& line)
{
    const QStringList f = line.split(QLatin1Char('|'));
    kb::designer::LayoutRow row;
    row.objectName = text(f, 0);
    row.className = text(f, 1);
    row.parentName = text(f, 2);
    row.top = number(f, 3);
    row.left = number(f, 4);
    row.height = number(f, 5);
    row.width = number(f, 6);
    row.visible = text(f, 7) != QLatin1String("0");
    row.tabOrder = number(f, 8);
    row.fieldName = text(f, 9);
    row.dataSourceName = text(f, 10);
    row.choices = text(f, 11).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    row.listField = text(f, 12);
    row.keyField = text(f, 13);
    row.listSql = text(f, 14);
    row.listSourceName = text(f, 15);
    row.caption = text(f, 16);
    return row;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (prepareTables(), true);
    (void)prepared;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList parts = input.split(QStringLiteral("\n%%\n"));

    QList<kb::designer::LayoutRow> rows;
    for (const QString& line : parts.value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.append(layoutRow(line));

    QWidget form;
    form.setObjectName(QStringLiteral("FNotlar"));
    auto* notes = new kb::data::TDDSet(&form);
    notes->setObjectName(QStringLiteral("tNotlar"));
    notes->setConnection(&kb::FSDM->DB);
    notes->setCommandText(QStringLiteral("SELECT * FROM NOTLAR"));
    auto* source = new kb::data::DataSource(&form);
    source->setObjectName(QStringLiteral("dsNotlar"));
    source->setDataSet(notes);
    source->setAutoEdit(true);
    notes->open();
    (new QLineEdit(&form))->setObjectName(QStringLiteral("edtMetin"));
    (new QFrame(&form))->setObjectName(QStringLiteral("Panel3"));

    kb::designer::ReplayLayout(form, rows, &kb::FSDM->DB);
    auto* designer = new kb::designer::TZenvaroDesigner(form);
    designer->LoadScript(parts.value(1), parts.value(2));
    designer->CallScriptRoutine(QStringLiteral("onFormBeforeShow"));
    return 0;
}
