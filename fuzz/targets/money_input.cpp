// Typed amounts: the money text parser of the amount fields and the server layer's amount parser.
// They read every decimal text alike (the second also takes hexadecimal), and a value read is
// finite and within the typed range.

#include "FuzzSupport.h"

#include "currency/MoneyText.h"
#include "server/AmountInput.h"

#include <cmath>

using namespace pennrook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const currency::MoneyDisplay idr;
    const auto money = currency::parseMoneyInput(text, std::nullopt, idr);
    const auto amount = server::parseAmountInput(text, 1);
    if (money) {
        PENNROOK_FUZZ_CHECK(std::isfinite(*money) && std::fabs(*money) <= 1e15);
        PENNROOK_FUZZ_CHECK(amount.has_value());
        PENNROOK_FUZZ_CHECK(*amount == *money && std::signbit(*amount) == std::signbit(*money));
    }
    if (amount) {
        PENNROOK_FUZZ_CHECK(std::isfinite(*amount) && std::fabs(*amount) <= 1e15);
        // Hexadecimal is the amount parser's alone; every decimal it reads, the other reads alike.
        if (!text.contains(u'x', Qt::CaseInsensitive)) {
            PENNROOK_FUZZ_CHECK(money.has_value());
            PENNROOK_FUZZ_CHECK(*money == *amount && std::signbit(*money) == std::signbit(*amount));
        }
    }
    // At a rate, as for a foreign currency, and at odd ones.
    for (const double rate : {1.0 / 16000, 0.0, -1.0, 1e-300}) {
        if (const auto v = currency::parseMoneyInput(text, rate, idr)) PENNROOK_FUZZ_CHECK(std::fabs(*v) <= 1e15);
        if (const auto v = server::parseAmountInput(text, rate)) PENNROOK_FUZZ_CHECK(std::fabs(*v) <= 1e15);
    }
    return 0;
}
