#pragma once

#include "encoder/btlock57L.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>

namespace kb::cards {

// The encoder library bound at run time. Each bind loads it again and keeps
// only the last handle; the library is never unloaded. The power-switch entry
// is not bound: no operation writes such a card. An entry that is not
// bound (the library missing, or lacking the entry) makes its call throw a
// CardError instead of being called.
class EncoderLibrary {
public:
    // The library beside the program.
    static QString defaultPath();

    // Throws CardError "btlock57L.dll yüklenemedi. " + the system's message
    // when the library cannot be loaded; entries it lacks stay unbound.
    void bind(const QString& path = defaultPath());
    bool isBound() const { return loaded_; }

    int writeGuestCard(int port, int model, int sector, const QByteArray& password, int lockNumber,
                       int lockNumberAgain, int issue, const QByteArray& room, const QByteArray& shortField,
                       const QByteArray& longField, const QByteArray& start, const QByteArray& end) const;
    int readGuestCard(int port, int model, int sector, const QByteArray& password, int* lockNumber,
                      int* lockNumberAgain, int* issue, char* room, char* shortField, char* longField, char* start,
                      char* end) const;
    int readerAlarm(int port, int model, int signal) const;
    int eraseGuestCard(int port, int model, int sector, const QByteArray& password) const;

private:
    template <typename Function>
    Function require(Function entry, const char* name) const;

    QLibrary library_;
    bool loaded_ = false;
    QString loadError_ = QStringLiteral("The library was not bound.");
    Reader_Alarm_Function readerAlarm_ = nullptr;
    Read_Guest_Card_Function readGuestCard_ = nullptr;
    Write_Guest_Card_Function writeGuestCard_ = nullptr;
    Erase_Guest_Card_Function eraseGuestCard_ = nullptr;
};

} // namespace kb::cards
