#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kb::reports {

// How the station's text printer is driven (station parameters of "Printer").
struct RawPrintSettings {
    bool condensed = true;      // SI after the first line
    int pageLength = 55;        // lines per page; 0: no paging
    bool finalFormFeed = true;  // a last line holding only FF

    static RawPrintSettings read();
};

// The report laid out for a text printer, still as text: SI on the first line
// when condensed, FF at the end of every page with the column heading (given,
// or the lines around the first "-- --" line) repeated at the top of the
// next, and the final FF line. Pages are counted modulo the page length less
// one, heading lines included; a page length below 2 means no paging.
QStringList PaginateReport(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings);

// The receipt printer variant: the first break after FirstPageItems lines,
// then every FirstPageItems - 15, each break followed by the paper command
// "<027099048004>".
QStringList PaginateLongBill(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings,
                             int firstPageItems);

// The lines in the OEM code page 857, each ended by CR LF.
QByteArray SpoolBytes(const QStringList& lines);
QByteArray SpoolBytes(const QString& text);

// Writes the bytes to "Dokum<N>.Txt" in Folder with the smallest N whose file
// can be written afresh (one still held by an earlier job is skipped); the
// path, or empty when none could be written.
QString WriteSpoolFile(const QString& folder, const QByteArray& bytes);

} // namespace kb::reports
