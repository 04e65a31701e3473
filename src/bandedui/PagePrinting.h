#pragma once

#include "banded/PageModel.h"

#include <functional>

class QPrinter;
class QWidget;

namespace kb::banded {

// The printer dialog before a print (false: cancelled); the desktop's dialog
// unless replaced.
extern std::function<bool(QPrinter& printer, QWidget* parent)> printerDialog;

// Draws the pages (the printer's page range when it has one) on the printer,
// each on paper of its own size and orientation. False when the printer
// could not be started.
bool PrintPages(QPrinter& printer, const QList<Page>& pages);

// Prints the pages on the queue PrinterName (empty: the default one), after
// the printer dialog when WithDialog; an error is shown. False when nothing
// was printed.
bool PrintReportPages(const QList<Page>& pages, const QString& documentName, const QString& printerName, bool withDialog,
                      QWidget* parent);

} // namespace kb::banded
