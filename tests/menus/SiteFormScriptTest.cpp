// Form and menu scripts as sites write them, run on real datasets and
// controls: a BeforePost that checks the fields and refuses, an OnChange
// that fills a look-up, a menu command that walks a query.
#include "MenusFixture.h"

#include "designer/TZenvaroDesigner.h"

#include "data/TDDSet.h"
#include "script/ScriptError.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace kb::test {
namespace {

using designer::TZenvaroDesigner;

// Creates KONAKLAMA and ODALISTE and fills ODALISTE with five rooms. It then opens tKonaklama, a
// TDDSet on KONAKLAMA that is a child of the form, which scripts and bindings refer to by that
// name.
class SiteFormScriptTest : public MenusTest {
protected:
    SiteFormScriptTest()
    {
        exec(QStringLiteral("CREATE TABLE KONAKLAMA ([ID] [int] NOT NULL PRIMARY KEY, [ODANO] [nvarchar] (10) NULL, "
                            "[GELIS] [datetime] NULL, [AYRILIS] [datetime] NULL, [VIP] [bit] NULL, "
                            "[TUTAR] [float] NULL, [NOTU] [nvarchar] (20) NULL)"));
        exec(QStringLiteral("CREATE TABLE ODALISTE ([ODANO] [nvarchar] (10) NOT NULL PRIMARY KEY, [KAT] [int] NULL)"));
        // KAT is the room's first digit, so "201" gives 2: floor 2 holds 201, 202 and 203, and
        // floor 1 holds 101 and 102.
        for (const char* room : {"101", "102", "201", "202", "203"})
            exec(QStringLiteral("INSERT INTO ODALISTE (ODANO, KAT) VALUES ('%1', %2)").arg(QLatin1String(room)).arg(room[0] - '0'));
        form.setObjectName(QStringLiteral("FKonaklama"));
        stays = new data::TDDSet(&form);
        stays->setObjectName(QStringLiteral("tKonaklama"));
        stays->setConnection(&sdm().DB);
        stays->eTableName = QStringLiteral("KONAKLAMA");
        stays->open();
    }

    // Appends a stay and posts it; the error of the post, empty when it went through.
    QString post(int id, const QString& room, int nights, bool vip, double amount)
    {
        // AYRILIS is the arrival plus the given number of nights, so nights 0 makes the two times
        // equal, which the script's <= check refuses.
        const QDateTime arrival(QDate(2026, 12, 1), QTime(14, 0));
        stays->append();
        stays->fieldByName(QStringLiteral("ID")).setValue(id);
        stays->fieldByName(QStringLiteral("ODANO")).setValue(room);
        stays->fieldByName(QStringLiteral("GELIS")).setValue(arrival);
        stays->fieldByName(QStringLiteral("AYRILIS")).setValue(arrival.addDays(nights));
        stays->fieldByName(QStringLiteral("VIP")).setValue(vip);
        stays->fieldByName(QStringLiteral("TUTAR")).setValue(amount);
        // A BeforePost that raises surfaces here as a ScriptError. Cancel drops the refused row so
        // the next append starts from a clean state.
        try {
            stays->post();
            return QString();
        } catch (const script::ScriptError& error) {
            stays->cancel();
            return error.text();
        }
    }

    QWidget form;
    data::TDDSet* stays = nullptr;
    TZenvaroDesigner* designer = new TZenvaroDesigner(form);
};

TEST_F(SiteFormScriptTest, ABeforePostChecksTheFieldsAndRefusesTheRow)
{
    // With the column order of the CREATE TABLE, Fields[5] is TUTAR and Fields[1] is ODANO, and
    // FieldCount is 7.
    designer->LoadScript(QStringLiteral(R"(procedure KonaklamaBeforePost(DataSet: TDataSet);
begin
  if Trim(DataSet.FieldByName('ODANO').AsString) = '' then
    raise Exception.Create('Oda numarası boş olamaz');
  if DataSet.FieldByName('AYRILIS').AsDateTime <= DataSet.FieldByName('GELIS').AsDateTime then
    raise Exception.Create('Ayrılış gelişten sonra olmalı');
  if DataSet.FieldByName('VIP').AsBoolean and (DataSet.Fields[5].AsFloat = 0) then
    raise Exception.CreateFmt('%s: VIP konaklamanın tutarı girilmeli', [DataSet.Fields[1].AsString]);
  if DataSet.State = dsInsert then
    DataSet['NOTU'] := 'yeni ' + IntToStr(DataSet.FieldCount);
end;)"),
                         QStringLiteral("tKonaklama,BeforePost,KonaklamaBeforePost"));
    EXPECT_EQ(post(1, QStringLiteral(" "), 2, false, 100), QStringLiteral("Line 4, column 5 in KonaklamaBeforePost: Oda numarası boş olamaz"));
    EXPECT_EQ(post(2, QStringLiteral("101"), 0, false, 100),
              QStringLiteral("Line 6, column 5 in KonaklamaBeforePost: Ayrılış gelişten sonra olmalı"));
    EXPECT_EQ(post(3, QStringLiteral("102"), 3, true, 0),
              QStringLiteral("Line 8, column 5 in KonaklamaBeforePost: 102: VIP konaklamanın tutarı girilmeli"));
    // None of the three refused rows reached the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KONAKLAMA")).toInt(), 0);

    EXPECT_EQ(post(4, QStringLiteral("201"), 3, true, 450.5), QString());
    // The row was still in dsInsert state when the script ran, so NOTU got 'yeni ' plus the field
    // count 7.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOTU FROM KONAKLAMA WHERE ID = 4")).toString(), QStringLiteral("yeni 7"));
}

TEST_F(SiteFormScriptTest, AnOnChangeFillsALookUpFromAQuery)
{
    auto* floor = new QLineEdit(&form);
    floor->setObjectName(QStringLiteral("edtKat"));
    auto* rooms = new QComboBox(&form);
    rooms->setObjectName(QStringLiteral("cmbOda"));
    // The query has no SQL until the script sets it on each change.
    auto* query = new data::DataSet(&form);
    query->setObjectName(QStringLiteral("qOda"));
    query->setConnection(&sdm().DB);
    designer->LoadScript(QStringLiteral(R"(procedure KatChange(Sender: TObject);
begin
  cmbOda.Items.Clear;
  qOda.Close;
  qOda.SQL.Text := 'SELECT ODANO FROM ODALISTE WHERE KAT = :KAT ORDER BY ODANO';
  qOda.ParamByName('KAT').Value := StrToIntDef(edtKat.Text, 0);
  qOda.Open;
  while not qOda.Eof do
  begin
    cmbOda.Items.Add(qOda.FieldByName('ODANO').AsString);
    qOda.Next;
  end;
  qOda.Close;
end;)"),
                         QStringLiteral("edtKat,OnChange,KatChange"));
    // Typing "2" fires OnChange once, and the script refills the combo with floor 2's rooms in
    // ODANO order.
    QTest::keyClicks(floor, QStringLiteral("2"));
    ASSERT_EQ(rooms->count(), 3) << user.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rooms->itemText(0), QStringLiteral("201"));
    EXPECT_EQ(rooms->itemText(2), QStringLiteral("203"));
    // Backspace empties the edit, and StrToIntDef turns '' into 0, which matches no rooms. Typing
    // "1" then lists 101 and 102.
    QTest::keyClick(floor, Qt::Key_Backspace);
    QTest::keyClicks(floor, QStringLiteral("1"));
    EXPECT_EQ(rooms->count(), 2);
    EXPECT_EQ(rooms->itemText(1), QStringLiteral("102"));
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SiteFormScriptTest, AMenuCommandWalksAQueryAndLocatesARow)
{
    // %1 is used twice, so the rows are IDs 1 to 3, rooms '101' to '103' and amounts 100 to 300.
    for (int i = 1; i <= 3; ++i)
        exec(QStringLiteral("INSERT INTO KONAKLAMA (ID, ODANO, TUTAR) VALUES (%1, '10%1', %2)").arg(i).arg(i * 100));
    // RunScriptText runs a whole program ending in "end.", with no bound routine. TFSDM.q is the
    // query the script walks and then searches with Locate.
    designer::RunScriptText(QStringLiteral(R"(var Total: Double; Rooms: TStringList;
begin
  Total := 0;
  Rooms := TStringList.Create;
  with TFSDM.q do
  begin
    SQL.Text := 'SELECT ODANO, TUTAR FROM KONAKLAMA ORDER BY ODANO';
    Open;
    while not Eof do
    begin
      Total := Total + FieldByName('TUTAR').AsFloat;
      Rooms.Add(Fields[0].AsString);
      Next;
    end;
    if Locate('ODANO', '102', []) then
      ShowMessage('102: ' + FieldByName('TUTAR').AsString);
    if not Locate('ODANO', '109', []) then
      ShowMessage('109 yok');
    ShowMessage(Format('%d oda, %d alan, toplam %d', [RecordCount, FieldCount, Round(Total)]));
    Close;
  end;
  ShowMessage(Rooms.CommaText);
end.)"));
    // Locate finds 102 with its 200 and fails for 109. The summary line reads 3 rows, 2 fields and
    // 100+200+300 = 600, and CommaText joins the collected rooms.
    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("102: 200"), QStringLiteral("109 yok"),
                                         QStringLiteral("3 oda, 2 alan, toplam 600"),
                                         QStringLiteral("101,102,103")}));
}

TEST_F(SiteFormScriptTest, RefreshReadsTheRowsAgainAndKeepsThePlace)
{
    for (int i = 1; i <= 3; ++i)
        exec(QStringLiteral("INSERT INTO KONAKLAMA (ID, ODANO) VALUES (%1, '10%1')").arg(i));
    // The rows were inserted by SQL after the fixture had opened the dataset, so it is reopened to
    // read them.
    stays->close();
    stays->open();
    // The script moves to the last row, changes NOTU behind the dataset's back, and refreshes. An
    // empty events text means no bindings, so the routine runs only through CallScriptRoutine.
    designer->LoadScript(QStringLiteral(R"(procedure Yenile;
begin
  tKonaklama.Last;
  TFSDM.DB.Execute('UPDATE KONAKLAMA SET NOTU = ''temiz''');
  tKonaklama.Refresh;
  ShowMessage(IntToStr(tKonaklama.RecNo) + ' ' + tKonaklama.FieldByName('NOTU').AsString);
end;)"),
                         QString());
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("Yenile"))) << user.texts().join(QLatin1Char('\n')).toStdString();
    // RecNo 3 shows the refresh kept the last row, and 'temiz' shows the rows were read again.
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("3 temiz")));
}

TEST_F(SiteFormScriptTest, ADatabaseFailureIsAnEDatabaseError)
{
    // The missing field raises EDatabaseError, not EConvertError, so only the second handler runs.
    designer->LoadScript(QStringLiteral(R"(procedure Dene;
begin
  try
    tKonaklama.FieldByName('YOK').AsString := 'x';
  except
    on E: EConvertError do ShowMessage('convert');
    on E: EDatabaseError do ShowMessage(E.ClassName + ': ' + E.Message);
  end;
end;)"),
                         QString());
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("Dene")));
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("EDatabaseError: Field 'YOK' not found")));
}

TEST_F(SiteFormScriptTest, MemoLinesAndGridCellsAreStringsAndCells)
{
    auto* memo = new QPlainTextEdit(&form);
    memo->setObjectName(QStringLiteral("memNot"));
    auto* grid = new QTableWidget(&form);
    grid->setObjectName(QStringLiteral("grdOda"));
    // Assigning Lines.Text gives one line and Add a second, so the grid gets 2 rows. Cells takes
    // column first, then row.
    designer->LoadScript(QStringLiteral(R"(procedure Doldur;
var i: Integer;
begin
  memNot.Lines.Text := 'ilk';
  memNot.Lines.Add('ikinci');
  grdOda.ColCount := 2;
  grdOda.RowCount := memNot.Lines.Count;
  for i := 0 to memNot.Lines.Count - 1 do
  begin
    grdOda.Cells[0, i] := IntToStr(i + 1);
    grdOda.Cells[1, i] := memNot.Lines[i];
  end;
  ShowMessage(grdOda.Cells[1, 1]);
end;)"),
                         QString());
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("Doldur"))) << user.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ilk\nikinci"));
    ASSERT_EQ(grid->rowCount(), 2);
    // QTableWidget::item takes row then column, so Cells[1,1] is item(1,1) and Cells[0,0] is
    // item(0,0).
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("ikinci"));
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("ikinci")));
}

} // namespace
} // namespace kb::test
