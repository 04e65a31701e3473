#pragma once

#include <QString>
#include <functional>

class QMenuBar;
class QWidget;

namespace kb::data {
class DataSet;
}
namespace kb::grid {
class GridTableView;
}

namespace kb::forms {

// The eight action rights of a data form.
struct FormRights {
    bool insert = true;
    bool edit = true;
    bool remove = true;
    bool select = true;
    bool clone = true;
    bool print = true;
    bool report = true;
    bool detail = true;

    static FormRights none() { return {false, false, false, false, false, false, false, false}; }
};

// Where the data forms ask the rights subsystem. Every member has a default
// that allows everything, until the rights subsystem installs its routines.
struct FormRightsHook {
    // The rights of a group on the form with this caption; also sets up the
    // form's own menu (the menu may be null).
    std::function<FormRights(const QString& group, const QString& caption, QMenuBar* menu)> applyFormRights;
    std::function<bool(const QString& group, const QString& caption)> hasListRight;
    std::function<bool(const QString& group, const QString& caption)> hasUpdateRight;
    std::function<bool(const QString& group, const QString& caption)> hasSelectRight;
    // Whether per-form rights are checked at all (the rights switch).
    std::function<bool()> rightsCheckOn;
    std::function<bool()> askSystemPassword;
    std::function<bool(const QString& operation)> askOperationPassword;
};
FormRightsHook& formRightsHook();

// Where the data forms ask the translation subsystem. Defaults: no translation.
struct FormTranslationHook {
    // Translates the form's captions into the language (the active one when empty).
    std::function<void(QWidget& form, const QString& languageCode)> translateForm;
    // Opens the translation entry of a label's text (double-click on a label).
    std::function<void(QWidget& label)> editLabelTranslation;
    // "Language Conversion Table": the translation editor of the form.
    std::function<void(QWidget& form)> openTranslationEditor;
};
FormTranslationHook& formTranslationHook();

// Where the data forms ask the menu subsystem. Default: no database menu items.
struct FormMenuHook {
    std::function<void(QWidget& form, QMenuBar& menu)> buildFormMenu;
    // "Menu Olustur": the menu designer on the form's menu; none: not available yet.
    std::function<void(QWidget& form)> designMenu;
};
FormMenuHook& formMenuHook();

// Where the data forms switch the run-time designer on. Default: none, the
// action says it is not available yet.
struct FormDesignHook {
    // "Form Tasarımı Aktif": design mode on the form over Root, after the
    // gates (the form's own design flag among them); false when refused.
    std::function<bool(QWidget& form, QWidget& root, bool formDesignFlag)> startDesign;
};
FormDesignHook& formDesignHook();

// Where the data forms hand their lists to the report subsystem. Default:
// not available yet.
enum class ListExportFormat { Spreadsheet, Html, Xml, Text };
struct FormExportHook {
    // Writes the grid's rows to BasePath plus the format's extension and
    // returns the path written; throws UserError when it cannot.
    std::function<QString(const grid::GridTableView& grid, ListExportFormat format, const QString& basePath)> exportGrid;
    // The spreadsheet export of a dataset's visible fields, and of all its fields.
    std::function<void(data::DataSet& dataSet, const QString& title)> exportDataSet;
    std::function<void(data::DataSet& dataSet, const QString& title)> exportDetailDataSet;
    // The report picker over the form's list, its detail and the list's grid.
    std::function<void(QWidget& form, data::DataSet& list, data::DataSet* detail, grid::GridTableView& listGrid)> chooseReport;
    // The classic grid form's record print: a print form chosen from the
    // form's list of them, run over the list and its detail.
    std::function<void(QWidget& form, data::DataSet& list, data::DataSet* detail)> printRecord;
    // The list print through the text reports, over what the grid shows.
    std::function<void(QWidget& form, data::DataSet& list, const grid::GridTableView& listGrid)> printList;
    // The report designer with the statement as its memo's line, after the
    // caller asked the design password.
    std::function<void(const QString& sql)> designReport;
};
FormExportHook& formExportHook();

// The form script of a data form, filled by the script designer. A form
// without one (the default) runs nothing.
class FormScript {
public:
    virtual ~FormScript() = default;
    // Runs the routine when the script defines it; throws when it fails.
    virtual void run(const QString& routine) = 0;
};
// Makes the script of a form from its FORMLAR.FSCRIPT text; null for none.
using FormScriptFactory = std::function<FormScript*(QWidget& form, const QString& scriptText)>;
FormScriptFactory& formScriptFactory();

// The message of an action whose function belongs to a piece not built yet.
void ShowNotYetAvailable(const QString& caption);

} // namespace kb::forms
