#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QListWidget;
class QPushButton;

namespace kb {

// "Liste": a list of check boxes to choose several rows from (the branch
// chooser). The rows' checks at OK; nothing when cancelled.
class TFLCSecim : public QDialog {
    Q_OBJECT
public:
    TFLCSecim(const QStringList& rows, const QList<bool>& checked, QWidget* parent = nullptr);

    QList<bool> checkedRows() const;

    // Shows the dialog modally: the system data module's check-list hook.
    static std::optional<QList<bool>> choose(const QStringList& rows, const QList<bool>& checked);

private:
    QListWidget* lstSecim = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kb
