#pragma once

#include <QDialog>
#include <optional>

class QListWidget;

namespace kb::designer {

// "Tab Order": the controls of one parent in their tab order, moved up and down.
class TabOrderDialog : public QDialog {
    Q_OBJECT

public:
    TabOrderDialog(const QList<QWidget*>& order, QWidget* parent);
    QList<QWidget*> order() const;
    void moveCurrent(int step);

    // The new order; nullopt when cancelled.
    static std::optional<QList<QWidget*>> edit(const QList<QWidget*>& order, QWidget* parent);

    QListWidget* List = nullptr;

private:
    QList<QWidget*> controls_;
};

} // namespace kb::designer
