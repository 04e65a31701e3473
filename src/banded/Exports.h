#pragma once

#include "banded/PageModel.h"
#include "reports/XlsxWorkbook.h"

#include <QFile>
#include <QPainter>
#include <QString>
#include <QTextStream>
#include <memory>

namespace kb::banded {

// Each export writes pages as the report hands them over, so that a long
// report does not wait in memory. finish() completes the file and tells
// whether everything was written; error() then says why not.
class PageExport : public PageSink {
public:
    virtual bool finish() = 0;
    const QString& error() const { return error_; }

protected:
    QString error_;
};

class PdfDocument;
class PdfPageWriter;

// Pages written into the PDF as they come, so memory stays flat however long the report.
class PdfExport : public PageExport {
public:
    explicit PdfExport(const QString& path);
    ~PdfExport() override;
    void addPage(const Page& page) override;
    bool finish() override;

private:
    QString path_;
    std::unique_ptr<PdfDocument> pdf_;
    std::unique_ptr<PdfPageWriter> pages_;
};

// One PNG per page: Prefix + "-1.png", "-2.png" ...
class PngExport : public PageExport {
public:
    explicit PngExport(const QString& prefix, int dotsPerInch = 96);
    void addPage(const Page& page) override;
    bool finish() override { return error_.isEmpty(); }
    QStringList files;

private:
    QString prefix_;
    int dotsPerInch_;
};

// The lines of a page: its texts grouped by their top, left to right.
QList<QList<const PageItem*>> PageRows(const Page& page);

// A text file export (HTML, CSV, plain text) in UTF-8.
class TextFileExport : public PageExport {
public:
    enum class Format { Html, Csv, Text };
    TextFileExport(const QString& path, Format format);
    void addPage(const Page& page) override;
    bool finish() override;

private:
    QFile file_;
    QTextStream out_;
    Format format_;
    int pages_ = 0;
};

// A workbook with one sheet, written by the spreadsheet export's workbook:
// every page's rows follow each other, numbers as numbers.
class XlsxExport : public PageExport {
public:
    explicit XlsxExport(const QString& path);
    ~XlsxExport() override;
    void addPage(const Page& page) override;
    bool finish() override;

private:
    std::unique_ptr<reports::XlsxWorkbook> book_;
    int row_ = 0;
};

enum class ExportFormat { Pdf, Png, Html, Csv, Text, Xlsx };
// The export of a format to a path (a prefix for PNG).
std::unique_ptr<PageExport> MakeExport(ExportFormat format, const QString& path);

} // namespace kb::banded
