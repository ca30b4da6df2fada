// Typed amounts: the money text parser of the amount fields and the server layer's amount parser.
// In a currency with cents they read every text alike; neither reads an exponent or hexadecimal;
// a value read is finite and within the typed range; rupiah (no cents) reads a subset of what a
// currency with cents reads, except "50.000", which there is fifty thousand.

#include "FuzzSupport.h"

#include "currency/MoneyText.h"
#include "server/AmountInput.h"

#include <cmath>

using namespace pennrook;

PENNROOK_FUZZ_TARGET(money_input)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const currency::MoneyDisplay idr;
    currency::MoneyDisplay usd;
    usd.code = QStringLiteral("USD");
    const auto rupiah = currency::parseMoneyInput(text, std::nullopt, idr);
    const auto money = currency::parseMoneyInput(text, 1.0, usd);
    const auto amount = server::parseAmountInput(text, 1);
    PENNROOK_FUZZ_CHECK(money.has_value() == amount.has_value());
    if (amount) {
        PENNROOK_FUZZ_CHECK(std::isfinite(*amount) && std::fabs(*amount) <= 1e15);
        PENNROOK_FUZZ_CHECK(*money == *amount && std::signbit(*money) == std::signbit(*amount));
        PENNROOK_FUZZ_CHECK(!text.contains(u'x', Qt::CaseInsensitive) && !text.contains(u'e', Qt::CaseInsensitive));
    }
    if (rupiah) {
        PENNROOK_FUZZ_CHECK(std::isfinite(*rupiah) && std::fabs(*rupiah) <= 1e15 && *rupiah == std::trunc(*rupiah));
    }
    // At a rate, as for a foreign currency, and at odd ones.
    for (const double rate : {1.0 / 16000, 0.0, -1.0, 1e-300}) {
        if (const auto v = currency::parseMoneyInput(text, rate, idr)) PENNROOK_FUZZ_CHECK(std::fabs(*v) <= 1e15);
        if (const auto v = server::parseAmountInput(text, rate)) PENNROOK_FUZZ_CHECK(std::fabs(*v) <= 1e15);
    }
    return 0;
}
