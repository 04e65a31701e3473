#pragma once

#include <QWidget>

class QStackedLayout;

namespace kb::grid {

// The grid control: levels, each holding one view (a table view, a card
// view), of which the first visible level is shown. A level is a widget named
// after the level (L1, L2) with its view inside.
class GridControl : public QWidget {
    Q_OBJECT

public:
    explicit GridControl(QWidget* parent = nullptr);

    // Adds a level showing View (which the level takes over); returns the level.
    QWidget* addLevel(const QString& name, QWidget* view);
    QWidget* level(const QString& name) const;
    void setLevelVisible(const QString& name, bool visible);
    bool isLevelVisible(const QString& name) const;
    // The view of the level shown; null when no level is visible.
    QWidget* activeView() const;

private:
    void showFirstVisibleLevel();

    QStackedLayout* stack_;
};

} // namespace kb::grid
