#pragma once

#include <QDialog>
#include <optional>

class QPlainTextEdit;

namespace kb::designer {

// "<Yeni Veri Kaynağı>": the SELECT of a new data source.
class TfrmNewDataSource : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNewDataSource(QWidget* parent = nullptr);
    // The SELECT typed; nullopt when cancelled.
    static std::optional<QString> ask(QWidget* parent);

    QPlainTextEdit* SQL = nullptr;
};

} // namespace kb::designer
