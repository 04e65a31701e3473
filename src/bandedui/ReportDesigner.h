#pragma once

#include "banded/DesignModel.h"

#include <QDialog>

class QScrollArea;
class QTabBar;
class QToolBar;

namespace kb::banded {

class DataTree;
class DesignCanvas;
class DesignEditor;
class PropertyPanel;
class TFFastReport3;
class VariablesPanel;

// The designer ("frxDesigner1") of the host's design: the page canvas, the
// properties of the selection, the data tree, the variables; undo (Ctrl+Z),
// save (Ctrl+S) to the host's file, load (Ctrl+O) and the preview (F5).
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(TFFastReport3& host, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // False when the design could not be written (the reason was shown).
    bool save();
    void load();
    void showPreview();
    void addMemo();
    void addLine();

    DesignEditor& editor() { return *editor_; }
    QToolBar* toolBar;
    QTabBar* PageTabs;
    QScrollArea* canvasArea;
    DesignCanvas* canvas;
    PropertyPanel* properties;
    DataTree* dataTree;
    VariablesPanel* variables;

    // Asks to save changes first; Cancel keeps the designer open.
    void reject() override;

private:
    void addObject(ObjectKind kind);
    void refreshPages();
    void showTitle();

    TFFastReport3& host_;
    DesignEditor* editor_;
};

} // namespace kb::banded
