/*
 * Fetches quotes, merges them into one map keyed by symbol, saves that map and turns it into new
 * asset values. A full refresh gathers symbols from the document, requests them, makes a second
 * request for "fx:" symbols the merged result still lacks, then merges, records time and currency,
 * saves and, in direct mode, commits to the store. Other code can run at each suspended request,
 * so replies go into m_quotes as it stands afterwards, and the store is held by a QPointer that is
 * tested again. Dismissals take their own path, loaded when the active account turns out to
 * differ.
 */
#include "store/prices/PriceService.h"

#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "model/assets/PriceCacheFile.h"
#include "model/assets/PriceUpdates.h"
#include "model/assets/Valuation.h"
#include "model/currency/CurrencyLists.h"
#include "platform/ActiveAccount.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "store/prices/PriceFiles.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace pennrook::store {

namespace {

Q_LOGGING_CATEGORY(lcPrices, "pennrook.prices")

using model::assets::Quote;
using model::assets::QuotesResponse;

// std::unique drops only neighbouring repeats, so the sort must come first: "fx:USD", "fx:EUR",
// "fx:USD" becomes "fx:EUR", "fx:USD".
QStringList sortedUnique(QStringList list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// A symbol with "," cannot travel in the comma-joined "symbols" item: it would arrive as two.
QStringList withoutListBreakers(const QStringList& symbols)
{
    QStringList out;
    for (const QString& s : symbols) {
        if (s.contains(u',')) {
            qCWarning(lcPrices) << "Not asking for a symbol that holds a comma:" << s;
            continue;
        }
        out.append(s);
    }
    return out;
}

// False for an empty path, which is how a service without a cache file runs through save() without
// touching the disk. The folder is made before the file because the first save may find none.
bool writePrivate(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty()) return false;
    if (!platform::ensureOwnerOnlyDir(QFileInfo(path).absolutePath())) return false;
    return platform::writeOwnerOnlyFile(path, bytes).has_value();
}

}  // namespace

PriceService::PriceService(server::APIClient& client, QString cacheFile, platform::UserDefaults* defaults,
                           currency::FxQuotes* mirror, currency::FxContext* rates, QObject* parent)
    : app::PriceQuotes(parent),
      m_client(client),
      m_defaults(defaults ? *defaults : platform::UserDefaults::standard()),
      m_mirror(mirror),
      m_rates(rates),
      m_cacheFile(std::move(cacheFile))
{
    // load() assigns the members directly instead of using the setters: no observer can be
    // connected yet. It needs m_defaults, m_mirror and m_cacheFile, which are set by then.
    load();
    platform::ActiveAccount::follow(this, [this] { accountChanged(); });
}

PriceService::~PriceService() = default;

PriceService& PriceService::shared()
{
    // The object is held by a static pointer and never deleted, so its destructor does not run
    // while the process tears down its statics and the reference stays valid until the end.
    static PriceService* const service = new PriceService(server::APIClient::shared(), defaultCacheFile());
    return *service;
}

QString PriceService::defaultCacheFile()
{
    const QString base = server::LocalAccountStorage::baseDirectory();
    if (base.isEmpty()) return {};
    return QDir(base).filePath(kCacheFileName);
}

void PriceService::load()
{
    // Anything but "review", an unset key included, means direct mode.
    m_mode = m_defaults.stringValue(kModeKey) == QStringLiteral("review") ? Mode::review : Mode::direct;
    if (auto file = readPriceFileAs<model::assets::PriceCacheFile>(m_cacheFile)) {
        m_quotes = std::move(file->quotes);
        m_fetchedAt = file->fetchedAt;
        // Dismissals kept in this shared file by older builds cannot be told apart by account;
        // they are left behind rather than shown to whoever is signed in now.
    }
    // This runs even when no cache was read; the mirror then receives an empty set and matches
    // m_quotes from the start.
    if (m_mirror) {
        currency::FxQuoteMap fx;
        for (const Quote& q : m_quotes)
            if (q.symbol.startsWith(QLatin1String("fx:"))) fx.insert(q.symbol, {q.price, q.status});
        m_mirror->setQuotes(std::move(fx));
    }
}

// ---- State -----------------------------------------------------------------------------------------

void PriceService::setQuotes(QuoteMap quotes)
{
    if (quotes == m_quotes) return;
    m_quotes = std::move(quotes);
    // The mirror is updated before the signal, so a slot that formats money on quotesChanged
    // already converts with the new rates.
    if (m_mirror) {
        currency::FxQuoteMap fx;
        for (auto it = m_quotes.cbegin(); it != m_quotes.cend(); ++it)
            if (it.key().startsWith(QLatin1String("fx:"))) fx.insert(it.key(), {it->price, it->status});
        m_mirror->setQuotes(std::move(fx));
    }
    Q_EMIT quotesChanged();
}

void PriceService::setFetchedAt(std::optional<QDateTime> value)
{
    if (value == m_fetchedAt) return;
    m_fetchedAt = std::move(value);
    Q_EMIT fetchedAtChanged();
}

void PriceService::setIsRefreshing(bool value)
{
    if (value == m_isRefreshing) return;
    m_isRefreshing = value;
    Q_EMIT isRefreshingChanged();
}

void PriceService::setLastError(std::optional<QString> value)
{
    if (value == m_lastError) return;
    m_lastError = std::move(value);
    Q_EMIT lastErrorChanged();
}

void PriceService::setRefreshedCurrency(std::optional<QString> value)
{
    if (value == m_refreshedCurrency) return;
    m_refreshedCurrency = std::move(value);
    Q_EMIT refreshedCurrencyChanged();
}

void PriceService::setMode(Mode mode)
{
    const bool changed = mode != m_mode;
    m_mode = mode;
    m_defaults.setString(kModeKey, mode == Mode::review ? QStringLiteral("review") : QStringLiteral("direct"));
    if (changed) Q_EMIT modeChanged();
}

QString PriceService::dismissalsFile() const
{
    // The outer optional is empty until an account has been looked up, the inner one while nobody
    // is signed in; both give no path. The folder below is that of the account active now, so
    // followActiveAccount() has to run first.
    if (!m_ignoredAccount || !*m_ignoredAccount) return {};
    const QString folder = server::LocalAccountStorage::accountDirectory();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kDismissalsFileName);
}

void PriceService::followActiveAccount() const
{
    const std::optional<QString> active = server::LocalAccountStorage::activeAccountKey();
    // While signed out, m_ignoredAccount holds an empty inner optional that equals `active`, so
    // repeated calls return here without reading a file again.
    if (m_ignoredAccount && *m_ignoredAccount == active) return;
    m_ignoredAccount = active;
    // Cleared before the read, because an account without a dismissals file would otherwise go on
    // showing those of the previous one. m_ignoredAccount is set earlier still, since
    // dismissalsFile() depends on it.
    m_ignored.clear();
    if (auto d = readPriceFileAs<PriceDismissals>(dismissalsFile())) m_ignored = std::move(d->ignored);
}

const QMap<QString, QString>& PriceService::ignored() const
{
    followActiveAccount();
    return m_ignored;
}

void PriceService::setIgnored(QMap<QString, QString> value)
{
    followActiveAccount();
    if (value == m_ignored) return;
    m_ignored = std::move(value);
    Q_EMIT ignoredChanged();
}

void PriceService::accountChanged()
{
    // Taken from the member and not through ignored(), which would switch to the new account first
    // and leave nothing to compare.
    const QMap<QString, QString> before = m_ignored;
    followActiveAccount();
    if (before != m_ignored) Q_EMIT ignoredChanged();
}

void PriceService::save()
{
    // The last member stays empty because dismissals go to the account's own file below.
    model::assets::PriceCacheFile file{m_quotes, m_fetchedAt, {}};
    if (auto bytes = platform::encodeJson(file)) writePrivate(m_cacheFile, *bytes);

    followActiveAccount();
    const QString dismissals = dismissalsFile();
    // An empty set is written only over an existing file: that erases dismissals that were
    // cleared, while an account that never dismissed anything gets no file.
    if (dismissals.isEmpty() || (m_ignored.isEmpty() && !QFileInfo::exists(dismissals))) return;
    if (auto bytes = platform::encodeJson(PriceDismissals{m_ignored})) writePrivate(dismissals, *bytes);
}

QString PriceService::today() const { return m_today ? m_today() : model::assets::pricingTodayKey(); }

QString PriceService::displayCurrency() const { return locale::AmountDisplayStore::shared().currencyCode(); }

// ---- Refresh -----------------------------------------------------------------------------------------

QStringList PriceService::symbolsToFetch(const QList<model::Asset>& assets) const
{
    QStringList symbols = model::assets::refreshSymbols(assets, locale::baseCurrencyCode());
    const QString display = displayCurrency();
    if (display != locale::baseCurrencyCode()) symbols.append(QStringLiteral("fx:") + display.toUpper());
    return sortedUnique(symbols);
}

QStringList PriceService::missingFxAfter(const QList<Quote>& collected) const
{
    // Works on a copy, so the currencies of quotes just received can be checked for rates before
    // anything is stored. A collected quote replaces the cached one of the same symbol, as it will
    // in mergeQuotes().
    QuoteMap merged = m_quotes;
    for (const Quote& q : collected) merged.insert(q.symbol, q);
    return model::assets::missingFxSymbols(merged, locale::baseCurrencyCode());
}

// The list is taken by value because the coroutine can outlive the caller's own list while it
// waits for the reply.
QCoro::Task<std::expected<QList<Quote>, server::APIError>> PriceService::getQuotes(QStringList symbols)
{
    auto request = server::APIRequest::get(QStringLiteral("/api/prices"))
                       .withQuery({{QStringLiteral("symbols"), symbols.join(u',')}});
    auto reply = co_await m_client.request<QuotesResponse>(std::move(request));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    co_return std::move(reply->quotes);
}

QCoro::Task<std::expected<QList<Quote>, server::APIError>> PriceService::postQuotes(QStringList symbols)
{
    const model::assets::PriceRefreshBody body{symbols};
    auto request = server::APIRequest::post(QStringLiteral("/api/prices")).withBody(body);
    auto reply = co_await m_client.request<QuotesResponse>(std::move(request));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    co_return std::move(reply->quotes);
}

void PriceService::mergeQuotes(const QList<Quote>& collected)
{
    QuoteMap merged = m_quotes;
    for (const Quote& q : collected) merged.insert(q.symbol, q);
    setQuotes(std::move(merged));
    // Sent even when setQuotes() found nothing new, so unchanged rates can still be recorded under
    // a new day. It must follow setQuotes(), as a directly connected slot reads the quotes at
    // once.
    Q_EMIT quotesStored();
}

QCoro::Task<> PriceService::refresh(QStringList symbols)
{
    QStringList wanted = symbols + model::assets::missingFxSymbols(m_quotes, locale::baseCurrencyCode());
    const QString display = displayCurrency();
    if (display != locale::baseCurrencyCode()) wanted.append(QStringLiteral("fx:") + display.toUpper());
    QStringList ask;
    for (const QString& s : withoutListBreakers(wanted)) {
        const auto cached = m_quotes.constFind(s);
        // A cached quote without a price counts as missing and is asked for again; one with a
        // price is left alone however old it is.
        if (cached == m_quotes.cend() || !cached->price) ask.append(s);
    }
    ask = sortedUnique(ask);
    if (ask.isEmpty()) co_return;

    QList<Quote> collected;
    // With 250 symbols the batches start at 0, 100 and 200, and mid() cuts the last one to the 50
    // that remain.
    for (qsizetype start = 0; start < ask.size(); start += kBatchSize) {
        const QStringList batch = ask.mid(start, kBatchSize);
        auto reply = co_await getQuotes(batch);
        if (!reply) {
            setLastError(reply.error().message());
            co_return;
        }
        collected += *reply;
    }
    const QStringList missing = withoutListBreakers(missingFxAfter(collected));
    if (!missing.isEmpty()) {
        auto reply = co_await getQuotes(missing);
        if (!reply) {
            setLastError(reply.error().message());
            co_return;
        }
        collected += *reply;
    }
    // The fetch time and the refreshed currency are left as they were, since only some symbols
    // were asked for; refreshIfStale() goes on judging by the last full refresh.
    mergeQuotes(collected);
    save();
}

QCoro::Task<> PriceService::refreshAll(QPointer<AppDataStore> store, bool force, DirectApply apply)
{
    // Nothing suspends between this test and setIsRefreshing(true), so on the one thread two calls
    // cannot both get past it to the requests.
    if (m_isRefreshing) co_return;
    if (!store || !store->state()) co_return;
    const model::AppData document = *store->state();
    QStringList list = symbolsToFetch(document.assets);
    for (const QString& code : model::currency::currenciesInUse(document, displayCurrency()))
        list.append(QStringLiteral("fx:") + code.toUpper());
    list = sortedUnique(list);
    // A forced refresh sends the symbols in a request body instead of a comma-joined query item,
    // so a symbol with a comma can stay in the list.
    if (!force) list = withoutListBreakers(list);

    // Own rates can move values without any quote, so direct mode still applies them here; the
    // fetch time is not touched because nothing was fetched.
    if (list.isEmpty()) {
        co_await applyInDirectMode(store, std::move(apply));
        co_return;
    }

    // Read before the requests, as the user may change the currency while they run. If USD was
    // asked for and EUR is shown by the end, "USD" is recorded and refreshIfStale() refreshes
    // again.
    const QString display = displayCurrency();
    setIsRefreshing(true);
    setLastError(std::nullopt);
    std::expected<QList<Quote>, server::APIError> reply;
    if (force)
        reply = co_await postQuotes(list);
    else
        reply = co_await getQuotes(list);
    if (!reply) {
        setLastError(reply.error().message());
        // Each exit from here on has to lower the flag, or later calls would return at the first
        // test.
        setIsRefreshing(false);
        co_return;
    }
    QList<Quote> collected = std::move(*reply);
    const QStringList missing = withoutListBreakers(missingFxAfter(collected));
    if (!missing.isEmpty()) {
        auto more = co_await getQuotes(missing);
        if (!more) {
            setLastError(more.error().message());
            setIsRefreshing(false);
            co_return;
        }
        collected += *more;
    }
    mergeQuotes(collected);
    setFetchedAt(m_now());
    setRefreshedCurrency(display);
    // Has to follow the merge and the new fetch time, because the cache file holds both.
    save();
    // The store may have been destroyed during the requests; the quotes are kept all the same.
    if (store) store->effects().scheduleWidgetSnapshot(store->state());

    // The flag stays up while the values are written, so another full refresh cannot start in the
    // middle of it.
    co_await applyInDirectMode(store, std::move(apply));
    setIsRefreshing(false);
}

QCoro::Task<> PriceService::applyInDirectMode(QPointer<AppDataStore> store, DirectApply apply)
{
    // The mode is read now and not when the refresh began, so a switch to review during the
    // requests keeps the new values out of the assets.
    if (m_mode != Mode::direct) co_return;
    if (apply)
        co_await apply();
    else
        co_await applyPrices(store);
}

QCoro::Task<> PriceService::refreshIfStale(QPointer<AppDataStore> store, DirectApply apply)
{
    // A fetch 299 s ago is still fresh, one 300 s ago is not. The refreshed currency is not saved
    // to disk, so the first call after a start refreshes even when the cached fetch time is
    // recent.
    if (m_refreshedCurrency && *m_refreshedCurrency == displayCurrency() && m_fetchedAt
        && m_fetchedAt->secsTo(m_now()) < kStaleSeconds)
        co_return;
    co_await refreshAll(store, false, std::move(apply));
}

// ---- History and search -------------------------------------------------------------------------------

QCoro::Task<QList<model::assets::PriceHistoryPoint>> PriceService::history(QString symbol, int days)
{
    auto request = server::APIRequest::get(QStringLiteral("/api/prices/history"))
                       .withQuery({{QStringLiteral("symbol"), symbol}, {QStringLiteral("days"), QString::number(days)}});
    auto reply = co_await m_client.request<model::assets::PriceHistoryResponse>(std::move(request));
    // The failure does not reach lastError, and the caller cannot tell it from a symbol without
    // points.
    if (!reply) co_return {};
    co_return std::move(reply->points);
}

QCoro::Task<std::expected<QList<model::assets::InstrumentHit>, server::APIError>> PriceService::search(QString query,
                                                                                                            QString kind)
{
    auto request = server::APIRequest::get(QStringLiteral("/api/instruments/search"))
                       .withQuery({{QStringLiteral("q"), query}, {QStringLiteral("kind"), kind}});
    auto reply = co_await m_client.request<model::assets::InstrumentSearchResponse>(std::move(request));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    co_return std::move(reply->hits);
}

QCoro::Task<std::optional<QList<model::assets::InstrumentHit>>> PriceService::searchInstruments(QString query,
                                                                                                    QString kind)
{
    auto found = co_await search(std::move(query), std::move(kind));
    // None stands for a failed search, an empty list for one that found nothing.
    if (!found) co_return std::nullopt;
    co_return std::move(*found);
}

// ---- Applying prices ----------------------------------------------------------------------------------

model::assets::OwnRates PriceService::ownRates() const { return m_rates ? m_rates->snapshot()->own : model::assets::OwnRates(); }

std::optional<model::assets::Valuation> PriceService::valuation(const model::Asset& asset) const
{
    return model::assets::assetValuation(asset, m_quotes, ownRates(), today(), locale::baseCurrencyCode());
}

QList<model::assets::PendingUpdate> PriceService::pendingUpdates(const QList<model::Asset>& assets) const
{
    return model::assets::pendingUpdates(assets, m_quotes, ownRates(), today(), ignored());
}

QList<model::assets::PendingUpdate> PriceService::changedValuations(const QList<model::Asset>& assets) const
{
    return model::assets::changedValuations(assets, m_quotes, ownRates(), today());
}

void PriceService::ignore(const QString& assetId, const QList<model::Asset>& assets)
{
    // Searches all changed valuations, not just the pending ones, so an asset dismissed earlier is
    // found too and its token is replaced by the one for its current valuation.
    const auto updates = changedValuations(assets);
    const auto it = std::find_if(updates.cbegin(), updates.cend(), [&](const auto& u) { return u.asset.id == assetId; });
    if (it == updates.cend()) return;
    // Edited as a copy, because setIgnored() compares it with the current map to decide whether to
    // tell observers.
    QMap<QString, QString> next = ignored();
    next.insert(assetId, model::assets::priceIgnoreToken(it->valuation));
    setIgnored(std::move(next));
    save();
}

QCoro::Task<> PriceService::applyPrices(QPointer<AppDataStore> store)
{
    if (!store || !store->state()) co_return;
    // This refers into the store's state, which can change during a suspension, so it must not be
    // used after the co_await.
    const QList<model::Asset>& assets = store->state()->assets;
    // Review mode leaves dismissed updates out; direct mode writes every changed value, whatever
    // was dismissed.
    auto updates = m_mode == Mode::review ? pendingUpdates(assets) : changedValuations(assets);
    co_await commitValuations(std::move(updates), store);
}

QCoro::Task<> PriceService::commitValuations(QList<model::assets::PendingUpdate> updates,
                                             QPointer<AppDataStore> store)
{
    if (updates.isEmpty() || !store) co_return;
    const QString stamp = model::calendar::isoStamp(m_now());
    const auto valuations = model::assets::valuationsById(updates);
    // Captures copies and works on the document it is handed, so the change depends neither on
    // this coroutine's locals nor on an earlier reading of the document. The single stamp gives
    // all assets of one commit the same time.
    AppDataStore::Change change = [valuations, stamp](const model::AppData& document) {
        return model::assets::applyValuations(document, valuations, stamp);
    };
    co_await store->commit(std::move(change));
}

}  // namespace pennrook::store

#include "moc_PriceService.cpp"
