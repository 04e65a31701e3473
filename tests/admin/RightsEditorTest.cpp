// The rights editor of a form, reached by Ctrl+Alt+Y and "Form Yetki Tanımları".
#include "AdminFixture.h"

#include "admin/TFYetkiTDev.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TFStdDev.h"
#include "i18n/TFormML.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace kb::test {
namespace {

using admin::TFYetkiTDev;

class RightsEditorTest : public AdminTest {
protected:
    RightsEditorTest()
    {
        // The editor asks for this password before it opens. The wrong-password test answers with
        // the same letters in lower case and is refused, so the answer must match this case
        // exactly.
        SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
        // RESEPSIYON starts with no rights rows. This gives the add-groups action in the first
        // test a group that is missing from the list.
        addGroup(QStringLiteral("RESEPSIYON"), 2);
        // Each rights string has nine characters, one flag per right, and "111111111" grants them
        // all. The "Çek Girişi Menu" row below shares the title prefix, so the editor lists both
        // rows for a dialog titled "Çek Girişi".
        addRights(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi"), "111111111");
        addRights(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi Menu"), "111111111");
        // This row belongs to a different caption. The data-form test expects it to be the only
        // row listed for that form, and the "Çek Girişi" editor must leave it out.
        addRights(QStringLiteral("YONETIM"), QStringLiteral("Kişiler"), "111111111");
    }

    // Finds a QAction by object name anywhere under the dialog and fires it. The helper returns
    // void, so a failed ASSERT only leaves the helper: the test is marked failed, but the caller's
    // lambda keeps running.
    static void trigger(QDialog& form, const char* item)
    {
        auto* action = form.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    // Collects one column of the editor's list data set as text. It reads row indexes 0 to
    // recordCount()-1 through valueAt. The static_cast assumes the dialog really is a TFYetkiTDev.
    static QStringList listed(QDialog& dialog, const char* field)
    {
        data::TDDSet& list = static_cast<TFYetkiTDev&>(dialog).listDataSet();
        QStringList values;
        for (int row = 0; row < list.recordCount(); ++row)
            values.append(list.valueAt(row, list.fieldByName(QString::fromLatin1(field))).toString());
        return values;
    }
};

TEST_F(RightsEditorTest, CtrlAltYOnADialogOpensItsRightsAfterTheSystemPassword)
{
    TFormML dialog;
    dialog.setWindowTitle(QStringLiteral("Çek Girişi"));
    dialog.show();
    // The answer is queued before the key press, because the password prompt is raised while the
    // shortcut is being handled.
    user.answerText(QStringLiteral("GIZLI"));
    QString opened, caption;
    QStringList forms, groups, groupNames;
    // The first lambda starts the modal editor and the second runs while it is open. Results are
    // copied into locals so the checks can run after the dialog has gone.
    withModalForm([&] { QTest::keyClick(&dialog, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier); },
                  [&](QDialog& editor) {
                      opened = editor.objectName();
                      caption = static_cast<TFYetkiTDev&>(editor).mnuFormCaption->text();
                      forms = listed(editor, "FORM");
                      // A "yes" is queued for the confirmation that mnuGruplariEkle asks. The
                      // question's text is checked at the end of the test.
                      user.answerConfirm(true);
                      trigger(editor, "mnuGruplariEkle");
                      // The rows are read again after the action, so the new group's row is
                      // already visible in the open editor.
                      groups = listed(editor, "KODU");
                      groupNames = listed(editor, "GRUPADI");
                  });
    EXPECT_EQ(opened, QStringLiteral("FYetkiTDev"));
    EXPECT_EQ(caption, QStringLiteral("Çek Girişi Yetkileri"));
    // Both rows whose FORM starts with the dialog title are listed, in this order. The comparison
    // is exact, so the Kişiler row must be absent.
    EXPECT_EQ(forms, (QStringList{QStringLiteral("Çek Girişi"), QStringLiteral("Çek Girişi Menu")}));
    // The group without a row got one; the editor shows it at once.
    EXPECT_TRUE(groups.contains(QStringLiteral("RESEPSIYON")));
    // Each row shows its group's name beside the code.
    ASSERT_EQ(groupNames.size(), groups.size());
    // The name is read from the same row index as the code, because the two lists were read from
    // the same rows.
    EXPECT_EQ(groupNames.at(groups.indexOf(QStringLiteral("RESEPSIYON"))), QStringLiteral("RESEPSIYON Grubu"));
    // The row that was added for the group carries all nine rights.
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Çek Girişi")), QStringLiteral("111111111"));
    EXPECT_TRUE(user.texts(MessageKind::Question).contains(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")));
}

TEST_F(RightsEditorTest, AWrongSystemPasswordOpensNothing)
{
    TFormML dialog;
    dialog.setWindowTitle(QStringLiteral("Çek Girişi"));
    dialog.show();
    bool opened = false;
    // If an editor opens anyway, the handler records that and closes it at once, so the test
    // cannot hang on a modal dialog.
    onNextModal([&opened](QDialog& editor) {
        opened = true;
        editor.done(0);
    });
    // This is the stored password in lower case, which the check refuses.
    user.answerText(QStringLiteral("gizli"));
    QTest::keyClick(&dialog, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    // Lets any pending modal dialog appear before the test asserts that none did.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(user.texts().contains(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
}

TEST_F(RightsEditorTest, TheDataFormsActionEditsItsRowsAndANewRowTakesItsCaption)
{
    // The data form's AYetkiler action opens the editor for the form's own caption, "Kişiler".
    auto form = openForm(QStringLiteral("FKISILER"), QStringLiteral("KISILER"));
    user.answerText(QStringLiteral("GIZLI"));
    QStringList forms;
    QString newRowForm;
    QStringList refusals;
    withModalForm([&] { form->action(QStringLiteral("AYetkiler"))->trigger(); },
                  [&](QDialog& editor) {
                      forms = listed(editor, "FORM");
                      data::TDDSet& list = static_cast<TFYetkiTDev&>(editor).listDataSet();
                      // A row is inserted only to read the default it gets for FORM. It is then
                      // cancelled, so nothing is written.
                      list.insert();
                      newRowForm = list.fieldByName(QStringLiteral("FORM")).asString();
                      list.cancel();
                      // The row buttons walk the rows; with none they say what to do first.
                      list.eFilter = QStringLiteral("1=0");
                      // A filter that matches nothing reopens the list empty. With no current row,
                      // each of the two actions below refuses with an error message instead of
                      // changing rights.
                      data::ReopenDataSet(list);
                      trigger(editor, "mnuTumYetkiVer");
                      trigger(editor, "mnuTumYetkiAl");
                      refusals = user.texts(MessageKind::Error);
                  });
    EXPECT_EQ(forms, QStringList{QStringLiteral("Kişiler")});
    EXPECT_EQ(newRowForm, QStringLiteral("Kişiler"));
    // Each action reports its own message, and they are collected in trigger order.
    EXPECT_EQ(refusals, (QStringList{QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."),
                                     QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz...")}));
}

TEST_F(RightsEditorTest, TheRowButtonsGiveAndTakeEveryRightOfTheCurrentRow)
{
    TFormML dialog;
    dialog.setWindowTitle(QStringLiteral("Çek Girişi"));
    user.answerText(QStringLiteral("GIZLI"));
    // The editor is opened through the static openRightsEditor instead of the key. The password is
    // still asked, so it is queued above.
    withModalForm([&] { TFormML::openRightsEditor(dialog); },
                  [&](QDialog& editor) {
                      auto& rights = static_cast<TFYetkiTDev&>(editor);
                      // locate makes the plain "Çek Girişi" row current, so the next action works
                      // on that row only.
                      ASSERT_TRUE(rights.listDataSet().locate(QStringLiteral("FORM"), {QStringLiteral("Çek Girişi")}));
                      trigger(editor, "mnuTumYetkiAl");
                      // After the take-all action, the current row has moved on to the next row,
                      // the Menu row.
                      EXPECT_EQ(rights.listDataSet().fieldByName(QStringLiteral("FORM")).asString(), QStringLiteral("Çek Girişi Menu"));
                  });
    // Only the row that was current loses its rights: it goes from 111111111 to 000000000, while
    // the Menu row keeps all nine.
    EXPECT_EQ(rightsOf(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi")), QStringLiteral("000000000"));
    EXPECT_EQ(rightsOf(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi Menu")), QStringLiteral("111111111"));
}

} // namespace
} // namespace kb::test

#include "admin/TFYetkiT.h"
#include "forms/TFStdAdo.h"
#include "grid/GridHeader.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"

namespace kb::test {
namespace {

TEST_F(RightsEditorTest, AClassicFormsRightsOpenInTheClassicTwinWhereAClickTurnsARightOver)
{
    // A second code gets a row for the same form, so the multi-row click below can be seen to
    // change rows of two different codes.
    addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("Çek Girişi"), "111111111");
    forms::TFStdAdo classic;
    classic.setObjectName(QStringLiteral("FCEK"));
    classic.setWindowTitle(QStringLiteral("Çek Girişi"));
    // The classic form's list reads USERD over the shared connection. FormCreate is called only
    // after that setup, and the AYetkiler action is fetched after FormCreate.
    classic.listDataSet().setConnection(&sdm().DB);
    classic.listDataSet().eTableName = QStringLiteral("USERD");
    classic.FormCreate();
    user.answerText(QStringLiteral("GIZLI"));
    QString opened, label;
    QStringList items;
    withModalForm([&] { classic.action(QStringLiteral("AYetkiler"))->trigger(); },
                  [&](QDialog& dialog) {
                      auto& editor = static_cast<admin::TFYetkiT&>(dialog);
                      opened = editor.objectName();
                      // LFormAdi shows the form's title without the suffix that the TFYetkiTDev
                      // caption carries.
                      label = editor.LFormAdi->text();
                      // Only visible items are collected, so hidden entries in mnuIslemler do not
                      // count against the four expected texts.
                      for (QAction* item : editor.findChild<QMenu*>(QStringLiteral("mnuIslemler"))->actions())
                          if (item->isVisible())
                              items.append(item->text());
                      // Every row selected; a click on a SIL cell turns it over in each.
                      editor.resize(900, 400);
                      // The resize and processEvents give the rows real geometry, which visualRect
                      // needs before the click position can be computed.
                      QApplication::processEvents();
                      editor.listView().selectAll();
                      QTreeView& rows = editor.listView().rows();
                      // The SIL field's place among the visible fields is a visual position.
                      // header().logicalIndex turns it into the model column that the view's index
                      // needs.
                      const int silColumn =
                          editor.listView().header().logicalIndex(int(editor.visibleColumnFields().indexOf(QStringLiteral("SIL"))));
                      const QRect cell = rows.visualRect(rows.model()->index(0, silColumn));
                      QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
                  });
    EXPECT_EQ(opened, QStringLiteral("FYetkiT"));
    EXPECT_EQ(label, QStringLiteral("Çek Girişi"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Grupları Ekle"), QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"),
                                  QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), QStringLiteral("Kullanıcı Tanımları Formu")}));
    // The fourth flag flips in every row, 111111111 becoming 111011111. The rows of both codes and
    // the Menu row all change, which shows the click acted on each selected row.
    EXPECT_EQ(rightsOf(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi")), QStringLiteral("111011111"));
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Çek Girişi")), QStringLiteral("111011111"));
    EXPECT_EQ(rightsOf(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi Menu")), QStringLiteral("111011111"));
}

} // namespace
} // namespace kb::test
