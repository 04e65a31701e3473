// Pictures of the card station for a person to look at: written only when
// the environment variable KB_STATION_SCREENSHOTS names a folder.
#include "StationFixture.h"

#include "cards/LockNumbers.h"
#include "data/TDDSet.h"
#include "db/EngineFactory.h"
#include "demo/DemoDataGenerator.h"
#include "ui/WidgetUserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace kb;
using namespace kb::station;

namespace {

class StationScreenshotTest : public kb::station::test::StationTest {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("KB_STATION_SCREENSHOTS");
        if (folder_.isEmpty())
            GTEST_SKIP() << "KB_STATION_SCREENSHOTS is not set";
        exec(QStringLiteral("DELETE FROM ACENTA"));  // the demo hotel brings its own agencies
        auto engine = db::createEngine(sdm().DB.connectionString(), sdm().DB.environment());
        engine->open();
        demo::DemoOptions options;
        options.rooms = 40;
        options.reservations = 50;
        demo::DemoDataGenerator(*engine).generate(options);
        cards::NumberDemoLocks(); // as kartbas-cli demo-db does
        exec(QStringLiteral("UPDATE REZKISI SET MKARTNO='80012' WHERE KNO IN (SELECT KNO FROM RES WHERE DURUM='I') AND SIRA=1"));
        startEmulator();
        openStation();
        // The in-house guests, some of whom hold a card number.
        station->cbKonaklayan->click();
        station->cbRez->click();
        station->resize(1280, 720);
        QApplication::processEvents();
    }
    void grab(QWidget& widget, const char* name)
    {
        QApplication::processEvents();
        const QString path = QDir(folder_).filePath(QStringLiteral("station-%1.png").arg(QString::fromLatin1(name)));
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    QString folder_;
};

TEST_F(StationScreenshotTest, ListRackManualAndRead)
{
    station->listDataSet().setRecNo(3);
    grab(*station, "list");
    station->cbRack->click();
    grab(*station, "rack");
    station->cbRack->click();
    station->PCKartYaz->setCurrentWidget(station->TSManual);
    grab(*station, "manual");
    station->PCKartYaz->setCurrentWidget(station->TSOto);

    // The read as the operator sees it: the real message box over the station.
    station->btnKartYaz->click();
    grab(*station, "written"); // the guest's "Anahtar Sayısı" now 1
    WidgetUserInterface dialogs;
    ScopedUserInterface shown(dialogs);
    bool grabbed = false;
    QTimer::singleShot(0, qApp, [this, &grabbed] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            grab(*box, "read");
            grabbed = true;
            box->accept();
        }
    });
    station->btnKartOku->click();
    EXPECT_TRUE(grabbed);
}

} // namespace
