/*
 * Loads the encoder library from a path, resolves its four card entries into function pointers and
 * forwards each call through them. bind sets the loaded flag, the load error and the entries.
 * Every call goes through require, which either returns the entry or throws the CardError that
 * matches why it is missing.
 */
#include "cards/EncoderLibrary.h"

#include "cards/CardError.h"

#include <QCoreApplication>
#include <QDir>

namespace kb::cards {

namespace {

const QString kLoadFailed = QStringLiteral("btlock57L.dll yüklenemedi. ");

template <typename Function>
Function resolve(QLibrary& library, const char* name)
{
    // QLibrary::resolve gives null for an entry the library lacks, and that null is kept as the
    // unbound state.
    return reinterpret_cast<Function>(library.resolve(name));
}

} // namespace

QString EncoderLibrary::defaultPath()
{
    // QLibrary adds the platform's prefix and suffix (btlock57L.dll, libbtlock57L.so).
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("btlock57L"));
}

void EncoderLibrary::bind(const QString& path)
{
    // All entries are cleared before the outcome of the load is known, so a failed rebind leaves
    // none of the previous entries set.
    library_.setFileName(path);
    loaded_ = library_.load();
    readerAlarm_ = nullptr;
    readGuestCard_ = nullptr;
    writeGuestCard_ = nullptr;
    eraseGuestCard_ = nullptr;
    if (!loaded_) {
        // The system's message is kept so that later calls give the same load error.
        loadError_ = library_.errorString();
        throw CardError(kLoadFailed + loadError_);
    }
    readerAlarm_ = resolve<Reader_Alarm_Function>(library_, "Reader_Alarm");
    readGuestCard_ = resolve<Read_Guest_Card_Function>(library_, "Read_Guest_Card");
    writeGuestCard_ = resolve<Write_Guest_Card_Function>(library_, "Write_Guest_Card");
    eraseGuestCard_ = resolve<Erase_Guest_Card_Function>(library_, "Erase_Guest_Card");
}

// A bound entry is returned. If the load failed or never happened, the stored load error is
// thrown. If the library loaded but lacks the entry, a resolve message naming the symbol is
// thrown.
template <typename Function>
Function EncoderLibrary::require(Function entry, const char* name) const
{
    if (entry)
        return entry;
    if (!loaded_)
        throw CardError(kLoadFailed + loadError_);
    throw CardError(kLoadFailed + QStringLiteral("Cannot resolve symbol \"%1\"").arg(QString::fromLatin1(name)));
}

int EncoderLibrary::writeGuestCard(int port, int model, int sector, const QByteArray& password, int lockNumber,
                                   int lockNumberAgain, int issue, const QByteArray& room,
                                   const QByteArray& shortField, const QByteArray& longField,
                                   const QByteArray& start, const QByteArray& end) const
{
    // Each byte array's constData is zero-terminated, so it reaches the library as a C string.
    return require(writeGuestCard_, "Write_Guest_Card")(port, model, sector, password.constData(), lockNumber,
                                                        lockNumberAgain, issue, room.constData(),
                                                        shortField.constData(), longField.constData(),
                                                        start.constData(), end.constData());
}

int EncoderLibrary::readGuestCard(int port, int model, int sector, const QByteArray& password, int* lockNumber,
                                  int* lockNumberAgain, int* issue, char* room, char* shortField, char* longField,
                                  char* start, char* end) const
{
    return require(readGuestCard_, "Read_Guest_Card")(port, model, sector, password.constData(), lockNumber,
                                                      lockNumberAgain, issue, room, shortField, longField, start,
                                                      end);
}

int EncoderLibrary::readerAlarm(int port, int model, int signal) const
{
    return require(readerAlarm_, "Reader_Alarm")(port, model, signal);
}

int EncoderLibrary::eraseGuestCard(int port, int model, int sector, const QByteArray& password) const
{
    return require(eraseGuestCard_, "Erase_Guest_Card")(port, model, sector, password.constData());
}

} // namespace kb::cards
