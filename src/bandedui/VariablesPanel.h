#pragma once

#include <QWidget>

class QTableWidget;

namespace kb::banded {

class DesignEditor;

// The report variables: name and value (an expression; a text in quotes,
// as "SQLD" holds its SQL). Each edited cell is one step to undo.
class VariablesPanel : public QWidget {
    Q_OBJECT
public:
    explicit VariablesPanel(DesignEditor& editor, QWidget* parent = nullptr);
    void refresh();
    void addVariable();
    void removeVariable();

    QTableWidget* Table;

private:
    void applyCell(int row, int column);

    DesignEditor& editor_;
    bool refreshing_ = false;
};

} // namespace kb::banded
