#pragma once

#include <QString>

namespace kb::cards {

// What an encoder library result means to the operator, in Turkish; empty for
// a code the library does not define.
QString EncoderResultMeaning(int result);

// The message of a failed call: the heading ("Kart Yazılamadı.\rHata : "), the
// code and, when it is known, its meaning: "Kart Yazılamadı.\rHata : 2 — Okuyucuda kart yok".
QString EncoderFailureText(const QString& heading, int result);

} // namespace kb::cards
