#pragma once

#include "banded/Exports.h"
#include "banded/PageModel.h"
#include "bandedui/PageSearch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace kb::banded {

class PageView;
class TFFastReport3;

// The preview of a banded report: its pages at a zoom, page by page, with
// find, print and the exports; a long report shows its progress while it is
// prepared and can be stopped. Keys: PgUp/PgDn, Home/End, + and -, Ctrl+wheel,
// Ctrl+F and F3, Ctrl+P; Esc closes.
// ReportPreview.cpp: the window, pages and zoom; ReportPreviewActions.cpp:
// preparing, find, print and export.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, WholePage, Fixed };

    explicit ReportPreview(TFFastReport3& host, QWidget* parent = nullptr);

    // Prepares the report with the progress showing; false when stopped.
    bool prepare();
    void cancelPreparation() { cancelRequested_ = true; }
    bool preparing() const { return preparing_; }

    const QList<Page>& pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    int currentPage() const { return current_; }  // from 0
    void setCurrentPage(int index);

    double zoom() const;
    ZoomMode zoomMode() const { return zoomMode_; }
    void setZoom(double factor);  // the nearest step of 50 to 400 %
    void setZoomMode(ZoomMode mode);
    void zoomIn();
    void zoomOut();

    // Finds the text of the find box after the last hit; false when nowhere.
    bool findNext();
    const PageHit& lastHit() const { return hit_; }

    void print();
    // Asks for the file and writes the prepared pages in Format.
    void exportAs(ExportFormat format);

    QToolBar* toolBar;
    QSpinBox* PageBox;
    QComboBox* ZoomBox;
    QLineEdit* FindText;
    QScrollArea* scrollArea;
    PageView* pageView;
    QLabel* StatusText;
    QProgressBar* Progress;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void buildToolBar();
    void buildStatus();
    bool navigationKey(int key, Qt::KeyboardModifiers modifiers);
    void applyZoom();
    void showStatus();
    void zoomChosen(int index);

    TFFastReport3& host_;
    QList<Page> pages_;
    int current_ = 0;
    ZoomMode zoomMode_ = ZoomMode::FitWidth;
    double fixedZoom_ = 1;
    PageHit hit_;
    bool preparing_ = false;
    bool cancelRequested_ = false;
    bool cancelled_ = false;
    bool closeRequested_ = false;
};

} // namespace kb::banded
