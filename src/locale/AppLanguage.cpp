/*
 * Holds the fixed facts of each language in one table and picks a language from a list of system
 * identifiers. The accessors look up their row by the enumerator's number, while fromCode searches
 * the codes in order. systemChoice reduces an identifier to its language part, looks further only
 * for Chinese, and returns at the first one it can place.
 */
#include "locale/AppLanguage.h"

#include <QtCore/QLocale>

#include <array>

namespace pennrook::locale {

namespace {

struct LanguageFacts {
    const char16_t* code;
    const char16_t* localeIdentifier;
    const char16_t* nativeName;
    const char16_t* regionCode;
};

// Indexed by AppLanguage::Value.
constexpr std::array<LanguageFacts, AppLanguage::count> kFacts{{
    {u"en", u"en_US", u"English", u"US"},
    {u"id", u"id_ID", u"Bahasa Indonesia", u"ID"},
    {u"es", u"es_ES", u"Español", u"ES"},
    {u"pt-BR", u"pt_BR", u"Português (Brasil)", u"BR"},
    {u"fr", u"fr_FR", u"Français", u"FR"},
    {u"de", u"de_DE", u"Deutsch", u"DE"},
    {u"ru", u"ru_RU", u"Русский", u"RU"},
    {u"ja", u"ja_JP", u"日本語", u"JP"},
    {u"ko", u"ko_KR", u"한국어", u"KR"},
    {u"zh-Hans", u"zh_Hans_CN", u"简体中文", u"CN"},
    {u"zh-Hant", u"zh_Hant_TW", u"繁體中文", u"TW"},
    {u"hi", u"hi_IN@numbers=latn", u"हिन्दी", u"IN"},
    {u"ar", u"ar@numbers=latn", u"العربية", u"SA"},
}};

// Must name each language once, in enumeration order. A missing entry would still compile: the
// array would be filled up with the default AppLanguage, which is English.
constexpr std::array<AppLanguage, AppLanguage::count> kAll{
    AppLanguage::en, AppLanguage::id,  AppLanguage::es, AppLanguage::ptBR,   AppLanguage::fr,
    AppLanguage::de, AppLanguage::ru,  AppLanguage::ja, AppLanguage::ko,     AppLanguage::zhHans,
    AppLanguage::zhHant, AppLanguage::hi, AppLanguage::ar,
};

const LanguageFacts& facts(AppLanguage l) { return kFacts[size_t(l.index())]; }

}  // namespace

QString AppLanguage::code() const { return QString::fromUtf16(facts(*this).code); }
QString AppLanguage::localeIdentifier() const { return QString::fromUtf16(facts(*this).localeIdentifier); }
QString AppLanguage::nativeName() const { return QString::fromUtf16(facts(*this).nativeName); }
QString AppLanguage::regionCode() const { return QString::fromUtf16(facts(*this).regionCode); }

std::optional<AppLanguage> AppLanguage::fromCode(QStringView code)
{
    for (const AppLanguage l : kAll)
        if (code == QStringView(facts(l).code)) return l;
    return std::nullopt;
}

std::span<const AppLanguage> AppLanguage::allCases() { return kAll; }

AppLanguage AppLanguage::systemChoice(const QStringList& preferredLanguages)
{
    for (const QString& identifier : preferredLanguages) {
        QString normalised = identifier;
        // Makes "de_AT" and "de-AT" split alike.
        normalised.replace(u'_', u'-');
        const QStringList pieces = normalised.split(u'-', Qt::SkipEmptyParts);
        // An empty identifier, or one of nothing but separators, leaves no pieces, and first()
        // needs at least one.
        if (pieces.isEmpty()) continue;
        const QString first = pieces.first().toLower();
        if (first == u"zh") {
            // The script and region tests are case-sensitive on purpose: "zh-hant" is not a
            // well-formed tag and reads as Simplified.
            for (const QString& p : pieces)
                if (p == u"Hant" || p == u"TW" || p == u"HK" || p == u"MO") return zhHant;
            return zhHans;
        }
        if (first == u"pt") return ptBR;
        if (first == u"in") return id;  // the old code for Indonesian
        // Only one-piece codes can match here, which is why Chinese and Portuguese are settled
        // above. An unsupported language moves on to the next choice: with "it-IT", "de-AT" the
        // first fails on "it" and the second gives German.
        if (const auto match = fromCode(first)) return *match;
    }
    return en;
}

QStringList AppLanguage::systemPreferredLanguages() { return QLocale::system().uiLanguages(); }

}  // namespace pennrook::locale
