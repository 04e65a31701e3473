#pragma once

#include <QString>

class QTabBar;
class QWidget;

namespace kb::users {

// The tab bar "PCForms" at the bottom of the main window ("FMain"): one tab
// per form opened as a tab, named after the form. Choosing a tab brings its
// form back, or drops the tab when the form is gone.
class FormTabs {
public:
    // The main window's tab bar, made when missing; null without a main window.
    static QTabBar* bar();
    static void add(const QString& formName, const QString& caption);
    static void select(const QString& formName);

private:
    static QTabBar* create(QWidget* mainWindow);
};

} // namespace kb::users
