#pragma once

#include "i18n/TFormML.h"

#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace kb::data {
class DataSet;
}
namespace kb::grid {
class GridTableView;
}

namespace kb {

// The report picker of the data forms ("Rapor Seç"): the banded designs of the
// form's report folder, shown or printed once per selected row of the list,
// and, from rights level 5, copied, renamed, deleted, designed, made anew and
// exchanged with the update server.
class TFRaporSec : public TFormML {
    Q_OBJECT
public:
    struct Sources {
        QString folder;                         // the designs; ends with a separator
        data::DataSet* main = nullptr;          // slot "frDB"
        data::DataSet* detail = nullptr;        // slot "frDB2"
        data::DataSet* third = nullptr;         // slot "frDB3"
        data::DataSet* balance = nullptr;       // slot "frDB4" (a form's "QBAKIYE")
        grid::GridTableView* list = nullptr;    // its selected rows are reported one by one
    };
    explicit TFRaporSec(const Sources& sources, QWidget* parent = nullptr);

    // The designs listed, by file name.
    QStringList designs() const;
    void selectDesign(const QString& fileName);

    QListWidget* FileList;
    QComboBox* PrinterBox;
    QPushButton* btnEkran;
    QPushButton* btnYazici;
    QPushButton* btnSabitle;
    QWidget* DesignPanel;
    QPushButton* btnUpload;
    QPushButton* btnGuncelle;
    QPushButton* btnAdDegistir;
    QPushButton* btnSil;
    QPushButton* btnKopyala;
    QPushButton* btnTasarla;
    QPushButton* btnYeni;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString selectedPath() const;
    void refresh();
    void runForRows(bool print);
    void keepPrinter();
    void copyDesign();
    void deleteDesign();
    void renameDesign();
    void designSelected();
    void newDesign();
    void update();
    void upload();
    QString relativeFolder() const;

    Sources sources_;
};

} // namespace kb
