// The standard form's actions, their bars and menus, and when they are enabled.
#include "forms/TFStdDev.h"

#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "forms/FormDesignCommands.h"
#include "forms/FormHooks.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::forms {

// Each action is parented to StdActList so that action() can find it by object name. It is also
// added to the dialog, so its window-wide shortcut works even when the action sits on no bar. Its
// handler runs through runGuarded, so an error is shown and a silent abort ends quietly inside the
// triggered slot.
QAction* TFStdDev::addAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                             const std::function<void()>& handler)
{
    auto* act = new QAction(caption, StdActList);
    act->setObjectName(QString::fromLatin1(name));
    act->setShortcut(shortcut);
    act->setShortcutContext(Qt::WindowShortcut);
    // The base class is named explicitly because this four-argument addAction hides QWidget's own
    // addAction overloads.
    QDialog::addAction(act);
    connect(act, &QAction::triggered, this, [handler] { runGuarded(handler); });
    return act;
}

// Returns nullptr when no child action has that object name. The callers in buildActions and
// buildBars use the result directly, so every name they pass must be one that buildActions
// registers.
QAction* TFStdDev::action(const QString& name) const { return StdActList->findChild<QAction*>(name); }

// buildBars looks up every action by name, so this must run before it. Each lambda captures the
// controller or this by reference; both live as long as the form.
void TFStdDev::buildActions()
{
    StdFormController& c = controller_;
    // Builds a handler that only reports its caption as not yet available. AListele and ADYazdir
    // use it.
    const auto later = [](const QString& caption) { return [caption] { ShowNotYetAvailable(caption); }; };
    // Printing and exporting run only with the right of their button.
    const auto withRight = [&c](bool FormRights::*right, const std::function<void()>& run) {
        // The right is read from c.rights each time the action is clicked, not when it is built,
        // so rights applied after construction still decide. The wrapped handler runs only when
        // c.refused returns false for the current value.
        return [&c, right, run] {
            if (!c.refused(c.rights.*right))
                run();
        };
    };
    addAction("AEkle", QStringLiteral("&Ekle "), {}, [&c] { c.Insert(); });
    // AYenile is wired to Edit, not to a refresh. The list refresh is AFilitre.
    addAction("AYenile", QStringLiteral("&Yenile"), {}, [&c] { c.Edit(); });
    addAction("AGor", QStringLiteral("Gör"), {}, [&c] { c.View(); });
    addAction("ASil", QStringLiteral("&Sil"), {}, [&c] { c.Delete(); });
    addAction("ASec", QStringLiteral("Se&ç"), {}, [&c] { c.Select(); });
    addAction("ACogalt", QStringLiteral("Ç&oğalt"), {}, [&c] { c.Clone(); });
    addAction("ADetay", QStringLiteral("&Detay"), {}, [&c] { c.ShowDetail(); });
    addAction("AKaydet", QStringLiteral("&Kaydet"), {}, [&c] { c.Save(); });
    // Its effect depends on the page: on the list it closes the form, on the record page it
    // cancels the edit, and on the detail page it goes back.
    addAction("Kapat", QStringLiteral("Kapa&t"), {}, [this] {
        switch (currentPage()) {
        case FormPage::List:
            close();
            break;
        case FormPage::Record:
            controller_.Cancel();
            break;
        case FormPage::Detail:
            controller_.GoBack();
            break;
        }
    });
    // On its own this only reports that it is not yet available, and only with the report right.
    // buildBars hangs the export menu mnuListe on it.
    addAction("AListele", QStringLiteral("&Listele"), {}, withRight(&FormRights::report, later(QStringLiteral("&Listele"))));
    addAction("AYazdir", QStringLiteral("Ya&zdır"), {},
              withRight(&FormRights::print, [this] { formExportHook().chooseReport(*this, *tDBG, TDBD, *DBG); }));
    // On the detail page only the detail set is reopened. On any other page RefreshList runs, and
    // because it is virtual, a descendant's refresh is the one that runs.
    addAction("AFilitre", QStringLiteral("&Filitrele"), {}, [this] {
        if (currentPage() == FormPage::Detail)
            data::ReopenDataSet(*TDBD);
        else
            RefreshList();
    });
    addAction("AOnceki", QStringLiteral("Önceki"), {}, [&c] { c.Prior(); });
    addAction("ASonraki", QStringLiteral("Sonraki"), {}, [&c] { c.Next(); });
    addAction("AIlkKayit", QStringLiteral("Ilk Kayit"), {}, [&c] { c.First(); });
    addAction("ASonKayit", QStringLiteral("Son Kayit"), {}, [&c] { c.Last(); });
    addAction("ADgeri", QStringLiteral("Geri"), {}, [&c] { c.GoBack(); });
    // Reopens the detail set whichever page is showing.
    addAction("ADYenile", QStringLiteral("Yenile"), {}, [this] { data::ReopenDataSet(*TDBD); });
    addAction("ADYazdir", QStringLiteral("Yazdyr"), {}, withRight(&FormRights::print, later(QStringLiteral("Yazdyr"))));
    addAction("ADexcel", QStringLiteral("Excel"), {}, withRight(&FormRights::report, [this] { exportDetailToSpreadsheet(); }));
    addAction("ATumunuSec", QStringLiteral("Tümünü Seç"), QKeySequence(QStringLiteral("Ctrl+A")), [this] { DBG->selectAll(); });
    addAction("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"), {}, [this] { DBG->clearSelection(); });
    addAction("ACopyClip", QStringLiteral("Seçili Olanları Clipboarda Kopyala"), {}, [this] { copySelection(); });
    addAction("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"), {}, [this] { DBG->bestFitAll(); });
    addAction("AEkranaSig", QStringLiteral("Tüm Kolonları Ekrana Sığdır"), {}, [this] { DBG->fitToScreen(); });
    addAction("AOtoEdit", QStringLiteral("Listeden Oto Edit"), {}, [this] { autoEditFromList(); });
    addAction("AGruplama", QStringLiteral("Gruplama"), {}, [this] { toggleGrouping(); });
    addAction("AAltBilgi", QStringLiteral("Liste Alt Bilgi"), {}, [this] { toggleListFooter(); });
    // The new state is taken from the view's current footer state, not from the action's check
    // mark. The check mark starts on, as set after the loop below.
    addAction("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"), {},
              [this] { DBG->setGroupFootersVisible(!DBG->groupFootersVisible()); });
    // Always switches to WhenNotEmpty; any other mode switches to Always.
    addAction("AGFilitre", QStringLiteral("Ek Filitre"), {}, [this] {
        DBG->setFilterBoxMode(DBG->filterBoxMode() == grid::FilterBoxMode::Always ? grid::FilterBoxMode::WhenNotEmpty
                                                                                   : grid::FilterBoxMode::Always);
    });
    addAction("AKayitGecmisi", QStringLiteral("Kayıt Geçmişi"), {}, [this] { showRecordHistory(); });
    // The actions ending in 2 go on the caption bar and the plain ones go in the Tools menu; both
    // pairs run the same handlers.
    addAction("AKayitGecmisi2", QStringLiteral("Kayıt Geçmişi"), {}, [this] { showRecordHistory(); });
    addAction("AYetkiler", QStringLiteral("Form Yetki Tanımları"), {}, [this] { showFormRights(); });
    addAction("AYetkiler2", QStringLiteral("Form Yetki Tanımları"), {}, [this] { showFormRights(); });
    // Asks for the operation password first. Only when the password is accepted does the report
    // designer open with the list set's command text.
    addAction("ARaporlama", QStringLiteral("Rapor Tasarım"), {}, [this] {
        if (formRightsHook().askOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
            formExportHook().designReport(tDBG->commandText());
    });
    addAction("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"), {},
              withRight(&FormRights::report, [this] { exportActiveGrid(ListExportFormat::Spreadsheet); }));
    addAction("AHTMLGonder", QStringLiteral("Listeyi HTML Gönder"), {}, withRight(&FormRights::report, [this] { exportActiveGrid(ListExportFormat::Html); }));
    addAction("AXMLGonder", QStringLiteral("Listeyi XML e Gönder"), {}, withRight(&FormRights::report, [this] { exportActiveGrid(ListExportFormat::Xml); }));
    addAction("ATextGonder", QStringLiteral("Listeyi Text Olarak Gönder"), {},
              withRight(&FormRights::report, [this] { exportActiveGrid(ListExportFormat::Text); }));
    addAction("AElExcel", QStringLiteral("Zenvaro Excele Aktarym"), {}, withRight(&FormRights::report, [this] { exportListToSpreadsheet(); }));
    // The caption is empty, so its button on the caption bar shows the icon text SQL.
    addAction("AShowSQL", QString(), {}, [this] { showSql(); })->setIconText(QStringLiteral("SQL"));
    addAction("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"), {}, [this] {
        // Nothing is saved when ColumnLayoutSaveAllowed returns false. saveColumnLayouts is
        // virtual, so a descendant may save more.
        if (ColumnLayoutSaveAllowed())
            saveColumnLayouts();
    });
    addAction("AFormTasAc", QStringLiteral("Form Tasarım Kaydını Göster"), {}, [this] { showFormDesignRow(); });
    addAction("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Orjinale Çevir"), {}, [this] { resetColumnLayouts(); });
    addAction("AFormSil", QStringLiteral("Form Tasarımını Orjinale Çevir"), {}, [this] { resetFormDesign(); });
    addAction("AZorunlu", QStringLiteral("Zorunlu Alanları Seç"), {}, [this] { chooseRequiredFields(); });
    addAction("AFormDizayn", QStringLiteral("Form Tasarımı Aktif"), {}, [this] { formDesignActive(); });
    addAction("ADilTablo", QStringLiteral("Language Conversion Table"), QKeySequence(QStringLiteral("Ctrl+Alt+L")), [this] {
        // Both this hook and the menu-designer hook below are optional. When one is unset, the
        // action reports that it is not yet available.
        if (formTranslationHook().openTranslationEditor)
            formTranslationHook().openTranslationEditor(*this);
        else
            ShowNotYetAvailable(QStringLiteral("Language Conversion Table"));
    });
    // Each language code is passed to translateInto exactly as written, in mixed case.
    addAction("AEnglish", QStringLiteral("English"), QKeySequence(QStringLiteral("Ctrl+Alt+E")), [this] { translateInto(QStringLiteral("EN")); });
    addAction("ATurkish", QStringLiteral("Turkish"), QKeySequence(QStringLiteral("Ctrl+Alt+T")), [this] { translateInto(QStringLiteral("TR")); });
    addAction("AGerman", QStringLiteral("German"), QKeySequence(QStringLiteral("Ctrl+Alt+G")), [this] { translateInto(QStringLiteral("de")); });
    addAction("ARussian", QStringLiteral("Russian"), QKeySequence(QStringLiteral("Ctrl+Alt+R")), [this] { translateInto(QStringLiteral("ru")); });
    addAction("AMenuTasarim", QStringLiteral("Menu Olustur"), {}, [this] {
        if (formMenuHook().designMenu)
            formMenuHook().designMenu(*this);
        else
            ShowNotYetAvailable(QStringLiteral("Menu Olustur"));
    });
    // Bar buttons without an action of the list.
    addAction("mnuKaydetYeni", QStringLiteral("Kaydet Yeni"), QKeySequence(QStringLiteral("Ctrl+K")), [this] {
        // Ctrl+K does nothing outside the record page, even though updateActions enables this
        // action from canInsert alone.
        if (currentPage() == FormPage::Record)
            controller_.SaveAndNew();
    });
    addAction("mnuFormKapat", QStringLiteral("Form Kapat"), QKeySequence(QStringLiteral("Ctrl+F4")), [this] {
        // Ctrl+F4 closes the form only from the list page; on the other pages it does nothing.
        if (currentPage() == FormPage::List)
            close();
    });
    addAction("mnuFormBoyut", QStringLiteral("Form Boyutlarını Kaydet"), {}, [this] { saveFormSize(); });
    addAction("mnuPaste", QStringLiteral("Clipboarddaki bilgileri yapıştır"), {}, [this] { pasteClipboard(); });
    // Setting SDTP2 fires its dateChanged handler in buildBars, so the controller's last date
    // follows the copy. The copy the other way works the same through SDTP1's handler.
    addAction("mnuSonTarihIlk", QStringLiteral("Son Tarih = İlk Tarih"), {}, [this] { SDTP2->setDate(SDTP1->date()); });
    addAction("mnuIlkTarihSon", QStringLiteral("İlk Tarih = Son Tarih"), {}, [this] { SDTP1->setDate(SDTP2->date()); });
    // These five show a check mark, but none of their handlers reads it; each toggles from the
    // state of the view or the form.
    for (const char* name : {"AGruplama", "AAltBilgi", "AGrupAltBilgi", "AGFilitre", "AOtoEdit"})
        action(QString::fromLatin1(name))->setCheckable(true);
    action(QStringLiteral("AGrupAltBilgi"))->setChecked(true);
}

// Expects BMBarCaption, BMBarSmlStd, PStdT, BMBarDBNav and TSD to exist and the actions to be
// built. It creates the caption label, the branch box, the date boxes, both menus and the record
// counter.
void TFStdDev::buildBars()
{
    BMBarCaption->addAction(action(QStringLiteral("AYetkiler2")));
    BMBarCaption->addAction(action(QStringLiteral("AKayitGecmisi2")));
    mnuFormCaption = new QLabel(BMBarCaption);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    // It shows the form's caption, which the form's own translation sets.
    mnuFormCaption->setProperty("Tag", 7);
    QFont bold = mnuFormCaption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    mnuFormCaption->setFont(bold);
    mnuFormCaption->setContentsMargins(8, 0, 8, 0);
    BMBarCaption->addWidget(mnuFormCaption);
    auto* branchCaption = new QLabel(QStringLiteral("Sube :"), BMBarCaption);
    branchCaption->setObjectName(QStringLiteral("lblSube"));
    branchCaption->setContentsMargins(8, 0, 2, 0);
    BMBarCaption->addWidget(branchCaption);
    BESubeler = new QLineEdit(BMBarCaption);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    BESubeler->setFixedWidth(109);
    // The branch box cannot be typed into; the branches change only through its trailing button,
    // which runs chooseBranches.
    BESubeler->setReadOnly(true);
    QAction* ellipsis = BESubeler->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    ellipsis->setObjectName(QStringLiteral("BESubelerButton"));
    // The button is guarded the same way as every action made by addAction.
    connect(ellipsis, &QAction::triggered, this, [this] { runGuarded([this] { chooseBranches(); }); });
    BMBarCaption->addWidget(BESubeler);
    BMBarCaption->addAction(action(QStringLiteral("AShowSQL")));

    // An empty name stands for a separator; only its first character is tested.
    for (const char* name : {"AEkle", "AYenile", "AGor", "ASil", "", "ASec", "", "ACogalt", "ADetay", "", "AYazdir"})
        if (*name)
            BMBarSmlStd->addAction(action(QString::fromLatin1(name)));
        else
            BMBarSmlStd->addSeparator();
    mnuListe = new QMenu(this);
    mnuListe->setObjectName(QStringLiteral("mnuListe"));
    for (const char* name : {"AExceleGonder", "AHTMLGonder", "AXMLGonder", "ATextGonder", "AElExcel", "ARaporlama"})
        mnuListe->addAction(action(QString::fromLatin1(name)));
    QAction* list = action(QStringLiteral("AListele"));
    // The exports reach the user through the drop-down menu of the AListele button.
    list->setMenu(mnuListe);
    BMBarSmlStd->addAction(list);
    mnuAraclar = new QMenu(QStringLiteral("&Araçlar"), this);
    mnuAraclar->setObjectName(QStringLiteral("mnuAraclar"));
    // ARaporlama is in this menu and in mnuListe. It is one QAction, so enabling or disabling it
    // shows in both places.
    for (const char* name : {"AKayitGecmisi", "AYetkiler", "ARaporlama", "mnuKaydetYeni", "mnuFormKapat", "ATumunuSec",
                             "ATumBirak", "ACopyClip", "mnuPaste", "AFormTasAc", "AFormDizayn", "AZorunlu", "AFormSil",
                             "AKolonTasSifirla", "AOtoKolonGenis", "AEkranaSig", "AFormTasKaydet", "mnuFormBoyut",
                             "AOtoEdit"})
        mnuAraclar->addAction(action(QString::fromLatin1(name)));
    QMenu* language = mnuAraclar->addMenu(QStringLiteral("Dili Değiştir"));
    language->setObjectName(QStringLiteral("mnuDil"));
    for (const char* name : {"ADilTablo", "AEnglish", "ATurkish", "AGerman", "ARussian"})
        language->addAction(action(QString::fromLatin1(name)));
    mnuAraclar->addAction(action(QStringLiteral("AMenuTasarim")));
    auto* tools = new QToolButton(BMBarSmlStd);
    tools->setObjectName(QStringLiteral("mnuAraclarButton"));
    tools->setText(QStringLiteral("&Araçlar"));
    tools->setMenu(mnuAraclar);
    // InstantPopup opens the menu on any click; the button itself triggers nothing.
    tools->setPopupMode(QToolButton::InstantPopup);
    BMBarSmlStd->addSeparator();
    BMBarSmlStd->addWidget(tools);
    BMBarSmlStd->addSeparator();
    BMBarSmlStd->addAction(action(QStringLiteral("AKaydet")));
    BMBarSmlStd->addAction(action(QStringLiteral("Kapat")));

    // An empty date is stored as the minimum date: with special value text, a box at 1900-01-01
    // displays a blank. The dateChanged handlers then treat that value as no date.
    SDTP1 = new QDateEdit(PStdT);
    SDTP1->setObjectName(QStringLiteral("SDTP1"));
    SDTP2 = new QDateEdit(PStdT);
    SDTP2->setObjectName(QStringLiteral("SDTP2"));
    for (QDateEdit* edit : {SDTP1, SDTP2}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setMinimumDate(QDate(1900, 1, 1));
    }
    auto* firstDate = new QLabel(QStringLiteral("İlk Tarih : "), PStdT);
    firstDate->setObjectName(QStringLiteral("lblIlkTarih"));
    PStdT->addWidget(firstDate);
    PStdT->addWidget(SDTP1);
    auto* lastDate = new QLabel(QStringLiteral("  Son Tarih : "), PStdT);
    lastDate->setObjectName(QStringLiteral("lblSonTarih"));
    PStdT->addWidget(lastDate);
    PStdT->addWidget(SDTP2);
    PStdT->addAction(action(QStringLiteral("AFilitre")));
    PStdT->addAction(action(QStringLiteral("mnuSonTarihIlk")));
    PStdT->addAction(action(QStringLiteral("mnuIlkTarihSon")));
    // A box at its minimum date shows empty and holds no date.
    connect(SDTP1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // Clearing the first date returns early and leaves SDTP2 and the controller's last date
        // untouched.
        if (date == SDTP1->minimumDate()) {
            controller_.firstDate.reset();
            return;
        }
        controller_.setFirstDate(date);
        // After setFirstDate, the controller's last date is written back into SDTP2 when it
        // differs, so any change the controller makes to the end of the range appears in the box.
        if (controller_.lastDate && SDTP2->date() != *controller_.lastDate)
            SDTP2->setDate(*controller_.lastDate);
    });
    // SDTP2 only updates the controller's last date; unlike SDTP1's handler, it never writes back
    // into the other box.
    connect(SDTP2, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date == SDTP2->minimumDate())
            controller_.lastDate.reset();
        else
            controller_.setLastDate(date);
    });

    auto* detailBar = new QToolBar(TSD);
    detailBar->setObjectName(QStringLiteral("BMBarDetay"));
    detailBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* name : {"ADgeri", "ADYenile", "ADYazdir", "ADexcel"})
        detailBar->addAction(action(QString::fromLatin1(name)));
    // TSD must already have a QVBoxLayout, because the cast is not checked. The detail bar goes
    // above everything else on the detail page.
    static_cast<QVBoxLayout*>(TSD->layout())->insertWidget(0, detailBar);

    for (const char* name : {"AIlkKayit", "AOnceki"})
        BMBarDBNav->addAction(action(QString::fromLatin1(name)));
    // The record counter starts as 0/0 and sits between the back and forward buttons.
    mnuRecInfo = BMBarDBNav->addAction(QStringLiteral("0/0"));
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    for (const char* name : {"ASonraki", "ASonKayit", "", "AGruplama", "AGrupAltBilgi", "AAltBilgi", "AGFilitre"})
        if (*name)
            BMBarDBNav->addAction(action(QString::fromLatin1(name)));
        else
            BMBarDBNav->addSeparator();
}

// Enablement comes from the controller and the form's rights. A name that matches no action is
// skipped. Print and report actions follow the rights alone, and withRight checks the same right
// again when they are clicked.
void TFStdDev::updateActions()
{
    const StdFormController& c = controller_;
    const auto enable = [this](const char* name, bool on) {
        if (QAction* act = action(QString::fromLatin1(name)))
            act->setEnabled(on);
    };
    enable("AEkle", c.canInsert());
    enable("AYenile", c.canEdit());
    // Delete stays disabled on the detail page even when the controller allows it.
    enable("ASil", c.canDelete() && currentPage() != FormPage::Detail);
    enable("ASec", c.canSelect());
    enable("ACogalt", c.canClone());
    enable("ADetay", c.canShowDetail());
    enable("AKaydet", c.canSave());
    // Follows canInsert regardless of the page; the action's own handler checks for the record
    // page.
    enable("mnuKaydetYeni", c.canInsert());
    enable("AYazdir", c.rights.print);
    enable("ADYazdir", c.rights.print);
    enable("AListele", c.rights.report);
    for (const char* name : {"AExceleGonder", "AHTMLGonder", "AXMLGonder", "ATextGonder", "AElExcel", "ADexcel"})
        enable(name, c.rights.report);
}

} // namespace kb::forms
