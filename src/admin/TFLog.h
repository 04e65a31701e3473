#pragma once

#include "forms/TFStdDev.h"

class QPushButton;

namespace kb::admin {

// "Log Listesi": the LOG rows, read only, with the restore of a deleted record
// and the logged SQL sent to the report designer.
class TFLog : public forms::TFStdDev {
    Q_OBJECT
public:
    explicit TFLog(QWidget* parent = nullptr);

    // "Silinen Kayıdı Geri Al" on the current row.
    void restoreDeletedRecord();
    // "SQL Rapor Tasarıma Gönder" on the current row.
    void sendSqlToReportDesign();

    QPushButton* btnGeriAl = nullptr;

private:
    void buildRecordPage();
    QString current(const char* field) const;
};

} // namespace kb::admin
