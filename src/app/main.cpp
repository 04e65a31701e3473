#include "app/DatabaseBrowser.h"
#include "app/Initialisation.h"
#include "app/ProgramIdentity.h"
#include "app/TFDM.h"
#include "app/TFDYSec.h"
#include "app/TFLCSecim.h"
#include "app/TFSDM.h"
#include "core/ProgramFolder.h"
#include "ui/WidgetUserInterface.h"

#include <QApplication>

using namespace kb;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    WidgetUserInterface dialogs;
    setUserInterface(&dialogs);

    QStringList args = QApplication::arguments().mid(1);
    initProgramFolder(args);

    TFSDM sdm(args);
    sdm.showDatabaseOperations = [] {
        TFDYSec dialog;
        return dialog.exec() == QDialog::Accepted;
    };
    sdm.showCheckList = TFLCSecim::choose;
    try {
        DataModuleCreate(sdm);
        sdm.DB.open();
    } catch (const HaltRequested&) {
        return 1;
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
        return 1;
    }

    TFDM dataModule;
    DatabaseBrowser window;
    window.show();
    return app.exec();
}
