#include "locale/Localize.h"

#include "locale/LanguageStore.h"
#include "locale/StringTable.h"

#include <atomic>

namespace pennrook::locale {

namespace {

std::atomic<MissingTextObserver> missingTextObserver{nullptr};

QString lookup(StringTables& tables, QStringView key, const LocalizeArg* args, qsizetype count,
               AppLanguage language)
{
    const QString* text = tables.table(language).find(key);
    if (!text) {
        if (language != AppLanguage::en) text = tables.table(AppLanguage::en).find(key);
        if (const MissingTextObserver observer = missingTextObserver.load(std::memory_order_acquire))
            observer({key, language, text == nullptr});
    }
    if (!text) return fillPlaceholders(key.toString(), args, count);
    return count == 0 ? *text : fillPlaceholders(*text, args, count);
}

}  // namespace

MissingTextObserver setMissingTextObserver(MissingTextObserver observer)
{
    return missingTextObserver.exchange(observer, std::memory_order_acq_rel);
}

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
                match = &args[i];
                break;
            }
        if (match) {
            out += view.sliced(done, open - done);
            out += match->value;
            done = close + 1;
        }
        open = view.indexOf(u'{', close + 1);
    }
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
    const AppLanguage language = LanguageStore::shared().language();
    const QString title = lookup(StringTables::shared(), key, nullptr, 0, language);
    return language.capitalisesNouns() ? title : title.toLower();
}

QString joinSentences(const QString& first, const QString& second, AppLanguage language)
{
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
