#pragma once

#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb {

// The list print of a data form, after its output kind dialog has set
// ListOutputKind: refuses an empty list ("Yazdırılacak Kayıt Yok ! ", thrown
// as reports::TextReportError), asks the form caption followed by
// "Yazdırılacaktır. Emin misiniz ? ", then runs the text report
// "<first 8 characters of the component name>.Lst" over the list dataset,
// with the caption as the report title. False when the user declined or the
// template was opened for editing.
bool PrintListReport(const QString& formCaption, const QString& componentName, data::DataSet& list);

} // namespace kb
