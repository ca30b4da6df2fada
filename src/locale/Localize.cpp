/*
 * Finds the text of a key in a language and fills in its arguments. The public localize overloads
 * differ in where the language and arguments come from, and meet in one lookup, which asks the
 * plural functions for a form, searches the language's table, then English, and hands the result
 * to fillPlaceholders. Plural rules are built once per language behind a mutex, and an atomic
 * function pointer lets an observer hear of gaps from whichever thread does the lookup.
 */
#include "locale/Localize.h"

#include "locale/LanguageStore.h"
#include "locale/StringTable.h"

#include <QtCore/QMutex>

#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <atomic>
#include <memory>

namespace pennrook::locale {

namespace {

std::atomic<MissingTextObserver> missingTextObserver{nullptr};

// Example: in English, "bills.daysLeft" with a count of 1 has the category "one", so
// "bills.daysLeft#one" is tried first; with 5 the category is "other" and the plain key is read
// directly.
QString lookup(StringTables& tables, QStringView key, const LocalizeArg* args, qsizetype count,
               AppLanguage language)
{
    // The first argument that carries a number decides the form; later ones are just filled in.
    const LocalizeArg* counted = std::find_if(args, args + count, [](const LocalizeArg& a) { return a.count.has_value(); });
    if (counted == args + count) {
        // Every count text has forms in a translated table; one given its count as text would
        // read in one form whatever the number.
        if (count > 0)
            if (const MissingTextObserver observer = missingTextObserver.load(std::memory_order_acquire);
                observer && tables.isCountText(key))
                observer({key, language, false, true});
    } else {
        const QString category = pluralCategoryOfAmount(*counted->count, language);
        // "other" has no suffixed key, its text being the key's own. A form absent from the table
        // falls through to that text too, and the observer is not told.
        if (category != u"other") {
            const QString formKey = key + QChar(kPluralFormSeparator) + category;
            if (const QString* form = tables.table(language).find(formKey)) return fillPlaceholders(*form, args, count);
        }
    }
    const QString* text = tables.table(language).find(key);
    if (!text) {
        if (language != AppLanguage::en) text = tables.table(AppLanguage::en).find(key);
        if (const MissingTextObserver observer = missingTextObserver.load(std::memory_order_acquire))
            observer({key, language, text == nullptr});
    }
    if (!text) return fillPlaceholders(key.toString(), args, count);
    return count == 0 ? *text : fillPlaceholders(*text, args, count);
}

// One set of rules per language, made on first use. A made PluralRules is only read afterwards, and
// ICU's const calls are safe from several threads.
const ::icu::PluralRules* pluralRules(AppLanguage language)
{
    // The mutex guards both arrays. A failed build leaves its slot null but marked as tried, so it
    // is not attempted again and callers must handle a null result. The returned pointer outlives
    // the lock because a filled slot is never replaced.
    static QMutex mutex;
    static std::array<std::unique_ptr<::icu::PluralRules>, AppLanguage::count> rules;
    static std::array<bool, AppLanguage::count> tried{};
    QMutexLocker lock(&mutex);
    const size_t slot = size_t(language.index());
    if (!tried[slot]) {
        tried[slot] = true;
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray identifier = language.localeIdentifier().toUtf8();
        std::unique_ptr<::icu::PluralRules> made(
            ::icu::PluralRules::forLocale(::icu::Locale(identifier.constData()), status));
        if (U_SUCCESS(status)) rules[slot] = std::move(made);
    }
    return rules[slot].get();
}

// Copies the characters, so the result stays valid after ICU's string is gone, as the keywords of
// an enumeration are once it advances or is destroyed.
QString fromIcuText(const ::icu::UnicodeString& s) { return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length()); }

}  // namespace

QString pluralCategory(qint64 count, AppLanguage language)
{
    const ::icu::PluralRules* rules = pluralRules(language);
    if (!rules) return QStringLiteral("other");
    // ICU's whole-number overload takes 32 bits; clamping keeps a larger count from wrapping to an
    // unrelated number.
    return fromIcuText(rules->select(int32_t(std::clamp<qint64>(count, INT32_MIN, INT32_MAX))));
}

QString pluralCategoryOfAmount(double amount, AppLanguage language)
{
    // Whole amounts take the integer path, so 2.0 reads as 2, while 2.5 goes to ICU as a double.
    // Whole amounts of INT32_MAX or more also stay doubles and escape the clamp. NaN and infinity
    // fail this test and end as "other" below.
    if (amount == std::trunc(amount) && std::fabs(amount) < double(INT32_MAX)) return pluralCategory(qint64(amount), language);
    const ::icu::PluralRules* rules = pluralRules(language);
    if (!rules || !std::isfinite(amount)) return QStringLiteral("other");
    return fromIcuText(rules->select(amount));
}

QStringList pluralCategories(AppLanguage language)
{
    QStringList out;
    const ::icu::PluralRules* rules = pluralRules(language);
    UErrorCode status = U_ZERO_ERROR;
    // Without rules the enumeration is null and the list comes out as "other" alone.
    const std::unique_ptr<::icu::StringEnumeration> keywords(rules ? rules->getKeywords(status) : nullptr);
    if (keywords && U_SUCCESS(status))
        while (const ::icu::UnicodeString* keyword = keywords->snext(status)) {
            if (U_FAILURE(status)) break;
            out << fromIcuText(*keyword);
        }
    if (!out.contains(QStringLiteral("other"))) out << QStringLiteral("other");
    return out;
}

MissingTextObserver setMissingTextObserver(MissingTextObserver observer)
{
    // Swapping in one atomic step hands the caller the exact observer it displaced, which it can
    // put back later.
    return missingTextObserver.exchange(observer, std::memory_order_acq_rel);
}

// `done` marks the end of the template already written out. In "Hi {name}, {x}" with just name =
// "Ann", the match appends "Hi " and "Ann" and moves `done` to 9; "{x}" has no argument and leaves
// it there, so the final append copies ", {x}" unchanged.
QString fillPlaceholders(const QString& text, const LocalizeArg* args, qsizetype count)
{
    if (count == 0) return text;
    const QStringView view(text);
    qsizetype open = view.indexOf(u'{');
    if (open < 0) return text;

    QString out;
    out.reserve(text.size() + 16);
    qsizetype done = 0;
    while (open >= 0) {
        const qsizetype close = view.indexOf(u'}', open + 1);
        // An opening brace that is never closed ends the search, and the rest is kept as plain
        // text.
        if (close < 0) break;
        const qsizetype nextOpen = view.indexOf(u'{', open + 1);
        if (nextOpen >= 0 && nextOpen < close) {  // "{ {name}": the inner brace starts the placeholder
            open = nextOpen;
            continue;
        }
        const QStringView name = view.sliced(open + 1, close - open - 1);
        const LocalizeArg* match = nullptr;
        for (qsizetype i = 0; i < count; ++i)
            if (args[i].name == name) {
                // With two arguments of the same name, the first wins.
                match = &args[i];
                break;
            }
        if (match) {
            out += view.sliced(done, open - done);
            out += match->value;
            done = close + 1;
        }
        // The search goes on in the template, not in `out`, which is why inserted values are never
        // scanned for braces.
        open = view.indexOf(u'{', close + 1);
    }
    // Nothing was replaced, so `out` is still empty and the template itself is the answer.
    if (done == 0) return text;
    out += view.sliced(done);
    return out;
}

QString localizeIn(StringTables& tables, QStringView key, std::initializer_list<LocalizeArg> args,
                   AppLanguage language)
{
    return lookup(tables, key, args.begin(), qsizetype(args.size()), language);
}

QString localize(QStringView key, std::initializer_list<LocalizeArg> args, AppLanguage language)
{
    return lookup(StringTables::shared(), key, args.begin(), qsizetype(args.size()), language);
}

QString localize(QStringView key, const QList<LocalizeArg>& args, AppLanguage language)
{
    return lookup(StringTables::shared(), key, args.constData(), args.size(), language);
}

QString localize(QStringView key, std::initializer_list<LocalizeArg> args)
{
    return lookup(StringTables::shared(), key, args.begin(), qsizetype(args.size()), LanguageStore::shared().language());
}

QString localize(QStringView key, const QList<LocalizeArg>& args)
{
    return lookup(StringTables::shared(), key, args.constData(), args.size(), LanguageStore::shared().language());
}

QString localizeAsWord(QStringView key)
{
    // Read once, so that the text and the rule on capitals belong to the same language.
    const AppLanguage language = LanguageStore::shared().language();
    const QString title = lookup(StringTables::shared(), key, nullptr, 0, language);
    return language.capitalisesNouns() ? title : title.toLower();
}

QString joinSentences(const QString& first, const QString& second, AppLanguage language)
{
    // An empty half returns the other alone, without a stray space at either end.
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    const bool runOn = language == AppLanguage::ja || language == AppLanguage::zhHans || language == AppLanguage::zhHant;
    if (runOn) return first + second;
    return first + u' ' + second;
}

QString joinSentences(const QString& first, const QString& second)
{
    return joinSentences(first, second, LanguageStore::shared().language());
}

}  // namespace pennrook::locale
