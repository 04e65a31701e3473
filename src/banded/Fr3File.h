#pragma once

#include "banded/DesignModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kb::banded {

// A design that cannot be read or written; the text names the file, the
// place and the reason.
class DesignFileError : public std::runtime_error {
public:
    explicit DesignFileError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The ".FR3" design files, in the shape the sites' designs have:
//
//   <TfrxReport ...>
//     <Datasets><item DataSetName="frDB"/></Datasets>
//     <Variables><item Name="SQLD" Value="'SELECT ...'"/></Variables>
//     <TfrxDataPage Name="Data"/>
//     <TfrxReportPage Name="Page1" Orientation="poLandscape" PaperWidth PaperHeight
//                     LeftMargin RightMargin TopMargin BottomMargin>
//       <TfrxReportTitle | TfrxPageHeader | TfrxHeader | TfrxMasterData | TfrxDetailData |
//        TfrxGroupHeader | TfrxGroupFooter | TfrxFooter | TfrxPageFooter | TfrxReportSummary
//          Name Top Height DataSet|DataSetName Condition RowCount ReprintOnNewPage
//          Columns ColumnWidth ColumnGap (master bands: rows side by side)>
//         <TfrxMemoView Name Left Top Width Height Text (or Memo.UTF8W / Memo.Text)
//            Font.Name Font.Height (negative pixels) Font.Style (1 bold, 2 italic, 4 underline)
//            Font.Color Color (Delphi colours; clNone) Frame.Typ (1 left, 2 right, 4 top,
//            8 bottom) Frame.Width Frame.Color HAlign (haLeft haCenter haRight) VAlign
//            (vaTop vaCenter vaBottom) WordWrap DisplayFormat.Kind (fkText fkNumeric
//            fkDateTime) DisplayFormat.FormatStr DisplayFormat.DecimalSeparator/>
//         <TfrxPictureView Picture.PropData (the image file's bytes in hex)/>
//         <TfrxLineView Diagonal Frame.Width Frame.Color/>
//         <TfrxShapeView (a rectangle) Frame.* Color/>
//         <TfrxBarCodeView BarType Text (or Expression)/>
//       </band>
//       objects directly on a page are drawn on every page
//     </TfrxReportPage>
//   </TfrxReport>
//
// Anything else (other objects, scripts, attributes of no use here) is kept
// as read and written back on save, in place of its element but after the
// elements named above; it is not drawn, and loading lists it as a warning.
struct LoadedDesign {
    ReportDesign design;
    QStringList warnings;
};

// Throws DesignFileError for damaged or truncated XML or a file that is no design.
LoadedDesign ReadDesign(const QByteArray& xml, const QString& fileName);
LoadedDesign LoadDesignFile(const QString& path);

QByteArray WriteDesign(const ReportDesign& design);
// Writes a temporary file and renames it over Path; throws DesignFileError.
void SaveDesignFile(const ReportDesign& design, const QString& path);

} // namespace kb::banded
