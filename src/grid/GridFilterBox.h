#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace kb::grid {

// The filter box under a table view: the filter in words, a box that
// switches it off and on, and a button that clears it.
class GridFilterBox : public QWidget {
    Q_OBJECT

public:
    explicit GridFilterBox(QWidget* parent = nullptr);

    void setFilter(const QString& description, bool active, const QString& emptyText);
    void setClearText(const QString& text);
    QString text() const;

signals:
    void activeToggled(bool active);
    void clearClicked();

private:
    QCheckBox* active_;
    QLabel* description_;
    QToolButton* clear_;
};

} // namespace kb::grid
