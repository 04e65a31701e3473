#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kb::banded {

class DesignEditor;

// The properties of the selected object (text, place, size, font,
// alignment, frame, display format) or band (dataset, group condition).
// A change applies when the control is left, as one step to undo.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(DesignEditor& editor, QWidget* parent = nullptr);
    void refresh();
    // Applies what is typed but not applied yet (the text being edited).
    void applyPending();

    QLabel* NameLabel;
    QPlainTextEdit* TextEdit;
    QDoubleSpinBox *LeftBox, *TopBox, *WidthBox, *HeightBox;
    QLineEdit* FontName;
    QDoubleSpinBox* FontSize;
    QCheckBox *FontBold, *FontItalic, *FontUnderline, *WordWrap;
    QComboBox *HAlign, *VAlign;
    QCheckBox *FrameLeft, *FrameRight, *FrameTop, *FrameBottom;
    QComboBox* FormatKind;
    QLineEdit* FormatText;
    QComboBox* BandDataSet;
    QLineEdit* BandCondition;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyObject();
    void applyBand();

    DesignEditor& editor_;
    QGroupBox* objectBox_;
    QGroupBox* bandBox_;
    bool refreshing_ = false;
};

} // namespace kb::banded
