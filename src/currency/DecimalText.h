#pragma once

#include <QtCore/QString>

namespace pennrook::currency {

// A number written with a fixed count of fraction digits, halves rounded to even, "," grouping by
// three and "." before the decimals: what a decimal-style "en_US_POSIX" number formatter writes.
//
// Like that formatter it rounds the shortest decimal form of the double (so 2.675 is 2.675, which
// rounds to 2.68), not its exact binary value. The minus sign stays on a negative value that
// rounds to zero ("-0"). "-" for a value that is not finite.
QString formatHalfEven(double value, int fractionDigits);

}  // namespace pennrook::currency
