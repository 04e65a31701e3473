#include "reports/TTranPrn.h"

#include "core/UserInterface.h"
#include "reports/PrintQueues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cups/cups.h>

namespace kb {

bool TTranPrn::fail(const Event& event, const char* text)
{
    if (event)
        event(*this);
    else if (DefaultMessage)
        ui().showMessage(QString::fromLatin1(text));
    return false;
}

bool TTranPrn::Print()
{
    if (OnBeforePrint)
        OnBeforePrint(*this);
    const QByteArray queue = PrinterName.toUtf8();
    cups_dest_t* destination = queue.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!destination)
        return fail(OnOpenPrinterError, "Error:OpenPrinter!");
    cupsFreeDests(1, destination);

    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(OnOpenFileError, "Error:OpenFile!");

    const QByteArray title = (DocumentName.isEmpty() ? FileName : DocumentName).toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), 0, nullptr);
    if (job == 0
        || cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, QFileInfo(FileName).fileName().toUtf8().constData(),
                             CUPS_FORMAT_RAW, 1)
               != HTTP_STATUS_CONTINUE) {
        if (job != 0)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return fail(OnStartDocPrinterError, "Error:StartDocPrinter!");
    }

    char buffer[4096];
    for (;;) {
        // The window stays responsive while the queue takes the data.
        QCoreApplication::processEvents();
        const qint64 count = file.read(buffer, sizeof buffer);
        if (count <= 0)
            break;
        if (OnAfterReadByte) {
            for (qint64 at = 0; at < count; ++at)
                OnAfterReadByte(*this);
        }
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, size_t(count)) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
            return fail(OnWritePrinterError, "Error:WritePrinter!");
        }
    }
    file.close();
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK)
        return fail(OnWritePrinterError, "Error:EndDocPrinter!");
    if (OnAfterPrint)
        OnAfterPrint(*this);
    return true;
}

QStringList TTranPrn::PrinterNames() { return reports::SystemPrintQueues().names; }

TTranPrn& TranPrn1()
{
    static TTranPrn printer;
    return printer;
}

} // namespace kb
