/*
 * Builds two forms, one for the selected object and one for the selected band. refresh() fills
 * them from the DesignEditor's selection, and applyObject or applyBand writes them back. Each
 * control's finishing signal triggers an apply, which compares the form with the model and, only
 * when something differs, calls record() for undo, writes the change and calls changed().
 * refreshing_ keeps refresh's own setters from triggering applies. The text field has no finishing
 * signal, so an event filter applies it when it loses focus, and applyPending lets callers flush
 * it.
 */
#include "bandedui/PropertyPanel.h"

#include "bandedui/DesignEditing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kb::banded {
namespace {

// Keyboard tracking is off, so typing does not emit value changes per keystroke; editingFinished
// fires on Enter or when the box is left.
QDoubleSpinBox* numberBox(double low, double high)
{
    auto* box = new QDoubleSpinBox;
    box->setRange(low, high);
    box->setDecimals(2);
    box->setKeyboardTracking(false);
    return box;
}

QWidget* row(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

// The order of these lists matches the combo items added below, so a combo index maps to a flag
// here and back.
const QList<Qt::Alignment> kHorizontal = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
const QList<Qt::Alignment> kVertical = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

} // namespace

PropertyPanel::PropertyPanel(DesignEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("PropertyPanel"));
    auto* layout = new QVBoxLayout(this);
    NameLabel = new QLabel;
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    layout->addWidget(NameLabel);

    objectBox_ = new QGroupBox(QStringLiteral("Nesne"));
    auto* form = new QFormLayout(objectBox_);
    TextEdit = new QPlainTextEdit;
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    TextEdit->setTabChangesFocus(true);
    TextEdit->setMaximumHeight(70);
    // The filter catches focus loss so the text is applied when the field is left.
    TextEdit->installEventFilter(this);
    form->addRow(QStringLiteral("Metin"), TextEdit);
    LeftBox = numberBox(-10000, 10000);
    TopBox = numberBox(-10000, 10000);
    WidthBox = numberBox(0, 10000);
    HeightBox = numberBox(0, 10000);
    LeftBox->setObjectName(QStringLiteral("LeftBox"));
    TopBox->setObjectName(QStringLiteral("TopBox"));
    WidthBox->setObjectName(QStringLiteral("WidthBox"));
    HeightBox->setObjectName(QStringLiteral("HeightBox"));
    form->addRow(QStringLiteral("Sol / Üst"), row({LeftBox, TopBox}));
    form->addRow(QStringLiteral("Genişlik / Yükseklik"), row({WidthBox, HeightBox}));
    FontName = new QLineEdit;
    FontName->setObjectName(QStringLiteral("FontName"));
    FontSize = numberBox(1, 200);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    form->addRow(QStringLiteral("Yazı tipi"), row({FontName, FontSize}));
    FontBold = new QCheckBox(QStringLiteral("Kalın"));
    FontItalic = new QCheckBox(QStringLiteral("İtalik"));
    FontUnderline = new QCheckBox(QStringLiteral("Altı çizili"));
    WordWrap = new QCheckBox(QStringLiteral("Satır kaydır"));
    form->addRow(QString(), row({FontBold, FontItalic, FontUnderline}));
    form->addRow(QString(), WordWrap);
    HAlign = new QComboBox;
    HAlign->setObjectName(QStringLiteral("HAlign"));
    HAlign->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ"), QStringLiteral("İki yana")});
    VAlign = new QComboBox;
    VAlign->setObjectName(QStringLiteral("VAlign"));
    VAlign->addItems({QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")});
    form->addRow(QStringLiteral("Hizalama"), row({HAlign, VAlign}));
    FrameLeft = new QCheckBox(QStringLiteral("Sol"));
    FrameRight = new QCheckBox(QStringLiteral("Sağ"));
    FrameTop = new QCheckBox(QStringLiteral("Üst"));
    FrameBottom = new QCheckBox(QStringLiteral("Alt"));
    form->addRow(QStringLiteral("Çerçeve"), row({FrameLeft, FrameRight, FrameTop, FrameBottom}));
    FormatKind = new QComboBox;
    FormatKind->setObjectName(QStringLiteral("FormatKind"));
    FormatKind->addItems({QStringLiteral("Metin"), QStringLiteral("Sayı"), QStringLiteral("Tarih/Saat")});
    FormatText = new QLineEdit;
    FormatText->setObjectName(QStringLiteral("FormatText"));
    FormatText->setPlaceholderText(QStringLiteral("%2.2f, dd.mm.yyyy"));
    form->addRow(QStringLiteral("Biçim"), row({FormatKind, FormatText}));
    layout->addWidget(objectBox_);

    bandBox_ = new QGroupBox(QStringLiteral("Bant"));
    auto* bandForm = new QFormLayout(bandBox_);
    BandDataSet = new QComboBox;
    BandDataSet->setObjectName(QStringLiteral("BandDataSet"));
    // The empty first entry stands for no dataset, and refresh falls back to it for unknown names.
    BandDataSet->addItem(QString());
    // Adds six slots: frDB, then frDB2 to frDB6.
    for (int slot = 1; slot <= 6; ++slot)
        BandDataSet->addItem(slot == 1 ? QStringLiteral("frDB") : QStringLiteral("frDB%1").arg(slot));
    bandForm->addRow(QStringLiteral("Veri kümesi"), BandDataSet);
    BandCondition = new QLineEdit;
    BandCondition->setObjectName(QStringLiteral("BandCondition"));
    bandForm->addRow(QStringLiteral("Grup koşulu"), BandCondition);
    layout->addWidget(bandBox_);
    layout->addStretch(1);

    for (QDoubleSpinBox* box : {LeftBox, TopBox, WidthBox, HeightBox, FontSize})
        connect(box, &QDoubleSpinBox::editingFinished, this, &PropertyPanel::applyObject);
    for (QLineEdit* edit : {FontName, FormatText})
        connect(edit, &QLineEdit::editingFinished, this, &PropertyPanel::applyObject);
    for (QCheckBox* box : {FontBold, FontItalic, FontUnderline, WordWrap, FrameLeft, FrameRight, FrameTop, FrameBottom})
        connect(box, &QCheckBox::toggled, this, &PropertyPanel::applyObject);
    // activated fires only on a user choice, not on setCurrentIndex from refresh.
    for (QComboBox* box : {HAlign, VAlign, FormatKind})
        connect(box, &QComboBox::activated, this, &PropertyPanel::applyObject);
    connect(BandDataSet, &QComboBox::activated, this, &PropertyPanel::applyBand);
    connect(BandCondition, &QLineEdit::editingFinished, this, &PropertyPanel::applyBand);
    connect(&editor_, &DesignEditor::selectionChanged, this, &PropertyPanel::refresh);
    refresh();
}

bool PropertyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning the base result lets the focus event go on to the text field as usual.
    if (watched == TextEdit && event->type() == QEvent::FocusOut)
        applyObject();
    return QWidget::eventFilter(watched, event);
}

void PropertyPanel::refresh()
{
    // setChecked and setValue emit the signals connected to applyObject; without this flag refresh
    // would write a half-filled form back into the object.
    refreshing_ = true;
    const ObjectRef ref = editor_.selection();
    const ReportObject* object = editor_.object(ref);
    // The band form is used only when the band itself is selected, not an object inside it.
    const Band* band = ref.isBand() ? editor_.band(ref) : nullptr;
    objectBox_->setEnabled(object);
    bandBox_->setEnabled(band);
    NameLabel->setText(object ? object->name : band ? band->name : QString());
    if (object) {
        TextEdit->setPlainText(object->text);
        LeftBox->setValue(object->rect.left());
        TopBox->setValue(object->rect.top());
        WidthBox->setValue(object->rect.width());
        HeightBox->setValue(object->rect.height());
        FontName->setText(object->font.family);
        FontSize->setValue(object->font.pointSize);
        FontBold->setChecked(object->font.bold);
        FontItalic->setChecked(object->font.italic);
        FontUnderline->setChecked(object->font.underline);
        WordWrap->setChecked(object->wordWrap);
        // Picks the first horizontal flag found in the alignment. AlignRight gives index 2. With
        // no horizontal flag, find_if returns the end (index 4), and % 4 turns that into 0, Left.
        // The vertical line below does the same with 3 entries, so no flag gives Top.
        HAlign->setCurrentIndex(std::max(0, int(std::find_if(kHorizontal.begin(), kHorizontal.end(),
                                                             [object](Qt::Alignment a) { return object->alignment & a; }) - kHorizontal.begin()) % 4));
        VAlign->setCurrentIndex(std::max(0, int(std::find_if(kVertical.begin(), kVertical.end(),
                                                             [object](Qt::Alignment a) { return object->alignment & a; }) - kVertical.begin()) % 3));
        FrameLeft->setChecked(object->frame.sides & banded::FrameLeft);
        FrameRight->setChecked(object->frame.sides & banded::FrameRight);
        FrameTop->setChecked(object->frame.sides & banded::FrameTop);
        FrameBottom->setChecked(object->frame.sides & banded::FrameBottom);
        // The FormatKind combo's item order stands for the DisplayFormat::Kind values; the index
        // is cast both here and in applyObject.
        FormatKind->setCurrentIndex(int(object->display.kind));
        FormatText->setText(object->display.format);
    }
    if (band) {
        // findText gives -1 for a dataset name not in the list, and max turns it into the empty
        // entry.
        BandDataSet->setCurrentIndex(std::max(0, BandDataSet->findText(band->dataSet)));
        BandCondition->setText(band->condition);
    }
    refreshing_ = false;
}

void PropertyPanel::applyPending()
{
    applyObject();
    applyBand();
}

void PropertyPanel::applyObject()
{
    ReportObject* object = editor_.object(editor_.selection());
    // Nothing is applied while refresh is filling the form or when no object is selected.
    if (refreshing_ || !object)
        return;
    // Working on a copy keeps any field not on the form unchanged.
    ReportObject changed = *object;
    changed.text = TextEdit->toPlainText();
    changed.rect = QRectF(LeftBox->value(), TopBox->value(), WidthBox->value(), HeightBox->value());
    // An empty or blank font name keeps the old family.
    changed.font.family = FontName->text().trimmed().isEmpty() ? object->font.family : FontName->text().trimmed();
    changed.font.pointSize = FontSize->value();
    changed.font.bold = FontBold->isChecked();
    changed.font.italic = FontItalic->isChecked();
    changed.font.underline = FontUnderline->isChecked();
    changed.wordWrap = WordWrap->isChecked();
    changed.alignment = kHorizontal.at(HAlign->currentIndex()) | kVertical.at(VAlign->currentIndex());
    changed.frame.sides = (FrameLeft->isChecked() ? banded::FrameLeft : 0) | (FrameRight->isChecked() ? banded::FrameRight : 0)
                          | (FrameTop->isChecked() ? banded::FrameTop : 0) | (FrameBottom->isChecked() ? banded::FrameBottom : 0);
    changed.display.kind = DisplayFormat::Kind(FormatKind->currentIndex());
    changed.display.format = FormatText->text().trimmed();
    // Only the fields the form edits are compared. When none differ, nothing is recorded, so
    // leaving an untouched control adds no undo step.
    const bool same = changed.text == object->text && changed.rect == object->rect && changed.font.family == object->font.family
                      && changed.font.pointSize == object->font.pointSize && changed.font.bold == object->font.bold
                      && changed.font.italic == object->font.italic && changed.font.underline == object->font.underline
                      && changed.wordWrap == object->wordWrap && changed.alignment == object->alignment
                      && changed.frame.sides == object->frame.sides && changed.display.kind == object->display.kind
                      && changed.display.format == object->display.format;
    if (same)
        return;
    // record() comes first so the undo copy holds the old values; the object is then looked up
    // again through the selection and overwritten.
    editor_.record();
    *editor_.object(editor_.selection()) = changed;
    editor_.changed();
}

void PropertyPanel::applyBand()
{
    Band* band = editor_.band(editor_.selection());
    // band() is also called for an object's ref, which carries a band index, so object selections
    // are excluded explicitly.
    if (refreshing_ || !band || editor_.selection().isObject())
        return;
    // The empty combo entry yields an empty name, which clears the band's dataset.
    const QString dataSet = BandDataSet->currentText();
    const QString condition = BandCondition->text().trimmed();
    if (dataSet == band->dataSet && condition == band->condition)
        return;
    editor_.record();
    // The band is looked up again after record(), in the same way applyObject does.
    band = editor_.band(editor_.selection());
    band->dataSet = dataSet;
    band->condition = condition;
    editor_.changed();
}

} // namespace kb::banded
