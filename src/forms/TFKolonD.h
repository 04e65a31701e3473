#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace kb::forms {

// "Kolon Dizayn": the fields a classic list may show on the left, the ones
// it shows on the right, in their order. The buttons, Enter on the left and
// Delete on the right move the selected ones across; Ctrl with the arrows moves
// a chosen one up or down.
class TFKolonD : public QDialog {
    Q_OBJECT
public:
    TFKolonD(const QStringList& available, const QStringList& chosen, QWidget* parent = nullptr);

    QStringList chosen() const;

    QListWidget* LBKaynak = nullptr;
    QListWidget* LBHedef = nullptr;
    QPushButton* BEkle = nullptr;
    QPushButton* BTumEkle = nullptr;
    QPushButton* BCikar = nullptr;
    QPushButton* BTumCikar = nullptr;
    QPushButton* BYukari = nullptr;
    QPushButton* BAsagi = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void moveSelected(QListWidget& from, QListWidget& to);
    static void moveAll(QListWidget& from, QListWidget& to);
    void moveChosen(int step);
};

} // namespace kb::forms
