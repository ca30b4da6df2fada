/*
 * Keeps past daily currency rates in a file and feeds them, with today's rates, into a
 * currency::FxContext. When the price service stores quotes, recordQuotes adds them to the history
 * under today's key and publishes the result. refresh publishes what is already held, applies the
 * document's currency choices, then has refreshRatesInUse fetch quotes and missing past days.
 * Every update callback copies the rates held and replaces only its own fields, so one step does
 * not wipe out another's.
 */
#include "store/prices/FxHistory.h"

#include "currency/Currency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/BaseCurrency.h"
#include "model/currency/CurrencySettings.h"
#include "model/assets/PriceReplies.h"
#include "model/currency/CurrencyLists.h"
#include "platform/JsonReader.h"
#include "platform/OwnerOnlyFiles.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "store/AppDataStore.h"
#include "store/prices/PriceFiles.h"
#include "store/prices/PriceService.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>

namespace pennrook::store {

namespace {

currency::FxQuoteMap fxQuotesOf(const PriceService& prices)
{
    currency::FxQuoteMap out;
    for (const auto& q : prices.quotes())
        if (q.symbol.startsWith(QLatin1String("fx:"))) out.insert(q.symbol, {q.price, q.status});
    return out;
}

QHash<QString, double> ownRatesOf(const model::AppData& document)
{
    // A document without rates gives an empty map, which applyDocumentCurrencies publishes too,
    // clearing the rates of the document before it.
    QHash<QString, double> own;
    if (document.currencyRates)
        for (auto it = document.currencyRates->cbegin(); it != document.currencyRates->cend(); ++it)
            own.insert(it.key(), *it);
    return own;
}

}  // namespace

FxHistory::FxHistory(PriceService& prices, server::APIClient& client, QString file, currency::FxContext& context,
                     QObject* parent)
    : QObject(parent), m_prices(prices), m_client(client), m_context(context), m_file(std::move(file))
{
    load();
    // The price service records today's rates here after each refresh, before it saves its cache.
    connect(&m_prices, &PriceService::quotesStored, this, &FxHistory::recordQuotes, Qt::DirectConnection);
    // For a context other than the shared one, a newly assigned display currency is passed on from
    // here; the shared one gets no connection.
    if (&m_context != &currency::FxContext::shared())
        connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::displayCurrencyAssigned, this,
                [this] { applyDisplayCurrency(); });
}

FxHistory& FxHistory::shared()
{
    // Never deleted, so no destructor runs at exit while other statics are being torn down.
    static FxHistory* const history = new FxHistory(PriceService::shared(), server::APIClient::shared(), defaultFile());
    return *history;
}

QString FxHistory::defaultFile()
{
    const QString base = server::LocalAccountStorage::baseDirectory();
    if (base.isEmpty()) return {};
    return QDir(base).filePath(kFileName);
}

QString FxHistory::today() const
{
    // A set m_today replaces the clock for both recording and fetching, so the two agree on the
    // day.
    return m_today ? m_today() : currency::FxRates::dayKey(QDateTime::currentDateTime());
}

void FxHistory::load()
{
    if (auto decoded = readPriceFileAs<currency::FxHistoryData>(m_file)) m_data = std::move(*decoded);
    // Without this the shared rates would know no past day until the history next changes, and
    // every past-dated amount would convert at today's rate.
    if (!m_data.rates.isEmpty()) takeDaysIntoRates();
}

void FxHistory::takeDaysIntoRates()
{
    // Built before the update, whose callback runs under the lock, so the lock is held only for a
    // copy and an assignment.
    const auto days = m_data.dayLists();
    m_context.update([&days](const currency::FxRates& held) {
        currency::FxRates next = held;
        next.days = days;
        return next;
    });
}

void FxHistory::save()
{
    // Without a path the history lives in memory only. A failed write is not reported either:
    // m_data stays whole and goes with the next save.
    if (m_file.isEmpty()) return;
    auto bytes = platform::encodeJson(m_data);
    if (!bytes) return;
    if (!platform::ensureOwnerOnlyDir(QFileInfo(m_file).absolutePath())) return;
    (void)platform::writeOwnerOnlyFile(m_file, *bytes);
}

bool FxHistory::record(const currency::FxQuoteMap& quotes, const QString& day)
{
    const bool changed = m_data.record(quotes, day);
    if (changed) save();
    return changed;
}

QCoro::Task<bool> FxHistory::fetchHistory(QStringList codes, int days)
{
    // Taken once, so a run that crosses midnight marks its codes with the day it began, and they
    // are asked for again on the new day.
    const QString day = today();
    QStringList unique;
    // Upper case comes before the comparison: "eur" and "EUR" become one request.
    for (const QString& c : codes)
        if (!unique.contains(c.toUpper())) unique.append(c.toUpper());
    std::sort(unique.begin(), unique.end());

    bool changed = false;
    for (const QString& code : unique) {
        // The mark holds the code and day but not the span: a second call today asking for more
        // days sends no request for a code already answered.
        if (code == locale::baseCurrencyCode() || m_data.fetchedToday(code, day)) continue;
        auto request = server::APIRequest::get(QStringLiteral("/api/prices/history"))
                           .withQuery({{QStringLiteral("symbol"), QStringLiteral("fx:") + code},
                                       {QStringLiteral("days"), QString::number(days)}});
        auto reply = co_await m_client.request<model::assets::PriceHistoryResponse>(std::move(request));
        if (!reply) continue;  // asked again on the next run
        // Set only after a reply, and even when the reply brings no new points, so an empty answer
        // is not requested again today.
        m_data.fetchedOn.insert(code, day);
        QList<currency::FxHistoryPoint> points;
        points.reserve(reply->points.size());
        for (const auto& p : reply->points) points.append({p.date, p.price});
        if (m_data.addPoints(code, points)) changed = true;
    }
    // Saved even when no rate changed, because the fetch marks may have. The caller publishes the
    // new days; this method does not.
    save();
    co_return changed;
}

void FxHistory::recordQuotes()
{
    const currency::FxQuoteMap quotes = fxQuotesOf(m_prices);
    const QString day = today();
    const bool historyChanged = record(quotes, day);
    const QHash<QString, double> todays = currency::todayRates(quotes);
    // The day lists are rebuilt only when the history changed; otherwise the update leaves the
    // held days as they are.
    const auto days = historyChanged ? std::optional(m_data.dayLists()) : std::nullopt;
    // Asked before the update: the display currency reads the shared rates, whose lock the update holds.
    const QString main = currency::displayCurrencyCode().toUpper();
    m_context.update([&](const currency::FxRates& held) {
        currency::FxRates next = held;
        next.main = main;
        next.today = todays;
        next.todayDate = day;
        if (days) next.days = *days;
        return next;
    });
}

void FxHistory::applyDisplayCurrency()
{
    m_context.applyDisplayCurrency(locale::AmountDisplayStore::shared().currencyCode());
}

void FxHistory::applyDocumentCurrencies(const std::optional<model::AppData>& document)
{
    if (!document) return;
    auto& display = locale::AmountDisplayStore::shared();
    // With the display on "usd" and a document on "EUR", "EUR" differs from "USD" and is looked
    // up, then becomes the display currency. A code the lookup does not know leaves the display
    // alone.
    if (document->mainCurrency && *document->mainCurrency != display.currencyCode().toUpper()
        && currency::Currency::lookup(*document->mainCurrency))
        display.setCurrencyCode(*document->mainCurrency);
    const QHash<QString, double> own = ownRatesOf(*document);
    m_context.update([&own](const currency::FxRates& held) {
        currency::FxRates next = held;
        next.own = own;
        return next;
    });
}

QStringList FxHistory::currenciesInUse(const std::optional<model::AppData>& document)
{
    return model::currency::currenciesInUse(document, locale::AmountDisplayStore::shared().currencyCode());
}

QCoro::Task<> FxHistory::refreshRatesInUse(QPointer<app::DocumentView> document)
{
    if (!document) co_return;
    // The codes are copied out before the first suspension; the document is not touched after it
    // and may go away meanwhile.
    const QStringList codes = currenciesInUse(document->state());
    if (codes.isEmpty()) co_return;
    QStringList symbols;
    for (const QString& c : codes) symbols.append(QStringLiteral("fx:") + c.toUpper());
    // Quotes come first: storing them runs recordQuotes, which publishes today's rates before the
    // slower requests for past days, one per currency.
    co_await m_prices.refresh(symbols);
    const bool changed = co_await fetchHistory(codes, kHistoryDays);
    if (changed) takeDaysIntoRates();
}

QCoro::Task<> FxHistory::refresh(QPointer<AppDataStore> store)
{
    // Runs before the store is checked, so rates already held are published without waiting for
    // the network, even with no store.
    recordQuotes();
    if (!store) co_return;
    applyDocumentCurrencies(store->state());
    // A document that names no main currency takes the display currency, unless that is the base
    // currency or the session is no longer current.
    if (store->state() && !store->state()->mainCurrency) {
        const QString code = locale::AmountDisplayStore::shared().currencyCode().toUpper();
        if (code != locale::baseCurrencyCode() && store->isSessionCurrent()) {
            // The code is captured by value, so the change does not depend on this block's local
            // variable.
            AppDataStore::Change change = [code](const model::AppData& document) {
                return model::currency::withMainCurrency(document, code);
            };
            co_await store->commit(std::move(change));
        }
    }
    // The store may have been destroyed during the commit; the QPointer is then null, and
    // refreshRatesInUse returns at once.
    QPointer<app::DocumentView> document(store.data());
    co_await refreshRatesInUse(document);
}

}  // namespace pennrook::store

#include "moc_FxHistory.cpp"
