#include "currency/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pennrook::currency {

QString formatHalfEven(double value, int fractionDigits)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    const int n = std::max(fractionDigits, 0);

    // Shortest round-trip digits d1 d2 ... dk and the count of integer digits `point`:
    // |value| = 0.d1d2...dk × 10^point. At most 17 digits.
    char scientific[64];
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific - 1, std::fabs(value), std::chars_format::scientific);
    *written.ptr = '\0';
    const char* exponent = std::strchr(scientific, 'e');
    char digits[32];
    int count = 0;
    for (const char* p = scientific; p < exponent; ++p)
        if (*p != '.') digits[count++] = *p;
    int point = std::atoi(exponent + 1) + 1;
    while (count > 1 && digits[count - 1] == '0') --count;
    const bool zero = count == 1 && digits[0] == '0';

    // Round to n fraction digits, halves to even.
    const int keep = point + n;  // digits that stay
    if (zero || keep < 0) {
        digits[0] = '0';
        count = 1;
        point = 1;
    } else if (keep < count) {
        const char next = digits[keep];
        bool restNonZero = false;
        for (int i = keep + 1; i < count; ++i) restNonZero = restNonZero || digits[i] != '0';
        const bool lastOdd = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
        const bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
        count = keep;
        if (up) {
            int i = count - 1;
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {  // 9.99 → 10.0: one more leading digit
                std::memmove(digits + 1, digits, size_t(count));
                digits[0] = '1';
                ++count;
                ++point;
            }
        }
        if (count == 0) {  // everything rounded away
            digits[0] = '0';
            count = 1;
            point = 1;
        }
    }

    // Lay the digits out around the point in one buffer: sign, grouped whole part without leading
    // zeros, then exactly n fraction digits.
    const auto digitAt = [&](int i) { return i >= 0 && i < count ? digits[i] : '0'; };
    char out[512];
    int length = 0;
    if (std::signbit(value)) out[length++] = '-';
    const int wholeDigits = std::max(point, 1);
    int first = point > 0 ? 0 : wholeDigits - 1;  // index into the whole part of its first digit
    while (first < wholeDigits - 1 && digitAt(first) == '0') ++first;
    for (int i = first; i < wholeDigits; ++i) {
        if (i > first && (wholeDigits - i) % 3 == 0) out[length++] = ',';
        out[length++] = point > 0 ? digitAt(i) : '0';
    }
    if (n > 0) {
        out[length++] = '.';
        for (int i = 0; i < n && length < int(sizeof out); ++i) out[length++] = digitAt(point + i);
    }
    return QString::fromLatin1(out, length);
}

}  // namespace pennrook::currency
