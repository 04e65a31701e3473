/*
 * Sends a file to a CUPS queue byte for byte as a raw job. Print checks that the queue exists,
 * reads the whole file, creates and starts the job, writes the data in chunks and finishes the
 * document. Each step that fails goes through fail, which calls that step's event or shows the
 * text, and ends Print with false.
 */
#include "reports/TTranPrn.h"

#include "core/UserInterface.h"
#include "reports/PrintQueues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cups/cups.h>

namespace kb {

// The event takes precedence over the message: with the event set, no message is shown even when
// DefaultMessage is on. It always returns false, so callers can return its result directly.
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
    // An empty printer name skips the lookup and is reported as an open-printer error.
    cups_dest_t* destination = queue.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!destination)
        return fail(OnOpenPrinterError, "Error:OpenPrinter!");
    // The destination is only checked for existence and freed at once; the job is addressed by the
    // queue name.
    cupsFreeDests(1, destination);

    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(OnOpenFileError, "Error:OpenFile!");
    // Read whole before the job starts: a file that cannot be read prints nothing, not a part.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(OnOpenFileError, "Error:ReadFile!");
    file.close();

    const QByteArray title = (DocumentName.isEmpty() ? FileName : DocumentName).toUtf8();
    // A job number of 0 means that the job could not be created.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), 0, nullptr);
    if (job == 0
        || cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, QFileInfo(FileName).fileName().toUtf8().constData(),
                             CUPS_FORMAT_RAW, 1)
               != HTTP_STATUS_CONTINUE) {
        // A job that was created but could not start is cancelled, so no empty job stays in the
        // queue.
        if (job != 0)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return fail(OnStartDocPrinterError, "Error:StartDocPrinter!");
    }

    constexpr qsizetype kChunk = 4096;
    // For example, 10000 bytes go out as 4096, 4096 and 1808 bytes; events are processed before
    // each chunk.
    for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
        // The window stays responsive while the queue takes the data.
        QCoreApplication::processEvents();
        const qsizetype count = qMin(kChunk, bytes.size() - at);
        // OnAfterReadByte is called once for each byte of the chunk, before the chunk is written.
        if (OnAfterReadByte) {
            for (qsizetype byte = 0; byte < count; ++byte)
                OnAfterReadByte(*this);
        }
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData() + at, size_t(count)) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
            return fail(OnWritePrinterError, "Error:WritePrinter!");
        }
    }
    // Only IPP_STATUS_OK counts as success; after any other status OnAfterPrint is not called.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK)
        return fail(OnWritePrinterError, "Error:EndDocPrinter!");
    if (OnAfterPrint)
        OnAfterPrint(*this);
    return true;
}

QStringList TTranPrn::PrinterNames() { return reports::SystemPrintQueues().names; }

TTranPrn& TranPrn1()
{
    // A single instance is created at the first call, and all callers share its settings and
    // events.
    static TTranPrn printer;
    return printer;
}

} // namespace kb
