/*
 * Supplies the words for the age of an asset's price and for its units, together with a function
 * that writes a long date. English and Indonesian are fixed in the code; another language starts
 * from the English words and replaces those its string table has. The version without a table
 * argument builds a language's words on first use and hands out the same object from then on, to
 * callers on different threads too. unitWord then picks the singular or plural form from such a
 * set.
 */
#include "locale/AssetPhrases.h"

#include "locale/IcuDates.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <QtCore/QMutex>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace pennrook::locale {

namespace {

// Takes exactly twelve names; an array of another length does not compile. Day 5, month 3, year
// 2024 gives "5 Mar 2024" with the English names.
std::function<QString(int, int, int)> builtInLongDate(const char16_t* const (&months)[12])
{
    // The returned function keeps only this pointer and may outlive the call, so the names must
    // have static storage, as both month tables below do.
    const char16_t* const* names = months;
    return [names](int day, int month, int year) -> QString {
        // The clamp keeps the index within the table: month 0 reads as the first name and 13 as
        // the last.
        const QString name = QString::fromUtf16(names[std::clamp(month, 1, 12) - 1]);
        return QString::number(day) + u' ' + name + u' ' + QString::number(year);
    };
}

constexpr const char16_t* kEnglishMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr const char16_t* kIndonesianMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"Mei", u"Jun",
                                                   u"Jul", u"Agu", u"Sep", u"Okt", u"Nov", u"Des"};

AssetPricingWords english()
{
    // Fixed words: an overlay resource does not change them.
    return AssetPricingWords{
        .never = QStringLiteral("never"),
        .justNow = QStringLiteral("just now"),
        .minutesAgo = QStringLiteral("{n} min ago"),
        .todayAt = QStringLiteral("today {time}"),
        .timeSeparator = QStringLiteral(":"),
        .yesterday = QStringLiteral("yesterday"),
        .daysAgo = QStringLiteral("{n} days ago"),
        .shares = QStringLiteral("shares"),
        .coins = QStringLiteral("coins"),
        .fundUnits = QStringLiteral("units"),
        .unitForms = {{QStringLiteral("price.unit.shares#one"), QStringLiteral("share")},
                      {QStringLiteral("price.unit.coins#one"), QStringLiteral("coin")},
                      {QStringLiteral("price.unit.fund#one"), QStringLiteral("unit")}},
        .longDate = builtInLongDate(kEnglishMonths),
    };
}

constexpr char16_t kSharesKey[] = u"price.unit.shares";
constexpr char16_t kCoinsKey[] = u"price.unit.coins";
constexpr char16_t kFundKey[] = u"price.unit.fund";

}  // namespace

const QStringList& unitWordKeys()
{
    static const QStringList keys{QString::fromUtf16(kSharesKey), QString::fromUtf16(kCoinsKey), QString::fromUtf16(kFundKey)};
    return keys;
}

QString unitWord(const AssetPricingWords& words, QStringView key, double count)
{
    // A key that is neither shares nor coins gets the fund word, so an unknown key still yields a
    // word.
    const QString& base = key == QStringView(kSharesKey) ? words.shares : key == QStringView(kCoinsKey) ? words.coins : words.fundUnits;
    // Indonesian sets no forms, so its word is the same for one and for many.
    if (words.unitForms.isEmpty()) return base;
    const QString category = pluralCategoryOfAmount(count, words.language);
    // The base word doubles as the fallback for a category without a form. English lists only
    // "one": that category turns "shares" into "share", and the others keep "shares". Its keys are
    // spelled with "#", so they are found only while the separator is that character.
    return words.unitForms.value(key + QChar(kPluralFormSeparator) + category, base);
}

const AssetPricingWords& assetPhrases() { return assetPhrases(LanguageStore::shared().language()); }

const AssetPricingWords& assetPhrases(AppLanguage language)
{
    // The application's tables are built once per language and kept, and so are the words made from
    // them: a form that shows a unit word on every keystroke reads them, not a table of them made anew.
    static std::array<std::atomic<const AssetPricingWords*>, AppLanguage::count> made{};
    // Owns the objects, while `made` holds plain pointers to them that can be read without the
    // lock. A filled slot is not replaced, so a returned reference stays good until the statics
    // are destroyed.
    static std::array<std::unique_ptr<const AssetPricingWords>, AppLanguage::count> owned;
    static QMutex making;
    auto& slot = made[size_t(language.index())];
    // The acquire pairs with the release below: a thread that sees the pointer also sees the
    // finished words behind it.
    if (const AssetPricingWords* words = slot.load(std::memory_order_acquire)) return *words;
    QMutexLocker lock(&making);
    // Another thread may have built this language while this one waited for the lock. Relaxed is
    // enough here because the mutex already orders the two.
    if (const AssetPricingWords* words = slot.load(std::memory_order_relaxed)) return *words;
    auto& kept = owned[size_t(language.index())];
    kept = std::make_unique<const AssetPricingWords>(assetPhrases(language, StringTables::shared()));
    // Published only after the object is complete and owned; stored earlier, the pointer could
    // lead a reader without the lock to unfinished words.
    slot.store(kept.get(), std::memory_order_release);
    return *kept;
}

AssetPricingWords assetPhrases(AppLanguage language, StringTables& tables)
{
    if (language == AppLanguage::en) return english();
    if (language == AppLanguage::id)
        return AssetPricingWords{
            .never = QStringLiteral("belum pernah"),
            .justNow = QStringLiteral("baru saja"),
            .minutesAgo = QStringLiteral("{n} mnt lalu"),
            .todayAt = QStringLiteral("hari ini {time}"),
            .timeSeparator = QStringLiteral("."),
            .yesterday = QStringLiteral("kemarin"),
            .daysAgo = QStringLiteral("{n} hari lalu"),
            .shares = QStringLiteral("lembar"),
            .coins = QStringLiteral("koin"),
            .fundUnits = QStringLiteral("unit"),
            .longDate = builtInLongDate(kIndonesianMonths),
        };

    // Other languages: their own table's words, else the fixed English words (not the English
    // table, whose overlay could differ).
    AssetPricingWords words = english();
    const StringTable& table = tables.table(language);
    // A key absent from the table leaves the English word in place; an entry that is present
    // replaces it, even with an empty text.
    const auto take = [&table](QString& field, QStringView key) {
        if (const QString* text = table.find(key)) field = *text;
    };
    take(words.never, u"price.time.never");
    take(words.justNow, u"price.time.justNow");
    take(words.minutesAgo, u"price.time.minutesAgo");
    take(words.todayAt, u"price.time.todayAt");
    take(words.yesterday, u"price.time.yesterday");
    take(words.daysAgo, u"price.time.daysAgo");
    // Only the forms the table really has are inserted, so a category may be missing from either
    // map.
    for (const QString& category : pluralCategories(language)) {
        if (const QString* form = table.find(QString(QStringLiteral("price.time.daysAgo") + QChar(kPluralFormSeparator) + category)))
            words.daysAgoForms.insert(category, *form);
        if (const QString* form = table.find(QString(QStringLiteral("price.time.minutesAgo") + QChar(kPluralFormSeparator) + category)))
            words.minutesAgoForms.insert(category, *form);
    }
    // unitWord works out the plural category by this language, so it has to be the one whose forms
    // are filled in below.
    words.language = language;
    take(words.shares, kSharesKey);
    take(words.coins, kCoinsKey);
    take(words.fundUnits, kFundKey);
    // Drops the English forms copied from english(). Left in, a language without its own "one"
    // form for shares would show "share" instead of its own base word.
    words.unitForms.clear();
    for (const QString& key : unitWordKeys())
        for (const QString& category : pluralCategories(language))
            if (const QString* form = table.find(QString(key + QChar(kPluralFormSeparator) + category)))
                words.unitForms.insert(key + QChar(kPluralFormSeparator) + category, *form);
    // The identifier is captured by value, since the function is kept in the words after this call
    // has returned. QDate takes the year first, the reverse of the parameters here. If the
    // formatter gives no text, 5 March 2024 comes out as "5/3/2024".
    words.longDate = [localeId = language.localeIdentifier()](int day, int month, int year) -> QString {
        return icu::formatWithSkeleton(localeId, QStringLiteral("yMMMd"), QDate(year, month, day))
            .value_or(QString::number(day) + u'/' + QString::number(month) + u'/' + QString::number(year));
    };
    return words;
}

}  // namespace pennrook::locale
