#pragma once

#include "forms/ClassicListQuery.h"
#include "forms/TFStdDev.h"

#include <QMap>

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

    QWidget* PFilter = nullptr;
    QLineEdit* EAra = nullptr;
    QLabel* LBul = nullptr;
    QPushButton* BBul = nullptr;
    QPushButton* SBEkFilitre = nullptr;
    QPushButton* SBSil = nullptr;
    QLabel* EkFilitre = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFilterBoxes();
    void placeFilterBoxes();
    std::vector<FilterBox> filterBoxes() const;
    QString rowLimit();

    QMap<QString, QLineEdit*> boxes_;
    QString extraCondition_;
};

} // namespace kb::forms
