#ifndef BTLOCK57L_H
#define BTLOCK57L_H

/*
 * The card encoder library: writes, reads and erases door key cards on the card
 * encoder at a serial port.
 *
 * Every entry takes the port number first; the library finds the device from the
 * environment variable BTLOCK_PORT_<n>, else from key <n> of section [Ports] of
 * btlock.ini beside the library, else the platform's n-th serial port (COM<n>, or
 * /dev/ttyS<n-1>). The line speed is BTLOCK_BAUD, else [Serial] Baud of the same
 * file, else 9600. The wait for each reply of the encoder is BTLOCK_REPLY_TIMEOUT,
 * else [Serial] ReplyTimeout of the same file, in milliseconds, else 2000.
 *
 * A port is held by one program at a time while an entry runs: a second program
 * that calls meanwhile gets BTLOCK_ERR_PORT_BUSY at once.
 *
 * Integers are 32 bits. Texts are zero-terminated 8-bit strings. Times are ten
 * digits YYMMDDHHMM. Every entry returns BTLOCK_OK (0) or one of the error codes
 * below, and returns within a few seconds even when no encoder answers.
 */

#if defined(_WIN32)
#define BTLOCK_CALL __stdcall
#else
#define BTLOCK_CALL
#endif

#if !defined(_WIN32) && defined(__GNUC__)
#define BTLOCK_API __attribute__((visibility("default")))
#else
#define BTLOCK_API
#endif

/* Results. */
#define BTLOCK_OK 0
#define BTLOCK_ERR_NO_ENCODER 1     /* no encoder answered within the timeout (silent or switched off) */
#define BTLOCK_ERR_NO_CARD 2        /* no card in the encoder's field */
#define BTLOCK_ERR_BAD_PASSWORD 3   /* the card does not open with this hotel password and sector */
#define BTLOCK_ERR_WRITE_FAILED 4   /* the card did not take the data; it may hold the old data */
#define BTLOCK_ERR_BAD_REPLY 5      /* the encoder's replies were garbled (checksum, framing) */
#define BTLOCK_ERR_PORT_OPEN 6      /* the port's device cannot be opened (missing, not a serial port, unsupported speed) */
#define BTLOCK_ERR_BAD_ARGUMENT 7   /* an argument is out of range; nothing was sent to the encoder */
#define BTLOCK_ERR_CARD_EMPTY 8     /* the card is blank or erased: nothing to read */
#define BTLOCK_ERR_INTERNAL 9       /* the library itself failed (out of memory) */
#define BTLOCK_ERR_PORT_BUSY 10     /* another program is using the encoder's port */

/* Sizes of the caller's buffers for Read_Guest_Card, terminator included. */
#define BTLOCK_ROOM_BUFFER_SIZE 7
#define BTLOCK_SHORT_FIELD_BUFFER_SIZE 5
#define BTLOCK_LONG_FIELD_BUFFER_SIZE 9
#define BTLOCK_TIME_BUFFER_SIZE 13

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Writes a guest card.
 *   port: 1 or more; model: 1 RW-21, 2 RW-33, 3 RW-26B, 4 RW-41; sector: 0 to 255;
 *   hotelPassword: at most 64 bytes (may be empty);
 *   lockNumber, lockNumberAgain, issue: stored on the card as given;
 *   room: 6 to 15 characters, kept whole on the card; shortField: exactly 4 characters ("0000");
 *   longField: exactly 8 characters ("00000000"); start, end: YYMMDDHHMM.
 * A card written with another hotel password or sector is refused
 * (BTLOCK_ERR_BAD_PASSWORD); erase it first. The write is never repeated by the
 * library: after BTLOCK_ERR_NO_ENCODER or BTLOCK_ERR_BAD_REPLY the card may or
 * may not hold the new data; read it back to know.
 */
BTLOCK_API int BTLOCK_CALL Write_Guest_Card(int port, int model, int sector, const char* hotelPassword,
                                            int lockNumber, int lockNumberAgain, int issue, const char* room,
                                            const char* shortField, const char* longField, const char* start,
                                            const char* end);

/*
 * Reads the card in the field. The outputs mirror the write's arguments; the
 * caller allocates the buffers with the BTLOCK_*_BUFFER_SIZE sizes and the
 * library never writes past them: a room longer than 6 characters comes back as
 * its first 6. On a power-switch card issue reads 0.
 * On failure the outputs are left untouched.
 */
BTLOCK_API int BTLOCK_CALL Read_Guest_Card(int port, int model, int sector, const char* hotelPassword,
                                           int* lockNumber, int* lockNumberAgain, int* issue, char* room,
                                           char* shortField, char* longField, char* start, char* end);

/* Sounds the encoder's buzzer; signal 0 to 255 (1: one short beep). */
BTLOCK_API int BTLOCK_CALL Reader_Alarm(int port, int model, int signal);

/*
 * Writes a power-switch card (the room's energy-saver holder) for the room and
 * the stay, with the same rules as Write_Guest_Card.
 */
BTLOCK_API int BTLOCK_CALL Write_Guest_PowerSwitch(int port, int model, int sector, const char* hotelPassword,
                                                   int lockNumber, const char* room, const char* start,
                                                   const char* end);

/* Erases the card in the field: it opens no door afterwards. */
BTLOCK_API int BTLOCK_CALL Erase_Guest_Card(int port, int model, int sector, const char* hotelPassword);

/* For loading the library at run time. */
typedef int(BTLOCK_CALL* Write_Guest_Card_Function)(int, int, int, const char*, int, int, int, const char*,
                                                    const char*, const char*, const char*, const char*);
typedef int(BTLOCK_CALL* Read_Guest_Card_Function)(int, int, int, const char*, int*, int*, int*, char*, char*,
                                                   char*, char*, char*);
typedef int(BTLOCK_CALL* Reader_Alarm_Function)(int, int, int);
typedef int(BTLOCK_CALL* Write_Guest_PowerSwitch_Function)(int, int, int, const char*, int, const char*,
                                                           const char*, const char*);
typedef int(BTLOCK_CALL* Erase_Guest_Card_Function)(int, int, int, const char*);

#ifdef __cplusplus
}
#endif

#endif
