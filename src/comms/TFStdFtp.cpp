/*
 * A progress dialog bound to one FtpConnection. It installs itself as the connection's changed
 * callback and, on each call, copies the status and both file lists into its widgets. Its
 * destructor removes that callback, so the window must be destroyed before the connection.
 */
#include "comms/TFStdFtp.h"

#include "comms/FtpConnection.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kb::comms {
namespace {

QPlainTextEdit* memo(const QString& name)
{
    // Created without a parent; adding it to the dialog's layout makes the dialog its owner.
    auto* text = new QPlainTextEdit;
    text->setObjectName(name);
    text->setReadOnly(true);
    return text;
}

} // namespace

TFStdFtp::TFStdFtp(FtpConnection& connection, QWidget* parent) : QDialog(parent), connection_(connection)
{
    setObjectName(QStringLiteral("FStdFtp"));
    setWindowTitle(QStringLiteral("ftp bağlantısı"));
    pnlStatus = new QLabel;
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFrameShape(QFrame::Panel);
    pnlStatus->setFrameShadow(QFrame::Sunken);
    mmGeldi = memo(QStringLiteral("mmGeldi"));
    mmGelmedi = memo(QStringLiteral("mmGelmedi"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlStatus);
    layout->addWidget(mmGeldi, 1);
    layout->addWidget(mmGelmedi, 1);
    resize(560, 420);
    connection_.changed = [this] { refresh(); };
    refresh();
}

TFStdFtp::~TFStdFtp() { connection_.changed = nullptr; }

std::shared_ptr<void> TFStdFtp::open(FtpConnection& connection)
{
    // No parent: the dialog lives exactly as long as the returned pointer and its copies.
    auto window = std::make_shared<TFStdFtp>(connection);
    window->show();
    return window;
}

void TFStdFtp::refresh()
{
    pnlStatus->setText(connection_.status());
    // Each refresh replaces the whole memo text with the full list, not only the newest line.
    mmGeldi->setPlainText(connection_.transferred().join(QLatin1Char('\n')));
    mmGelmedi->setPlainText(connection_.failed().join(QLatin1Char('\n')));
    // Transfers run on this thread: let the window paint between steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kb::comms
