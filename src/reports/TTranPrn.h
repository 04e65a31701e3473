#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kb {

// The raw printer: sends the bytes of a file unchanged to a print queue (a
// CUPS queue here), so that the printer receives the control codes of the
// text as they are. Errors go to the matching event when one is set, else to
// a message with the error text when DefaultMessage is on. A file that cannot
// be read whole is an OnOpenFileError ("Error:ReadFile!") and prints nothing.
class TTranPrn {
public:
    using Event = std::function<void(TTranPrn&)>;

    QString FileName;
    QString DocumentName;  // the job's name; the file name when empty
    QString PrinterName;   // the queue
    bool DefaultMessage = true;

    Event OnBeforePrint;
    Event OnAfterPrint;
    Event OnAfterReadByte;
    Event OnOpenPrinterError;
    Event OnOpenFileError;
    Event OnStartDocPrinterError;
    Event OnWritePrinterError;

    // True when every byte reached the queue and the job was accepted.
    bool Print();

    // The queues of this computer.
    static QStringList PrinterNames();

private:
    bool fail(const Event& event, const char* text);
};

// The raw printer of the system data module.
TTranPrn& TranPrn1();

} // namespace kb
