#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace kb::data {
class DataSet;
}

namespace kb::forms {

// The design commands of the standard form's tools menu.

// "Kolon Tasarımını Kaydet" may go on: the system password first when
// "Genel" / "Form Tasarımını Kaydet Şifreli" is "1".
bool ColumnLayoutSaveAllowed();

// "Form Boyutlarını Kaydet": after the question, the size into the row.
void SaveFormSize(const QString& formName, const QSize& size);

// "Form Tasarımını Orjinale Çevir": the form's FORMDETAY and FORMLAR rows go,
// and, on a second yes, its layout file.
void ResetFormDesign(const QString& formName, const QString& layoutFile);

// "Form Tasarımı Aktif": whether the run-time designer may be switched on
// (the message is shown when not).
bool FormDesignAllowed(bool formDesignFlag);

// "Zorunlu Alanları Seç": the check list of the dataset's fields; on OK the
// fields are marked and the list stored. The new list, or nullopt when
// refused or cancelled.
std::optional<QString> ChooseRequiredFields(const QString& formName, data::DataSet& dataSet);

} // namespace kb::forms
