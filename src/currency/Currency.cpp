#include "currency/Currency.h"

#include "locale/LanguageStore.h"

#include <unicode/ucurr.h>

#include <vector>

namespace pennrook::currency {

namespace {

// Three upper-case ASCII letters as one small number, so a lookup needs no string allocation.
constexpr int kNoCode = -1;
int codeIndex(QStringView code)
{
    if (code.size() != 3) return kNoCode;
    int index = 0;
    for (const QChar c : code) {
        if (c < u'A' || c > u'Z') return kNoCode;
        index = index * 26 + (c.unicode() - u'A');
    }
    return index;
}

QSet<QString> setOf(std::initializer_list<const char16_t*> codes)
{
    QSet<QString> out;
    for (const char16_t* c : codes) out.insert(QString::fromUtf16(c));
    return out;
}

struct Catalogue {
    QList<Currency> rows;
    std::vector<qint16> byCode = std::vector<qint16>(26 * 26 * 26, -1);

    Catalogue()
    {
        rows.reserve(qsizetype(kCurrencyRows.size()));
        for (const CurrencyRow& r : kCurrencyRows) {
            byCode[size_t(codeIndex(r.code))] = qint16(rows.size());
            rows.append(Currency{QString::fromUtf16(r.code), QString::fromUtf16(r.name), QString::fromUtf16(r.symbol)});
        }
    }
};

const Catalogue& catalogue()
{
    static const Catalogue c;
    return c;
}

}  // namespace

const QList<Currency>& Currency::all() { return catalogue().rows; }

const Currency* Currency::lookup(QStringView code)
{
    const int index = codeIndex(code);
    if (index == kNoCode) return nullptr;
    const Catalogue& c = catalogue();
    const qint16 row = c.byCode[size_t(index)];
    return row < 0 ? nullptr : &c.rows[row];
}

const QSet<QString>& Currency::zeroDecimalCodes()
{
    // HUF and TWD have two minor digits in ISO 4217 but are written without them.
    static const QSet<QString> codes =
        setOf({u"IDR", u"JPY", u"KRW", u"VND", u"CLP", u"ISK", u"UGX", u"PYG", u"HUF", u"TWD"});
    return codes;
}

bool Currency::isZeroDecimal(QStringView code)
{
    // Asked for every amount written in a foreign currency: an index, not a string hash.
    static const std::vector<bool> table = [] {
        std::vector<bool> t(26 * 26 * 26, false);
        for (const QString& c : zeroDecimalCodes()) t[size_t(codeIndex(c))] = true;
        return t;
    }();
    const int index = codeIndex(code);
    return index != kNoCode && table[size_t(index)];
}

const QSet<QString>& Currency::supportedRateCodes()
{
    static const QSet<QString> codes = [] {
        // The major currencies and every other row except those without dependable daily rates.
        QSet<QString> major = setOf({u"AUD", u"BRL", u"CAD", u"CHF", u"CNY", u"CZK", u"DKK", u"EUR", u"GBP", u"HKD",
                                     u"HUF", u"IDR", u"ILS", u"INR", u"ISK", u"JPY", u"KRW", u"MXN", u"MYR", u"NOK",
                                     u"NZD", u"PHP", u"PLN", u"RON", u"SEK", u"SGD", u"THB", u"TRY", u"USD", u"ZAR"});
        const QSet<QString> withoutRates = setOf({u"BGN", u"BIF", u"CUP", u"ERN", u"IRR", u"KPW", u"LYD", u"MMK",
                                                  u"MWK", u"SDG", u"SSP", u"SYP", u"TMT", u"VES", u"YER", u"ZWL"});
        QSet<QString> others;
        for (const Currency& c : Currency::all())
            if (!major.contains(c.code) && !withoutRates.contains(c.code)) others.insert(c.code);
        return major.unite(others);
    }();
    return codes;
}

bool Currency::hasSupportedRate(QStringView code)
{
    return code.size() == 3 && supportedRateCodes().contains(code.toString());
}

QString Currency::nameOrCode(const QString& code)
{
    const Currency* row = lookup(code);
    if (!row) row = lookup(code.toUpper());
    return row ? row->name : code;
}

QString Currency::displayName(const QString& code, locale::AppLanguage language)
{
    if (language == locale::AppLanguage::en) return nameOrCode(code);
    const QString upper = code.toUpper();
    if (codeIndex(upper) == kNoCode) return nameOrCode(code);
    // Where the locale's data lack the currency, ICU falls back to its root, which names it by
    // its code: that is no name in the language.
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const QByteArray identifier = language.localeIdentifier().toUtf8();
    const UChar* name = ucurr_getName(reinterpret_cast<const UChar*>(upper.utf16()), identifier.constData(),
                                      UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || !name || length <= 0 || isChoiceFormat)
        return nameOrCode(code);
    QString shown = QString(reinterpret_cast<const QChar*>(name), length);
    if (shown == upper) return nameOrCode(code);
    // The data write a name as it stands inside a sentence ("индонезийская рупия"); shown on its
    // own, as a row's or a sheet's title, it begins with a capital.
    shown.replace(0, 1, shown.left(1).toUpper());
    return shown;
}

QString Currency::displayName(const QString& code) { return displayName(code, locale::LanguageStore::shared().language()); }

}  // namespace pennrook::currency
