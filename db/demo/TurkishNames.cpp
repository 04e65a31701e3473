/*
 * Supplies random Turkish first and last names for demo data. Each function hands its fixed table
 * of UTF-8 literals to DemoRandom::pick and turns the chosen entry into a QString.
 */
#include "demo/TurkishNames.h"

#include "demo/DemoRandom.h"

#include <array>

namespace kb::demo {

namespace {

// The array is sized at forty. Several names hold letters outside ASCII, so the bytes must be
// decoded as UTF-8, not Latin-1.
constexpr std::array<const char*, 40> kFirstNames = {
    "Ahmet", "Mehmet", "Mustafa", "Ali", "Hüseyin", "Hasan", "İbrahim", "Murat", "Emre", "Burak",
    "Can", "Cem", "Deniz", "Oğuz", "Serkan", "Volkan", "Kemal", "Orhan", "Yusuf", "Ömer",
    "Ayşe", "Fatma", "Emine", "Hatice", "Zeynep", "Elif", "Merve", "Büşra", "Esra", "Özlem",
    "Gül", "Şule", "Derya", "Ebru", "Selin", "Ceren", "Nur", "Sevgi", "İpek", "Çiğdem",
};

// The count of 30 is part of the type, so adding a name means raising it too, or the initializer
// no longer compiles.
constexpr std::array<const char*, 30> kLastNames = {
    "Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın", "Özdemir",
    "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek",
    "Polat", "Korkmaz", "Aktaş", "Güneş", "Bulut", "Türkmen", "Karaca", "Ekinci", "Uçar", "Erdem",
};

} // namespace

QString randomFirstName(DemoRandom& random)
{
    // The span views the array in place, so pick is offered all forty entries.
    return QString::fromUtf8(random.pick(std::span<const char* const>(kFirstNames)));
}

QString randomLastName(DemoRandom& random)
{
    return QString::fromUtf8(random.pick(std::span<const char* const>(kLastNames)));
}

} // namespace kb::demo
