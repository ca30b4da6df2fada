/*
 * Collects the currency codes a document uses or may offer, values wallet lines at the current
 * rates, and writes a backup for a currency switch. The free functions and KeptCurrencyLists end
 * in the same two helpers, inUseWith and availableWith, and differ only in how they obtain the
 * codes of the spending entries. inUseWith drops the base currency, so the functions built on it
 * have to bring that code back where it matters. Codes the user added are kept as one
 * comma-separated text per account.
 */
#include "model/currency/CurrencyLists.h"

#include "currency/Currency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/BaseCurrency.h"
#include "model/document/BackupArchive.h"
#include "model/calendar/Clock.h"
#include "model/document/CreditLineOperations.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace pennrook::model::currency {

namespace {

void appendOnce(QStringList& list, const QString& code)
{
    if (!list.contains(code)) list.append(code);
}

// A card without a currency does not count, though the wallet sums below treat such a line as the
// main currency's.
bool holdsIdrCard(const std::optional<AppData>& document)
{
    if (!document) return false;
    return std::any_of(document->creditLines.cbegin(), document->creditLines.cend(),
                       [](const CreditLine& l) {
                           return l.currency && l.currency->toUpper() == locale::baseCurrencyCode();
                       });
}

// The entries' foreign currencies in capitals, each once, in the order they first come.
QStringList entryCurrencyCodes(const QList<SpendingEntry>& entries)
{
    // Entries repeat a few codes: each code as written is put in capitals once.
    QStringList codes;
    // Holds the codes as spelled in the entries, apart from the converted ones: "usd", "USD",
    // "usd" converts two spellings, skips the third entry and leaves the single code "USD".
    QStringList written;
    for (const SpendingEntry& entry : entries) {
        if (!entry.foreignCurrency || written.contains(*entry.foreignCurrency)) continue;
        written.append(*entry.foreignCurrency);
        appendOnce(codes, entry.foreignCurrency->toUpper());
    }
    return codes;
}

QStringList inUseWith(const std::optional<AppData>& document, const QString& displaySetting, const QStringList& entryCodes)
{
    QStringList codes;
    if (document) {
        for (const CreditLine& line : document->creditLines)
            if (line.currency) appendOnce(codes, line.currency->toUpper());
        for (const QString& code : entryCodes) appendOnce(codes, code);
        if (document->mainCurrency) appendOnce(codes, *document->mainCurrency);
    }
    // Outside the document check, so the display setting is listed even when there is no document.
    appendOnce(codes, displaySetting.toUpper());
    // Removal comes after all the appends, so the base code goes whichever source named it. A card
    // in "usd", an entry in EUR and the base currency as display setting give EUR, USD.
    codes.removeAll(locale::baseCurrencyCode());
    std::sort(codes.begin(), codes.end());
    return codes;
}

QStringList availableWith(const std::optional<AppData>& document, const DisplayCodes& codes, const QStringList& added,
                          QStringList candidates)
{
    if (document && document->currencyRates) {
        QStringList own;
        for (const QString& c : document->currencyRates->keys()) own.append(c.toUpper());
        // Sorted after the conversion to capitals, because a lower-case "eur" would sort behind
        // "USD".
        std::sort(own.begin(), own.end());
        candidates += own;
    }
    candidates += added;
    // The codes in use arrive without the base currency, so a card kept in it has to put it back
    // on offer.
    if (holdsIdrCard(document)) candidates.append(locale::baseCurrencyCode());

    // The display currency is always first; a later mention of the same code is skipped. After it
    // come the codes in use, those with an own rate, the added ones and the base currency.
    QStringList out{codes.display.toUpper()};
    for (const QString& c : candidates) appendOnce(out, c);
    return out;
}

}  // namespace

QStringList currenciesInUse(const std::optional<AppData>& document, const QString& displaySetting)
{
    return inUseWith(document, displaySetting, document ? entryCurrencyCodes(document->spendingEntries) : QStringList());
}

QStringList availableCurrencyCodes(const std::optional<AppData>& document, const DisplayCodes& codes, const QStringList& added)
{
    return availableWith(document, codes, added, currenciesInUse(document, codes.setting));
}

QStringList KeptCurrencyLists::inUse(const std::optional<AppData>& document, const QString& displaySetting)
{
    if (!document) return inUseWith(document, displaySetting, {});
    // Only the scan of the entries goes through m_entryCodes. Cards, main currency and display
    // setting are read again on each call, so a change to them shows without touching what is
    // kept.
    const QStringList& entryCodes =
        m_entryCodes.get({document->spendingEntries}, [](const auto& entries) { return entryCurrencyCodes(entries.list); });
    return inUseWith(document, displaySetting, entryCodes);
}

QStringList KeptCurrencyLists::available(const std::optional<AppData>& document, const DisplayCodes& codes,
                                         const QStringList& added)
{
    return availableWith(document, codes, added, inUse(document, codes.setting));
}

QStringList suggestedCurrencyCodes(const std::optional<AppData>& document, const DisplayCodes& codes)
{
    QStringList out{codes.display.toUpper()};
    for (const QString& c : currenciesInUse(document, codes.setting)) appendOnce(out, c);
    // The fixed codes only fill up the list: one that is already there keeps its earlier place.
    for (const char* c : {"USD", "EUR", "GBP", "SGD", "THB", "JPY", "AUD", "IDR"}) appendOnce(out, QString::fromLatin1(c));
    return out;
}

bool usesMultipleCurrencies(const std::optional<AppData>& document, const DisplayCodes& codes, const QStringList& added)
{
    const QString display = codes.display.toUpper();
    // Asked first because it needs no walk through the document's entries. Empty codes are
    // ignored.
    if (std::any_of(added.cbegin(), added.cend(), [&](const QString& c) { return !c.isEmpty() && c.toUpper() != display; }))
        return true;
    const QStringList inUse = currenciesInUse(document, codes.setting);
    if (std::any_of(inUse.cbegin(), inUse.cend(), [&](const QString& c) { return c != display; })) return true;
    if (display == locale::baseCurrencyCode()) return false;
    // Needed because currenciesInUse leaves the base currency out: with USD displayed and a single
    // card in the base currency, the list above holds USD alone, and only this check finds the
    // second currency.
    return holdsIdrCard(document);
}

QString addedCurrencyCodesKey(const QString& accountKeyOrSignedOut)
{
    return QStringLiteral("currency.added.") + accountKeyOrSignedOut;
}

QStringList loadAddedCurrencyCodes(const platform::UserDefaults& defaults, const QString& accountKeyOrSignedOut)
{
    const QString text = defaults.stringValue(addedCurrencyCodesKey(accountKeyOrSignedOut)).value_or(QString());
    // Skipping empty parts makes a missing or empty text an empty list; a plain split would give
    // one empty code.
    return text.split(u',', Qt::SkipEmptyParts);
}

void saveAddedCurrencyCodes(platform::UserDefaults& defaults, const QString& accountKeyOrSignedOut, const QStringList& codes)
{
    defaults.setString(addedCurrencyCodesKey(accountKeyOrSignedOut), codes.join(u','));
}

double walletLineBalance(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    double value = line.totalLimit;
    // With a current rate the limit is taken in the card's own currency and converted at that
    // rate; without one, totalLimit stands as stored. A limit of 100 at 16,000 with 400,000 spent
    // leaves 1,600,000 - 400,000 = 1,200,000.
    if (line.currency)
        if (const auto rate = rates.currentRate(line.currency->toUpper())) value = limitInCardCurrency(line, rates) * *rate;
    return value - totalAtCurrentRate(line, rates);
}

double mainCurrencyWalletTotal(const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    // The exact opposite of the test in foreignWalletTotals, so a line lands in one of the two
    // results and never in both. Change them together. rates.main is compared as it is and must be
    // in capitals.
    for (const CreditLine& line : lines)
        if (!line.currency || line.currency->toUpper() == rates.main) sum += walletLineBalance(line, rates);
    return sum;
}

QList<assets::CurrencyTotal> foreignWalletTotals(const QList<CreditLine>& lines,
                                                       const pennrook::currency::FxRates& rates)
{
    QList<assets::CurrencyTotal> out;
    for (const CreditLine& line : lines) {
        if (!line.currency) continue;
        const QString code = line.currency->toUpper();
        if (code == rates.main) continue;
        const double balance = walletLineBalance(line, rates);
        const auto r = rates.currentRate(code);
        // Gives one record per line, so two wallets in USD yield two. The amount is the balance
        // divided by the rate; without a rate above zero the base balance serves as both figures.
        out.append({code, r && *r > 0 ? balance / *r : balance, balance});
    }
    return out;
}

std::optional<QString> currencySwitchBackupName(const QString& code, const QDateTime& now)
{
    // The code becomes part of a file name: only a code of the table, in its own upper-case form.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{3}$"));
    const QString upper = code.toUpper();
    if (!form.match(upper).hasMatch() || !pennrook::currency::Currency::lookup(upper)) return std::nullopt;
    QString stamp = calendar::isoStamp(now);
    // Windows does not allow colons in file names, so a time such as 10:15:00 becomes 10-15-00.
    stamp.replace(u':', u'-');
    return QStringLiteral("before-") + upper + u'-' + stamp + QStringLiteral(".json");
}

bool writeCurrencySwitchBackup(const AppData& document, const QString& code, const QString& folder, const QDateTime& now)
{
    const auto name = currencySwitchBackupName(code, now);
    // An empty folder must stop here, since QDir takes an empty path as the working directory and
    // the backup would land there.
    if (!name || folder.isEmpty()) return false;
    BackupArchive archive;
    archive.exportedAt = calendar::isoStamp(now);
    archive.data = document;
    // Encoding comes before the folder is made, so a document that can't be encoded leaves nothing
    // on disk. Each failing step returns false, and true means the file was written.
    auto bytes = platform::encodeJson(archive);
    if (!bytes) return false;
    if (!platform::ensureOwnerOnlyDir(folder)) return false;
    return platform::writeOwnerOnlyFile(QDir(folder).filePath(*name), *bytes).has_value();
}

}  // namespace pennrook::model::currency
