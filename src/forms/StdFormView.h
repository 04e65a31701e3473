#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kb::forms {

// The three pages of a standard form, in the order of their page control.
enum class FormPage { List = 0, Record = 1, Detail = 2 };

// What the rules of a standard form ask of its window.
class StdFormView {
public:
    virtual ~StdFormView() = default;

    virtual FormPage currentPage() const = 0;
    virtual void showPage(FormPage page) = 0;
    virtual bool hasRecordPage() const = 0;
    virtual bool hasDetailPage() const = 0;
    virtual bool isShown() const = 0;
    // The dataset rows (0-based) selected in the list grid, in order.
    virtual QList<int> selectedRecords() const = 0;
    // Makes the grid's focused row follow the dataset and selects it.
    virtual void focusCurrentRecord() = 0;
    // The fields of the list grid's visible columns, left to right.
    virtual QStringList visibleColumnFields() const = 0;
    // Open editors hand their values to their fields.
    virtual void commitEditors() = 0;
    // Whether typing in the list starts editing.
    virtual void setListAutoEdit(bool on) = 0;
    virtual void setCaptionText(const QString& text) = 0;
    virtual void setRecordCounter(const QString& text) = 0;
    virtual void setStateText(const QString& text) = 0;
    // A modal form ends its run with the result; a non-modal one closes.
    virtual void finish(int modalResult) = 0;
};

} // namespace kb::forms
