#include "locale/BaseCurrency.h"

namespace pennrook::locale {

const QString& baseCurrencyCode()
{
    // Held in a function so that constants initialised before main() can read it safely.
    static const QString code = QStringLiteral("IDR");
    return code;
}

}  // namespace pennrook::locale
