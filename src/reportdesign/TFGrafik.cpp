/*
 * Charts the rows of a report query: numeric, non-boolean fields go to the Y box and all other
 * fields to the X box. draw() picks the rows (the query itself, or a summary query on the "Özet"
 * tab), then draws a bar series when X is a date-time field and a pie otherwise. The chart is
 * first built on the first show. After that, any change of X, Y or tab redraws it. Printing
 * renders the chart view onto the default printer after a confirmation.
 */
#include "reportdesign/TFGrafik.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "reportdesign/DesignerRules.h"
#include "session/Messages.h"

#include <QBarCategoryAxis>
#include <algorithm>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QValueAxis>
#include <QVBoxLayout>

namespace kb::reports {
namespace {

// Y takes the numbers; X everything else.
bool isMeasure(db::FieldType type) { return db::isNumeric(type) && type != db::FieldType::Boolean; }

} // namespace

// Save and cancel from the base form are hidden: the window only shows a chart, with prepare,
// print and close buttons.
TFGrafik::TFGrafik(data::DataSet& reportQuery, QWidget* parent) : TFSimple(parent), query_(reportQuery)
{
    setObjectName(QStringLiteral("FGrafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    pnlTitle->setText(QStringLiteral("Grafik"));
    btnKaydet->hide();
    btnVazgec->hide();
    resize(900, 640);
    auto* layout = new QVBoxLayout(content);
    auto* boxes = new QHBoxLayout;
    cbXFields = new QComboBox(content);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    cbYFields = new QComboBox(content);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    boxes->addWidget(new QLabel(QStringLiteral("X :"), content));
    boxes->addWidget(cbXFields, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Y :"), content));
    boxes->addWidget(cbYFields, 1);
    layout->addLayout(boxes);
    tcDetayOzet = new QTabBar(content);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->addTab(QStringLiteral("Detay"));
    tcDetayOzet->addTab(QStringLiteral("Özet"));
    layout->addWidget(tcDetayOzet);
    DBChart1 = new QChartView(content);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setMinimumSize(480, 320);
    layout->addWidget(DBChart1, 1);
    auto* buttons = new QHBoxLayout;
    btnHazirla = new QPushButton(QStringLiteral("&Grafiği Hazırla"), content);
    btnHazirla->setObjectName(QStringLiteral("btnHazirla"));
    btnYazdir = new QPushButton(QStringLiteral("&Yazdır"), content);
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), content);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    buttons->addStretch();
    buttons->addWidget(btnHazirla);
    buttons->addWidget(btnYazdir);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);

    // Box and tab changes redraw only once prepared_ is set. This keeps the index changes made
    // while listFields fills the boxes from drawing before the first show finishes.
    const auto redraw = [this] {
        if (prepared_)
            draw();
    };
    connect(cbXFields, &QComboBox::currentIndexChanged, this, redraw);
    connect(cbYFields, &QComboBox::currentIndexChanged, this, redraw);
    connect(tcDetayOzet, &QTabBar::currentChanged, this, redraw);
    // The prepare button draws whether or not prepared_ is set.
    connect(btnHazirla, &QPushButton::clicked, this, [this] { draw(); });
    connect(btnYazdir, &QPushButton::clicked, this, &TFGrafik::askAndPrint);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFGrafik::~TFGrafik() = default;

void TFGrafik::showEvent(QShowEvent* event)
{
    TFSimple::showEvent(event);
    // Only the first show lists fields and draws. Later shows keep the boxes and chart as they
    // are.
    if (prepared_)
        return;
    listFields();
    setWindowState(windowState() | Qt::WindowMaximized);
    // prepared_ is set after listFields, so the boxes' index signals during filling are ignored,
    // and it is set before draw, so later changes redraw.
    prepared_ = true;
    draw();
}

void TFGrafik::listFields()
{
    // Every field lands in exactly one box, in the query's field order. A Boolean field goes to X
    // even when it is numeric.
    for (int i = 0; i < query_.fieldCount(); ++i) {
        const data::Field& field = query_.field(i);
        (isMeasure(field.dataType()) ? cbYFields : cbXFields)->addItem(field.fieldName());
    }
    // The first entry of each box is chosen, or none when the box stayed empty. draw then finds an
    // empty name and draws nothing.
    cbXFields->setCurrentIndex(cbXFields->count() > 0 ? 0 : -1);
    cbYFields->setCurrentIndex(cbYFields->count() > 0 ? 0 : -1);
}

data::DataSet& TFGrafik::chartData()
{
    // Tab 0 ("Detay") charts the report's own rows. Only tab 1 runs a separate query.
    if (tcDetayOzet->currentIndex() != 1)
        return query_;
    // A new summary data set is made on every call and replaces the previous one. It uses the
    // report query's connection and SQL built from its command text and the chosen X and Y names.
    qOzet_ = std::make_unique<data::TDDSet>();
    qOzet_->setObjectName(QStringLiteral("qOzet"));
    qOzet_->setConnection(query_.connection());
    qOzet_->setCommandText(ChartSummarySql(query_.commandText(), cbXFields->currentText(), cbYFields->currentText()));
    qOzet_->open();
    return *qOzet_;
}

void TFGrafik::draw()
{
    // A blank chart is installed first, so an empty choice or a failure leaves an empty chart and
    // seriesKind() None.
    auto* chart = new QChart;
    DBChart1->setChart(chart);
    kind_ = SeriesKind::None;
    const QString x = cbXFields->currentText();
    const QString y = cbYFields->currentText();
    if (x.isEmpty() || y.isEmpty())
        return;
    try {
        data::DataSet& rows = chartData();
        // X is looked up in the rows actually charted, which may be the summary set. If the field
        // is missing there, a pie is drawn.
        const data::Field* xField = rows.findField(x);
        if (xField && xField->dataType() == db::FieldType::DateTime)
            drawBars(rows, x, y);
        else
            drawPie(rows, x, y);
    } catch (const std::exception& error) {
        // Open, lookup and drawing errors are shown as messages; the chart stays as far as it got.
        ShowError(data::errorText(error));
    }
}

void TFGrafik::drawBars(data::DataSet& rows, const QString& x, const QString& y)
{
    auto* set = new QBarSet(y);
    set->setColor(QColor(0, 128, 255));
    // The values stand above the bars, on the chart's white.
    set->setLabelColor(Qt::black);
    QStringList labels;
    for (rows.first(); !rows.eof(); rows.next()) {
        // A category axis shows equal labels once: a second row of the same day gets its own label.
        const QString day = QLocale().toString(rows.fieldByName(x).asDateTime(), QStringLiteral("dd MMM"));
        const qsizetype seen = labels.count(day) + std::count_if(labels.begin(), labels.end(), [&day](const QString& label) {
                                   return label.startsWith(day + QStringLiteral(" ("));
                               });
        labels << (seen == 0 ? day : QStringLiteral("%1 (%2)").arg(day).arg(seen + 1));
        *set << rows.fieldByName(y).asFloat();
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    QChart* chart = DBChart1->chart();
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // Room above the highest bar for its value.
    axisY->setMax(axisY->max() * 1.1);
    chart->legend()->hide();
    kind_ = SeriesKind::Bar;
}

void TFGrafik::drawPie(data::DataSet& rows, const QString& x, const QString& y)
{
    auto* series = new QPieSeries;
    QStringList names;
    for (rows.first(); !rows.eof(); rows.next()) {
        // Names are kept apart from the slices because each slice label is rewritten below with
        // its percentage.
        names << rows.fieldByName(x).displayText();
        series->append(names.last(), rows.fieldByName(y).asFloat());
    }
    QChart* chart = DBChart1->chart();
    chart->addSeries(series);
    const QList<QPieSlice*> slices = series->slices();
    for (int i = 0; i < slices.size(); ++i)
        slices.at(i)->setLabel(QStringLiteral("%1 %2%").arg(names.at(i)).arg(slices.at(i)->percentage() * 100, 0, 'f', 1));
    series->setLabelsVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->show();
    // The legend names each slice with its value.
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    // Markers and slices are paired by position, up to the shorter list.
    for (int i = 0; i < markers.size() && i < slices.size(); ++i)
        markers.at(i)->setLabel(names.at(i) + QStringLiteral("  ") + QString::number(slices.at(i)->value(), 'f', 2));
    kind_ = SeriesKind::Pie;
}

bool TFGrafik::print(QPrinter& printer)
{
    // The margins are set before painting begins, so the paint rectangle read below already
    // excludes them.
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top-left of the paintable area, so the page rectangle is shifted
    // to start at zero before the view renders into it.
    DBChart1->render(&painter, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                                   -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
    // The result is that of finishing the page, not only of starting it.
    return painter.end();
}

void TFGrafik::askAndPrint()
{
    if (!Confirm(QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")))
        return;
    // No print dialog is shown. A high-resolution printer object with its default settings is
    // used, named after the window title.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!print(printer))
        ShowError(QStringLiteral("The printer could not be started: ") + printer.printerName());
}

} // namespace kb::reports
