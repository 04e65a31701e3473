/*
 * These are the demo name pickers. DemoRandom is only passed by reference, so a forward
 * declaration suffices.
 */
#pragma once

#include <QString>

namespace kb::demo {

class DemoRandom;

QString randomFirstName(DemoRandom& random);
QString randomLastName(DemoRandom& random);

} // namespace kb::demo
