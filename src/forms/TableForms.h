#pragma once

#include <QString>
#include <functional>

class QDialog;
class QTabBar;
class QWidget;

namespace kb::forms {

class TFStdDev;

// The name the next bare standard form takes at its creation (consumed by it).
QString& PendingFormName();

// Form classes by name ("TFConfig"), so that forms defined in FORMLAR and
// menus can open compiled forms. A factory makes a new form.
using FormFactory = std::function<QDialog*()>;
void RegisterFormClass(const QString& className, FormFactory factory);
bool IsFormClassRegistered(const QString& className);

// Opens a registered form class, the one way forms are opened: a data form in
// a mode (-1 new record, 0 list, 1 the record the filter selects, others the
// list with the filter), modal, or as a window with its tab on the bar of open
// forms while tabs are on (otherwise a modal or untabbed opening frees an open
// form of that name first), after the right for the mode. Returns the modal
// result (0 when refused, not modal, or the class is not registered, which is
// said).
int OpenRegisteredForm(const QString& className, int mode, bool modal, const QString& filter);

// The main window that holds the bar of open forms; none: no bar.
void SetOpenFormsHost(QWidget* mainWindow);
// The bar of open forms ("PCForms"), made when first needed; null without a host.
QTabBar* OpenFormsBar(bool create);
// Adds (or selects) the tab of a form on the bar.
void AddFormTab(QWidget& form);
// Drops every tab of the form's name.
void RemoveFormTab(const QString& formName);

// A bare standard form on a table or a SELECT, shown modally for picking;
// returns the modal result.
int OpenTableForm(const QString& tableOrSelect, const QString& filter, const QString& caption);
// Builds the bare form OpenTableForm shows, without showing it.
TFStdDev* CreateTableForm(const QString& tableOrSelect, const QString& filter, const QString& caption);

// A bare standard form built from the form's FORMLAR row, shown as a window
// with its tab on the bar of open forms. Null when refused or undefined.
TFStdDev* OpenFormByName(const QString& formName, int mode, bool keepRecordPage);

// The script host procedure "FCSR": a registered class, else OpenFormByName.
void OpenFormClass(const QString& formName, int mode);

} // namespace kb::forms
