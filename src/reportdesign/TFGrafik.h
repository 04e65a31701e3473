#pragma once

#include "reports/TFSimple.h"

#include <memory>

class QChartView;
class QComboBox;
class QPrinter;
class QPushButton;
class QTabBar;

namespace kb::data {
class DataSet;
class TDDSet;
}

namespace kb::reports {

// The chart of a query report ("Grafik"): a field for X and a numeric one for
// Y; over dates a bar series, over anything else a pie; the summary tab
// charts the sums of Y grouped by X.
class TFGrafik : public TFSimple {
    Q_OBJECT
public:
    explicit TFGrafik(data::DataSet& reportQuery, QWidget* parent = nullptr);
    ~TFGrafik() override;

    enum class SeriesKind { None, Bar, Pie };
    SeriesKind seriesKind() const { return kind_; }

    // Draws the chart of the chosen fields and tab.
    void draw();
    // Prints the chart on the printer with 5 mm margins; false when it cannot start.
    bool print(QPrinter& printer);

    QComboBox* cbXFields;
    QComboBox* cbYFields;
    QTabBar* tcDetayOzet;
    QChartView* DBChart1;
    QPushButton* btnHazirla;
    QPushButton* btnKapat;
    QPushButton* btnYazdir;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listFields();
    data::DataSet& chartData();
    void drawBars(data::DataSet& rows, const QString& x, const QString& y);
    void drawPie(data::DataSet& rows, const QString& x, const QString& y);
    void askAndPrint();

    data::DataSet& query_;
    std::unique_ptr<data::TDDSet> qOzet_;
    SeriesKind kind_ = SeriesKind::None;
    bool prepared_ = false;
};

} // namespace kb::reports
