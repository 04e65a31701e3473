#pragma once

#include <QString>

class QWidget;

namespace kb::users {

// What the rights routines need to know about a form. The kind decides which
// checks apply when it is opened.
enum class FormKind { StandardData, ClassicGrid, SimpleDialog, Other };

// The eight actions of a data form that rights switch on and off.
struct ActionRights {
    bool add = true;        // "&Ekle "
    bool change = true;     // "&Yenile"
    bool remove = true;     // "&Sil"
    bool pick = true;       // "Se&ç"
    bool duplicate = true;  // "Ç&oğalt"
    bool print = true;      // "Ya&zdır"
    bool list = true;       // "&Listele"
    bool detail = true;     // "&Detay"
    bool operator==(const ActionRights&) const = default;
};

// A form as the rights routines see it. Data forms implement all of it;
// other forms keep the defaults of the optional parts.
class RightsForm {
public:
    virtual ~RightsForm() = default;

    // The window itself: its objectName is the form's name (class name
    // without the leading "T"), its windowTitle the caption rights go by.
    virtual QWidget* window() = 0;
    virtual FormKind formKind() const = 0;

    // The rights of the actions; an action's update handler enables it only
    // while its right is granted.
    virtual void setActionRights(const ActionRights& rights) {}
    // The top-level items of the form's own menu.
    virtual int menuItemCount() const { return 0; }
    virtual void setMenuItemEnabled(int index, bool enabled) {}
    // In-place editing and inserting in the grid, and automatic editing of
    // the data source.
    virtual void setGridEditing(bool edit, bool insert, bool autoEdit) {}

    // Opening: the page of the page control "PC" (when it has one).
    virtual void setPageIndex(int index) {}

    // Shows the form modally and returns its modal result.
    virtual int showModal() = 0;
};

// Standard and classic data forms.
inline bool isDataForm(const RightsForm& form)
{
    return form.formKind() == FormKind::StandardData || form.formKind() == FormKind::ClassicGrid;
}

} // namespace kb::users
