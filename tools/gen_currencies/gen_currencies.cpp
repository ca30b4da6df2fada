// Writes src/currency/CurrencyCatalog.cpp: the English name and the locally used symbol of every
// currency of the catalogue, taken once from ICU's CLDR data, then the rows the product fixes by
// hand. Run it again only to refresh the table; the program never reads ICU for this at run time.
//
//   g++ -std=c++20 -O1 gen_currencies.cpp -o /tmp/gen_currencies $(pkg-config --cflags --libs icu-uc icu-i18n)
//   /tmp/gen_currencies > ../../src/currency/CurrencyCatalog.cpp

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kCodes[] = {
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD", "BDT", "BGN", "BHD", "BIF",
    "BMD", "BND", "BOB", "BRL", "BSD", "BTN", "BWP", "BYN", "BZD", "CAD", "CDF", "CHF", "CLP", "CNY", "COP", "CRC",
    "CUP", "CVE", "CZK", "DJF", "DKK", "DOP", "DZD", "EGP", "ERN", "ETB", "EUR", "FJD", "FKP", "GBP", "GEL", "GHS",
    "GIP", "GMD", "GNF", "GTQ", "GYD", "HKD", "HNL", "HTG", "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD",
    "JOD", "JPY", "KES", "KGS", "KHR", "KMF", "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR", "LRD", "LSL",
    "LYD", "MAD", "MDL", "MGA", "MKD", "MMK", "MNT", "MOP", "MRU", "MUR", "MVR", "MWK", "MXN", "MYR", "MZN", "NAD",
    "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PAB", "PEN", "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD",
    "RUB", "RWF", "SAR", "SBD", "SCR", "SDG", "SEK", "SGD", "SHP", "SLE", "SOS", "SRD", "SSP", "STN", "SYP", "SZL",
    "THB", "TJS", "TMT", "TND", "TOP", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "UYU", "UZS", "VES", "VND",
    "VUV", "WST", "XAF", "XCD", "XOF", "XPF", "YER", "ZAR", "ZMW", "ZWL",
};

// The rows the product fixes, and symbols where the home locale's CLDR form is not what people
// write (a long word, or a form only the region's official texts use).
const std::map<std::string, std::pair<std::string, std::string>> kFixed = {
    {"AED", {"UAE Dirham", "د.إ"}},        {"AUD", {"Australian Dollar", "$"}},
    {"CAD", {"Canadian Dollar", "$"}},     {"CHF", {"Swiss Franc", "CHF"}},
    {"CNY", {"Chinese Yuan", "¥"}},        {"EUR", {"Euro", "€"}},
    {"GBP", {"British Pound", "£"}},       {"HKD", {"Hong Kong Dollar", "$"}},
    {"IDR", {"Indonesian Rupiah", "Rp"}},  {"INR", {"Indian Rupee", "₹"}},
    {"JPY", {"Japanese Yen", "¥"}},        {"KGS", {"Kyrgystani Som", "с"}},
    {"KRW", {"South Korean Won", "₩"}},    {"MYR", {"Malaysian Ringgit", "RM"}},
    {"OMR", {"Omani Rial", "﷼"}},          {"PHP", {"Philippine Peso", "₱"}},
    {"SAR", {"Saudi Riyal", "﷼"}},         {"SGD", {"Singapore Dollar", "$"}},
    {"THB", {"Thai Baht", "฿"}},           {"TWD", {"New Taiwan Dollar", "NT$"}},
    {"USD", {"US Dollar", "$"}},           {"VND", {"Vietnamese Dong", "₫"}},
};
const std::map<std::string, std::string> kSymbolOverrides = {
    {"KES", "KSh"}, {"RON", "lei"}, {"NOK", "kr"}, {"SEK", "kr"}, {"DKK", "kr."}, {"ISK", "kr"},
    {"ZAR", "R"},   {"EGP", "£"},   {"ARS", "$"},  {"ILS", "₪"},  {"PLN", "zł"},  {"CZK", "Kč"},
    {"TRY", "₺"},   {"RUB", "₽"},   {"UAH", "₴"},  {"BRL", "R$"}, {"MXN", "$"},   {"NZD", "$"},
    // CLDR has no local sign for these, or only the code (Cape Verde's is an invisible space).
    {"CVE", "Esc"}, {"LSL", "L"},   {"RSD", "дин."}, {"TMT", "m"}, {"UZS", "soʻm"}, {"XOF", "CFA"},
    {"ZWL", "Z$"},
};
// English names of the current currency where CLDR adds a qualifier.
const std::map<std::string, std::string> kNameOverrides = {
    {"ZWL", "Zimbabwean Dollar"},
};

std::string utf8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Directional marks that CLDR puts around some Arabic-script symbols, and invisible spaces.
icu::UnicodeString withoutMarks(const icu::UnicodeString& s)
{
    icu::UnicodeString out;
    for (int32_t i = 0; i < s.length(); ++i) {
        const UChar c = s.charAt(i);
        if (c != 0x200B && c != 0x200E && c != 0x200F && c != 0x061C && c != 0x00A0) out.append(c);
    }
    return out;
}

icu::UnicodeString currencyName(const char* code, const char* locale, UCurrNameStyle style)
{
    icu::UnicodeString uc(code);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoice = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(uc.getTerminatedBuffer(), locale, style, &isChoice, &length, &status);
    if (U_FAILURE(status) || !name) return icu::UnicodeString(code);
    return icu::UnicodeString(name, length);
}

}  // namespace

int main()
{
    // The locales that use each currency, from ICU's locale list (language_REGION locales only).
    std::map<std::string, std::vector<std::string>> homeLocales;
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        const char* locale = uloc_getAvailable(i);
        icu::Locale l(locale);
        if (!*l.getCountry() || *l.getScript()) continue;
        UChar buffer[4] = {};
        UErrorCode status = U_ZERO_ERROR;
        ucurr_forLocale(locale, buffer, 4, &status);
        if (U_FAILURE(status)) continue;
        homeLocales[utf8(icu::UnicodeString(buffer, 3))].push_back(locale);
    }

    std::printf("// Generated once by tools/gen_currencies from ICU's CLDR data, then the rows the product fixes\n");
    std::printf("// by hand. Do not edit the rows here: change the generator and run it again.\n\n");
    std::printf("#include \"currency/Currency.h\"\n\nnamespace pennrook::currency {\n\n");
    std::printf("const std::array<CurrencyRow, 154> kCurrencyRows{{\n");
    for (const char* code : kCodes) {
        std::string name = utf8(currencyName(code, "en", UCURR_LONG_NAME));
        if (auto n = kNameOverrides.find(code); n != kNameOverrides.end()) name = n->second;
        std::string symbol;
        if (auto fixed = kFixed.find(code); fixed != kFixed.end()) {
            name = fixed->second.first;
            symbol = fixed->second.second;
        } else if (auto o = kSymbolOverrides.find(code); o != kSymbolOverrides.end()) {
            symbol = o->second;
        } else {
            // The home locale's own symbol when it is short and not just the code; else the
            // English narrow symbol; else the code.
            for (const std::string& locale : homeLocales[code]) {
                const icu::UnicodeString s = withoutMarks(currencyName(code, locale.c_str(), UCURR_SYMBOL_NAME));
                if (s.countChar32() >= 1 && s.countChar32() <= 4 && s != icu::UnicodeString(code)) {
                    symbol = utf8(s);
                    break;
                }
            }
            if (symbol.empty()) {
                const icu::UnicodeString s = withoutMarks(currencyName(code, "en", UCURR_NARROW_SYMBOL_NAME));
                symbol = s.countChar32() <= 4 ? utf8(s) : code;
            }
        }
        std::printf("    {u\"%s\", u\"%s\", u\"%s\"},\n", code, name.c_str(), symbol.c_str());
    }
    std::printf("}};\n\n}  // namespace pennrook::currency\n");
    return 0;
}
