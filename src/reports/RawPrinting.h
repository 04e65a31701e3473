#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kb {

// Builds the spool file of a text report (folder "Temp" of the program) and
// sends it to the printer queue. Nothing for an empty report. True when the
// printer took the job.
bool SpoolToPrinter(const QStringList& lines, const QString& heading1, const QString& heading2,
                    const QString& printerName);

// The receipt printer variant for long bills: a shorter first page, the paper
// command after every break and, when "Adisyon"/"Uzun Adisyonlari 2 sayfada
// bas" is on, one job per part with "2. Adisyonu Taktiktan Sonra TAMAM a
// basiniz..." before the next.
bool SpoolLongBill(const QStringList& lines, const QString& heading1, const QString& heading2,
                   const QString& printerName);

// The queue for a wanted printer name: the one of that name, else the last
// whose name contains it; nullopt when none does (the printer dialog decides).
std::optional<QString> MatchRawPrinter(const QStringList& printers, const QString& wanted);

// Output kind 9 of the text reports: the printer is the queue matching
// PrinterName, else the one the user chooses; the page heading lines of the
// report repeat on every page.
bool PrintRawReport(const QStringList& lines, const QString& fileName, const QString& printerName);

} // namespace kb
