/*
 * Extends the translation editor with a second, read-only grid on the same data source. The grid
 * shows the language, the form, the component, the caption and the English text in a Latin font.
 * It is placed on the TSG page under the list, just before GBAlt, and FormCreate runs only after
 * it is built.
 */
#include "langsent/TFLangSentD2.h"

#include "grid/GridControl.h"
#include "grid/GridTableView.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kb::langsent {

TFLangSentD2::TFLangSentD2(QWidget* target, QWidget* parent) : TFLangSentD(target, QStringLiteral("FLangSentD2"), parent)
{
    // The grid control belongs to the TSG page; the view is added to it as level "L1".
    DBGEngGrid = new grid::GridControl(TSG);
    DBGEngGrid->setObjectName(QStringLiteral("DBGEngGrid"));
    DBGEng = new grid::GridTableView;
    DBGEng->setObjectName(QStringLiteral("DBGEng"));
    DBGEngGrid->addLevel(QStringLiteral("L1"), DBGEng);
    // The grid shares dsDBG with the main list, so it shows the same rows.
    DBGEng->setDataSource(dsDBG);
    DBGEng->setEditingEnabled(false);
    DBGEng->setColumnAutoWidth(true);
    DBGEng->setColumns({{QStringLiteral("LANGCODE"), {}, 50},
                        {QStringLiteral("FORMNAME"), {}, 90},
                        {QStringLiteral("COMPNAME"), {}, 120},
                        {QStringLiteral("CAPTION"), {}, 220},
                        {QStringLiteral("ENTRANSLATION"), {}, 220}});
    // The font is set on both the control and the view, so the view does not take on the form's
    // font.
    QFont latin = DBGEngGrid->font();
    latin.setFamily(QStringLiteral("Arial"));
    DBGEngGrid->setFont(latin);
    DBGEng->setFont(latin);
    // Under the list, above the list's hint.
    auto* page = static_cast<QVBoxLayout*>(TSG->layout());
    page->insertWidget(page->indexOf(GBAlt), DBGEngGrid);
    DBGEngGrid->setMaximumHeight(180);
    // FormCreate comes last so that it sees the added grid.
    FormCreate();
}

} // namespace kb::langsent
