/*
 * Builds the translation editor over LANGSENTD and shows each row's source form, component and
 * caption, or its English text, through two lookup datasets keyed by LANGSENTID. Only the
 * translation is editable, and inserting is blocked. The editor menu runs a harvest of the target
 * form or of the data modules under a cancellable progress bar and then re-reads everything,
 * including after a failure. "Tüm Formlarda Çevir" copies the current translation to every form. A
 * toolbar switch stores the web-translation setting as a parameter.
 */
#include "langsent/TFLangSentD.h"

#include "admin/EditorMenu.h"
#include "admin/RecordPage.h"
#include "core/UserError.h"
#include "data/ParamCache.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "grid/GridTableView.h"
#include "i18n/FormHarvest.h"
#include "langsent/FormTextsHarvest.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace kb::langsent {
namespace {

// The parameter section and key of the web-translation switch. Only "1" means on, and "0" is the
// default.
const QString kWebSection = QStringLiteral("Sistem");
const QString kWebKey = QStringLiteral("Use Google Translation");

// Any stored value other than "1" counts as off.
bool webTranslationOn() { return GetParam(kWebSection, kWebKey, QStringLiteral("0")) == QLatin1String("1"); }

// Runs a harvest under a progress bar the user may cancel; the rows written
// stay whatever happens.
HarvestResult withProgressBar(QWidget& parent, const std::function<HarvestResult(const HarvestProgress&)>& harvest)
{
    // The range is 0 to 1 until the first progress callback sets the real maximum.
    QProgressDialog bar(QStringLiteral("Tercüme ediliyor..."), QStringLiteral("İptal"), 0, 1, &parent);
    bar.setObjectName(QStringLiteral("ProgressBar"));
    bar.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the bar at once. With auto-close off, reaching the maximum
    // does not close it; it goes away when the dialog is destroyed on return.
    bar.setMinimumDuration(0);
    bar.setAutoClose(false);
    return harvest([&bar](int done, int total) {
        // qMax keeps the range from being 0 to 0, which QProgressDialog would show as a busy
        // indicator, when a harvest has nothing to do.
        bar.setMaximum(qMax(total, 1));
        bar.setValue(done);
        // processEvents lets the bar repaint and the cancel button respond. Returning false asks
        // the harvest to stop.
        QApplication::processEvents();
        return !bar.wasCanceled();
    });
}

} // namespace

// The public constructor calls FormCreate itself. The protected one leaves that call to the most
// derived class, so TFLangSentD2 can add its grid first.
TFLangSentD::TFLangSentD(QWidget* target, QWidget* parent) : TFLangSentD(target, QStringLiteral("FLangSentD"), parent)
{
    FormCreate();
}

TFLangSentD::TFLangSentD(QWidget* target, const QString& name, QWidget* parent) : TFStdDev(parent), target_(target)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Translations"));
    data::TDDSet& list = listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DBSetup);
    list.eTableName = QStringLiteral("LANGSENTD");
    list.eOrder = QStringLiteral("LANGSENTID");
    // Rows come from harvesting and look-ups; here they are corrected or
    // dropped. The duplicate action, relabelled, copies a translation instead.
    list.beforeInsert = [](data::DataSet&) { throw data::SilentAbort(); };
    // Each entry gives the name, type, size and display label. An empty label keeps the field name
    // as its display label.
    const std::tuple<const char*, db::FieldType, int, const char*> dataFields[] = {
        {"LANGSENTDID", db::FieldType::Integer, 0, ""},
        {"LANGSENTID", db::FieldType::Integer, 0, ""},
        {"LANGCODE", db::FieldType::String, 3, "Language"},
        {"TRANSLATION", db::FieldType::String, 500, "Translation"},
        {"CTYPE", db::FieldType::Integer, 0, "Capt/Items(0/1)"},
    };
    for (const auto& [name, type, size, label] : dataFields) {
        data::Field& field = list.addField(QString::fromLatin1(name), type, size);
        if (*label)
            field.setDisplayLabel(QString::fromLatin1(label));
        // Only TRANSLATION can be edited; every other data field is read-only.
        field.setReadOnly(QLatin1String(name) != QLatin1String("TRANSLATION"));
    }
    // Both lookup datasets are owned by the form and opened when it is shown. qEnglish reads only
    // English caption rows, where CTYPE is 0 or null, so an item-list row has no English text
    // beside it.
    qSentences_ = addLookupDataSet("qLangSent", QStringLiteral("SELECT LANGSENTID, FORMNAME, COMPNAME, LANGSENT FROM LANGSENT"));
    qEnglish_ = addLookupDataSet(
        "qEnglish", QStringLiteral("SELECT LANGSENTID, TRANSLATION FROM LANGSENTD WHERE LANGCODE='EN' AND ISNULL(CTYPE,0)=0"));
    addLookupField("FORMNAME", QStringLiteral("Form Name"), qSentences_, "FORMNAME");
    addLookupField("COMPNAME", QStringLiteral("Comp Name"), qSentences_, "COMPNAME");
    addLookupField("CAPTION", QStringLiteral("Caption"), qSentences_, "LANGSENT");
    addLookupField("ENTRANSLATION", QStringLiteral("English Translation"), qEnglish_, "TRANSLATION");
    // The English-translation column starts hidden and the two ID columns have width 0. showEvent
    // later switches columns according to the language.
    listView().setColumns({{QStringLiteral("FORMNAME"), {}, 90},
                           {QStringLiteral("LANGCODE"), {}, 50},
                           {QStringLiteral("COMPNAME"), {}, 120},
                           {QStringLiteral("TRANSLATION"), {}, 220},
                           {QStringLiteral("ENTRANSLATION"), {}, 200, false},
                           {QStringLiteral("CTYPE"), {}, 60},
                           {QStringLiteral("CAPTION"), {}, 220},
                           {QStringLiteral("LANGSENTDID"), {}, 0, false},
                           {QStringLiteral("LANGSENTID"), {}, 0, false}});

    admin::RecordPage page(recordPanel(), dsDBG);
    page.addText(QStringLiteral("CAPTION"), QStringLiteral("Caption"))->setReadOnly(true);
    page.addText(QStringLiteral("ENTRANSLATION"), QStringLiteral("English Translation"))->setReadOnly(true);
    page.addText(QStringLiteral("TRANSLATION"), QStringLiteral("Translation"));

    QMenu* menu = admin::AddEditorMenu(*this);
    admin::AddEditorItem(*menu, "mnuTercumeEt", QStringLiteral("Tercüme et"), [this] { TranslateTargetForm(); });
    admin::AddEditorItem(*menu, "mnuDMTercumeEt", QStringLiteral("Data Module Tercüme Et"), [this] { TranslateDataModules(); });
    // "ACogalt" is relabelled here and given its new handler by ReplaceAction below. The add
    // actions are hidden because any insert would be aborted anyway.
    action(QStringLiteral("ACogalt"))->setText(QStringLiteral("&Tüm Formlarda Çevir"));
    for (const char* insert : {"AEkle", "mnuKaydetYeni"})
        action(QString::fromLatin1(insert))->setVisible(false);
    admin::ReplaceAction(*this, QStringLiteral("ACogalt"), [this] { CopyToAllForms(); });
    buildGoogleSwitch();
}

data::TDDSet* TFLangSentD::addLookupDataSet(const char* name, const QString& sql)
{
    auto* lookup = new data::TDDSet(this);
    lookup->setObjectName(QString::fromLatin1(name));
    if (FSDM)
        lookup->setConnection(&FSDM->DBSetup);
    lookup->setCommandText(sql);
    lookup->eNotClrCT = true;
    return lookup;
}

void TFLangSentD::addLookupField(const char* name, const QString& label, data::TDDSet* source, const char* resultField)
{
    // Every lookup field is a 500-character string that shows lookupResultField from the row of
    // the source with the same LANGSENTID.
    data::Field& field = listDataSet().addField(QString::fromLatin1(name), db::FieldType::String, 500, data::FieldKind::Lookup);
    field.setDisplayLabel(label);
    field.lookupDataSet = source;
    field.keyField = QStringLiteral("LANGSENTID");
    field.lookupKeyField = QStringLiteral("LANGSENTID");
    field.lookupResultField = QString::fromLatin1(resultField);
}

void TFLangSentD::buildGoogleSwitch()
{
    cbGoogle = new QCheckBox(QStringLiteral("Google Translation Aktif"), BMBarCaption);
    cbGoogle->setObjectName(QStringLiteral("cbGoogle"));
    // Without a system data module, the parameter is not read and the box starts unchecked.
    cbGoogle->setChecked(FSDM && webTranslationOn());
    // clicked is emitted only on a user click, not by setChecked, so this handler and the icon
    // button's never both write for one action.
    connect(cbGoogle, &QCheckBox::clicked, this, [this](bool on) { runGuarded([this, on] { setWebTranslation(on); }); });
    imgGoogle = new QToolButton(BMBarCaption);
    imgGoogle->setObjectName(QStringLiteral("imgGoogle"));
    imgGoogle->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    imgGoogle->setToolTip(QStringLiteral("Google Translation"));
    imgGoogle->setAutoRaise(true);
    connect(imgGoogle, &QToolButton::clicked, this, [this] {
        // The icon button flips the box itself, and setChecked emits no clicked signal, so the
        // parameter is written once, here.
        cbGoogle->setChecked(!cbGoogle->isChecked());
        runGuarded([this] { setWebTranslation(cbGoogle->isChecked()); });
    });
    BMBarCaption->addSeparator();
    BMBarCaption->addWidget(imgGoogle);
    BMBarCaption->addWidget(cbGoogle);
}

void TFLangSentD::setWebTranslation(bool on)
{
    SetParam(kWebSection, kWebKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    // The cached entry is dropped so that later reads see the new value and not the old one.
    if (ParamCache* cache = TheParamCache())
        cache->drop(kWebSection, kWebKey);
}

bool TFLangSentD::showsEnglish() const
{
    // Without a system data module the language is empty, so the English column is shown.
    const QString language = FSDM ? FSDM->LanguageCode : QString();
    return language != QLatin1String("EN") && language != QLatin1String("TR");
}

void TFLangSentD::showEvent(QShowEvent* event)
{
    // A translator of a third language works from the English text.
    const bool english = showsEnglish();
    // For any language other than English or Turkish, the English text replaces the form-name,
    // component and caption columns.
    listView().setColumnVisible(QStringLiteral("ENTRANSLATION"), english);
    for (const char* name : {"FORMNAME", "COMPNAME", "CAPTION"})
        listView().setColumnVisible(QString::fromLatin1(name), !english);
    // The lookups are opened only on first show, and qEnglish only when it is needed. An open
    // error is shown to the user rather than stopping the show.
    if (!qSentences_->active())
        data::RunShowingErrors([this] { qSentences_->open(); });
    if (english && !qEnglish_->active())
        data::RunShowingErrors([this] { qEnglish_->open(); });
    TFStdDev::showEvent(event);
}

void TFLangSentD::reread()
{
    // Only the lookups already open are reopened, so qEnglish stays closed for a user who never
    // needed it.
    for (data::TDDSet* lookup : {qSentences_, qEnglish_})
        if (lookup->active()) {
            lookup->close();
            lookup->open();
        }
    data::ReopenDataSet(listDataSet());
    controller().refreshRecordCounter();
}

void TFLangSentD::TranslateTargetForm()
{
    RequireHarvestLanguage();
    if (!target_)
        return;
    // Status texts go to the first panel of the status bar.
    const auto status = [this](const QString& text) { SBarPanel0->setText(text); };
    // The rows written stay even when the harvest fails half-way: show them.
    try {
        withProgressBar(*this, [this, &status](const HarvestProgress& progress) {
            return HarvestFormTexts(*target_, status, progress);
        });
    } catch (...) {
        reread();
        throw;
    }
    // Focus returns to the list once the progress dialog has gone.
    activateWindow();
    listView().setFocus();
    reread();
}

void TFLangSentD::TranslateDataModules()
{
    RequireHarvestLanguage();
    try {
        withProgressBar(*this, [](const HarvestProgress& progress) { return HarvestDataModules(progress); });
    } catch (...) {
        reread();
        throw;
    }
    reread();
}

void TFLangSentD::CopyToAllForms()
{
    data::TDDSet& list = listDataSet();
    // A closed or empty list reads as having no translation and raises the same UserError.
    const QString translation = list.active() && !list.isEmpty() ? list.fieldByName(QStringLiteral("TRANSLATION")).asString() : QString();
    if (translation.isEmpty())
        throw UserError(Translated(QStringLiteral("Çevirisi yapılmamış. Önce çevirisini giriniz.")));
    const QString caption = list.fieldByName(QStringLiteral("CAPTION")).asString();
    // AskYesNoCancel is false for both No and Cancel, and nothing is changed in either case.
    if (!AskYesNoCancel(QStringLiteral("Tüm Formlarda ") + caption + QStringLiteral("  Çevrilecektir. Onaylayınız")))
        return;
    // reread reopens the list, so the row number is saved before it and restored afterwards.
    const int recNo = list.recNo();
    CopyTranslationToAllForms(caption, list.fieldByName(QStringLiteral("LANGCODE")).asString(), translation);
    reread();
    list.setRecNo(recNo);
}

} // namespace kb::langsent
