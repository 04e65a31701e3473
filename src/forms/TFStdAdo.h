#pragma once

#include "forms/ClassicLayout.h"
#include "forms/ClassicListQuery.h"
#include "forms/TFStdDev.h"

#include <QMap>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::forms {

// The classic grid form: the standard form with the older list filtering of
// its sites' forms — a filter box above every list column, a search box, an
// extra condition behind its password, the row counter — turning them into
// the list's SELECT itself (ClassicListQuery). Its rights entry opens the
// classic rights editor TFYetkiT.
class TFStdAdo : public TFStdDev {
    Q_OBJECT
public:
    explicit TFStdAdo(QWidget* parent = nullptr);

    void RefreshList() override;

    // The filter box of a list column (named after its field); null before
    // the list was first read.
    QLineEdit* filterBox(const QString& fieldName) const { return boxes_.value(fieldName); }
    // Empties every filter box and reads the list anew.
    void clearFilterBoxes();
    // The search of EAra on the field named by LBul; Always: even over the
    // automatic search's row limit (Enter, BBul).
    void search(bool always);
    // The extra condition, after "Ek Filitre Şifresi".
    void editExtraCondition();
    const QString& extraCondition() const { return extraCondition_; }

    // The layout file "Tnm/<name>.tnm": read at show and after a save; saved
    // from the page shown ("Alanlar", "Detay Alanlar", "Record Form Detay Alanlar").
    void readColumnLayouts() override;
    void saveColumnLayouts() override;
    QString classicLayoutFile() const;
    const ClassicLayout& classicLayout() const { return layout_; }
    // "Formda Gözükecek Alanları Seç": after the system password, TFKolonD over "Alanlar".
    void chooseVisibleFields();
    // "Form Tasarım Dosyasını Aç": the layout file in the desktop's text editor.
    void openLayoutFile();
    // The date filter box: ticking shows the picker and filters on today when
    // the box holds no date; clearing hides it and drops the condition.
    void setDateFilter(bool on);
    QDateEdit* datePicker() const { return datePicker_; }

    QWidget* PFilter = nullptr;
    QLineEdit* EAra = nullptr;
    QLabel* LBul = nullptr;
    QPushButton* BBul = nullptr;
    QPushButton* SBEkFilitre = nullptr;
    QPushButton* SBSil = nullptr;
    QLabel* EkFilitre = nullptr;
    QCheckBox* cbTarihFiltreVar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void applyStartSettings() override;

private:
    void applyLayout();
    void applyColumnLooks();
    void buildButtonRows();
    enum class DetailChange { Insert, Edit, Delete, Clone };
    void changeDetail(DetailChange change);
    void deleteRecordGridRow();
    void buildLayoutActions();
    void buildDatePicker();
    void dropFilterBoxes();
    void buildFilterBoxes();
    void placeFilterBoxes();
    std::vector<FilterBox> filterBoxes() const;
    QString rowLimit();

    QMap<QString, QLineEdit*> boxes_;
    QString extraCondition_;
    ClassicLayout layout_;
    QDateEdit* datePicker_ = nullptr;
};

} // namespace kb::forms
