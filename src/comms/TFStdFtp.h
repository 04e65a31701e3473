#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace kb::comms {

class FtpConnection;

// The connection window "ftp bağlantısı": the status of a transfer and the
// memos of transferred and failed files, refreshed at every step.
class TFStdFtp : public QDialog {
    Q_OBJECT
public:
    explicit TFStdFtp(FtpConnection& connection, QWidget* parent = nullptr);
    ~TFStdFtp() override;

    // Shows a window over the connection (not modal) for as long as the token lives.
    static std::shared_ptr<void> open(FtpConnection& connection);

    QLabel* pnlStatus;
    QPlainTextEdit* mmGeldi;
    QPlainTextEdit* mmGelmedi;

private:
    void refresh();

    FtpConnection& connection_;
};

} // namespace kb::comms
