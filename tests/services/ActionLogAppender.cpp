// A second program writing the same action log: appends COUNT lines "TAG n"
// to FILE in the "Actions" folder of FOLDER, as fast as it can.
#include "core/ProgramFolder.h"
#include "data/ActionLog.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    kb::setProgramFolder(args.at(1));
    const int count = args.at(4).toInt();
    for (int line = 0; line < count; ++line)
        if (!kb::AppendActionLog(args.at(2), args.at(3) + QLatin1Char(' ') + QString::number(line)))
            return 1;
    return 0;
}
