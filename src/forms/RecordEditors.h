#pragma once

#include <QString>
#include <vector>

class QFrame;

namespace kb::data {
class DataSource;
}

namespace kb::forms {

struct EditorField {
    QString fieldName;
    QString label;
};

// Fills a record panel with one labelled editor per field ("edt" + field
// name), bound to the source, in a scrolling form.
void FillRecordPanel(QFrame& panel, data::DataSource* source, const std::vector<EditorField>& fields);

} // namespace kb::forms
