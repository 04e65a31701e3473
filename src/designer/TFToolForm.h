#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QButtonGroup;
class QTabWidget;

namespace kb::designer {

class DesignSession;

// The tool window "Vosku Form Designer": the palette pages of the classes a
// layout can hold (each page starts with the selection button; a class button
// puts the surface into insert mode for that class) and the commands over the
// selected controls. Closing it ends design mode, after the question when
// something changed.
class TFToolForm : public QWidget {
    Q_OBJECT

public:
    TFToolForm(DesignSession& session, QWidget* parent);

    // The palette: page captions and their classes, in order.
    static QList<QPair<QString, QStringList>> palettePages();

    QTabWidget* Palette = nullptr;
    QAction* ALock = nullptr;
    QAction* AAlignToGrid = nullptr;
    QAction* AAlign = nullptr;
    QAction* ASize = nullptr;
    QAction* ATabOrder = nullptr;
    QAction* ADelete = nullptr;
    QAction* ACopy = nullptr;
    QAction* ACut = nullptr;
    QAction* APaste = nullptr;
    QAction* ALoad = nullptr;
    QAction* ASave = nullptr;
    QAction* AFieldList = nullptr;
    QAction* AInspector = nullptr;

    // Puts the surface into insert mode for the class, as its button does.
    void chooseClass(const QString& className);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildPalette();
    void updateActions();
    void editTabOrder();
    void selectButtons();

    DesignSession& session_;
    QList<QButtonGroup*> groups_;
};

} // namespace kb::designer
