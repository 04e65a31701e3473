#pragma once

#include "ServicesFixture.h"

#include "banded/DesignModel.h"
#include "banded/TFFastReport3.h"
#include "data/TDDSet.h"

#include <QStringList>
#include <memory>

namespace kb::test {

// A hotel database of the embedded engine with an orders table (SIPARIS:
// NO, GRUP, MUSTERI, TUTAR, TARIH) and its lines (SATIR: SIPNO, URUN, ADET,
// FIYAT), datasets over them, and PDF readers (poppler's pdftotext and pdfinfo).
class BandedTest : public ServicesTest {
protected:
    BandedTest();

    void addOrder(int no, const QString& group, const QString& customer, double amount);
    void addLine(int order, const QString& product, int count, double price);
    data::TDDSet& query(const QString& sql);

    QString file(const QString& name) const { return dir.filePath(name); }
    // The text of the PDF in its layout, pages separated by form feeds.
    static QString pdfText(const QString& path);
    static int pdfPages(const QString& path);
    static QString pdfPageSize(const QString& path);

    // A memo at the left of a band.
    static banded::ReportObject memo(const QString& name, const QString& text, double left = 0, double width = 200);
    static banded::Band band(banded::BandKind kind, const QString& name, double top, double height,
                             const QString& dataSet = QString());

private:
    std::vector<std::unique_ptr<data::TDDSet>> queries_;
};

} // namespace kb::test
