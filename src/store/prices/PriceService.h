#pragma once

#include "interface/PriceQuotes.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "model/document/Asset.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/PriceReplies.h"
#include "model/assets/Valuation.h"
#include "server/APIError.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <functional>
#include <optional>

namespace pennrook::platform {
class UserDefaults;
}
namespace pennrook::server {
class APIClient;
}

namespace pennrook::store {

class AppDataStore;

// The application's one price service: the quotes the server returned (kept in "prices.json",
// shared by every account on the computer), when the last full refresh completed and for which
// display currency, whether one runs, the last failed request's text, the review entries the
// signed-in account dismissed, and whether new prices go into the assets at once or wait for review.
//
// Every setter tells observers only of a real change. The quotes are mirrored into the currency
// layer's quotes, which money text converts with. Dismissals belong to one account's holdings: they
// are kept in that account's folder, and nobody else's are visible after a sign-out or a switch.
//
// Lives on the GUI thread. Requests suspend and resume there; every reply is merged into the quotes
// as they stand when it arrives, so overlapping refreshes never drop each other's quotes.
class PriceService : public app::PriceQuotes {
    Q_OBJECT
public:
    static constexpr int kBatchSize = 100;
    static constexpr int kStaleSeconds = 300;
    static inline const QString kModeKey = QStringLiteral("autoPrice.mode");
    static inline const QString kCacheFileName = QStringLiteral("prices.json");
    static inline const QString kDismissalsFileName = QStringLiteral("price-dismissals.json");

    // `cacheFile` empty: no file at all (the service works from memory). `defaults`: the standard
    // preferences unless given. `mirror`: where money text reads quotes (none in some tests).
    // `rates`: the rates whose own rates the valuations take (the process's unless given).
    PriceService(server::APIClient& client, QString cacheFile, platform::UserDefaults* defaults = nullptr,
                 currency::FxQuotes* mirror = &currency::FxQuotes::shared(),
                 currency::FxContext* rates = &currency::FxContext::shared(), QObject* parent = nullptr);
    ~PriceService() override;

    // The process's service, made on first use with the shared client and the default cache file.
    static PriceService& shared();
    // "prices.json" in the per-user data folder; empty when the system names no such folder (no
    // other folder stands in for it).
    static QString defaultCacheFile();

    // ---- State ------------------------------------------------------------------------------------
    const QuoteMap& quotes() const override { return m_quotes; }
    void setQuotes(QuoteMap quotes);
    const std::optional<QDateTime>& fetchedAt() const { return m_fetchedAt; }
    void setFetchedAt(std::optional<QDateTime> value);
    std::optional<QDateTime> lastFetch() const override { return m_fetchedAt; }
    bool isRefreshing() const override { return m_isRefreshing; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    std::optional<QString> lastFailure() const override { return m_lastError; }
    // The active account's dismissals (asset id → token); empty while nobody is signed in.
    const QMap<QString, QString>& ignored() const;
    void setIgnored(QMap<QString, QString> value);
    Mode mode() const override { return m_mode; }
    // Stores the mode and always writes "autoPrice.mode", changed or not.
    void setMode(Mode mode) override;
    const std::optional<QString>& refreshedCurrency() const { return m_refreshedCurrency; }
    QString cacheFile() const { return m_cacheFile; }

    // Writes the quotes and the refresh time to the cache file, and the active account's dismissals
    // to its folder; owner-only, atomically. Failures are silent.
    void save();
    // The signed-in account changed (sign-in, switch, sign-out): the dismissals shown are those of
    // the account now active, none while nobody is signed in. The service follows every change of
    // the active account by itself.
    void accountChanged();

    // ---- Refresh ----------------------------------------------------------------------------------
    // The symbols of a full refresh of these assets, sorted, without repeats.
    QStringList symbolsToFetch(const QList<model::Asset>& assets) const override;
    // Makes sure the symbols have a priced quote: asks for the missing ones in sorted GETs of at
    // most 100, then for the "fx:" keys their currencies need. All or nothing: a failed request
    // keeps none of this call's quotes. A symbol holding "," is never asked for (it would split
    // the list).
    QCoro::Task<> refresh(QStringList symbols) override;
    // Writes the new values in direct mode. The app hands in its own operation, which holds back
    // while the app is locked and keeps demonstration data in memory; without one, the store's
    // commit writes them.
    using DirectApply = std::function<QCoro::Task<>()>;
    // The full refresh of everything the document holds (POST when forced), then the new values
    // written into the assets in direct mode.
    QCoro::Task<> refreshAll(QPointer<AppDataStore> store, bool force, DirectApply apply = {});
    // The full refresh, unless the last one was for the same display currency less than 300 s ago.
    QCoro::Task<> refreshIfStale(QPointer<AppDataStore> store, DirectApply apply = {});

    // ---- History and search -----------------------------------------------------------------------
    // A symbol's daily prices, oldest first as the server sends them; empty on any failure.
    QCoro::Task<QList<model::assets::PriceHistoryPoint>> history(QString symbol, int days) override;
    QCoro::Task<std::expected<QList<model::assets::InstrumentHit>, server::APIError>> search(QString query,
                                                                                                  QString kind);
    QCoro::Task<std::optional<QList<model::assets::InstrumentHit>>> searchInstruments(QString query,
                                                                                          QString kind) override;

    // ---- Applying prices --------------------------------------------------------------------------
    // Valuations take the quotes and, where the user set one, the own rate of a currency (the
    // shared rates' own), as every other figure of that currency does.
    std::optional<model::assets::Valuation> valuation(const model::Asset& asset) const override;
    QList<model::assets::PendingUpdate> pendingUpdates(const QList<model::Asset>& assets) const override;
    // Every asset whose value the quotes and own rates move, dismissed or not.
    QList<model::assets::PendingUpdate> changedValuations(const QList<model::Asset>& assets) const;
    // Dismisses the current update of one asset (nothing when it has none) and saves.
    void ignore(const QString& assetId, const QList<model::Asset>& assets) override;
    QCoro::Task<> applyPrices(QPointer<AppDataStore> store);
    QCoro::Task<> commitValuations(QList<model::assets::PendingUpdate> updates, QPointer<AppDataStore> store);

    // ---- For tests ----------------------------------------------------------------------------------
    void setNowForTesting(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setTodayForTesting(std::function<QString()> today) { m_today = std::move(today); }
    QString today() const;

Q_SIGNALS:
    void refreshedCurrencyChanged();
    // Quotes of a refresh were merged: the exchange-rate history records today's rates (connected
    // directly, so it runs before the cache is saved).
    void quotesStored();

private:
    void setIsRefreshing(bool value);
    QCoro::Task<> applyInDirectMode(QPointer<AppDataStore> store, DirectApply apply);
    void setLastError(std::optional<QString> value);
    void setRefreshedCurrency(std::optional<QString> value);
    void load();
    void mergeQuotes(const QList<model::assets::Quote>& collected);
    // Loads the dismissals of the account now active when it is not the one loaded.
    void followActiveAccount() const;
    QString dismissalsFile() const;
    QCoro::Task<std::expected<QList<model::assets::Quote>, server::APIError>> getQuotes(QStringList symbols);
    QCoro::Task<std::expected<QList<model::assets::Quote>, server::APIError>> postQuotes(QStringList symbols);
    // Quotes for the "fx:" keys that the cache with `collected` merged in still lacks.
    QStringList missingFxAfter(const QList<model::assets::Quote>& collected) const;
    QString displayCurrency() const;

    server::APIClient& m_client;
    platform::UserDefaults& m_defaults;
    QPointer<currency::FxQuotes> m_mirror;
    QPointer<currency::FxContext> m_rates;
    model::assets::OwnRates ownRates() const;
    QString m_cacheFile;

    QuoteMap m_quotes;
    std::optional<QDateTime> m_fetchedAt;
    bool m_isRefreshing = false;
    std::optional<QString> m_lastError;
    Mode m_mode = Mode::direct;
    std::optional<QString> m_refreshedCurrency;

    // The dismissals and the account (its key, or none while signed out) they belong to; loaded
    // lazily when the active account differs.
    mutable QMap<QString, QString> m_ignored;
    mutable std::optional<std::optional<QString>> m_ignoredAccount;

    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<QString()> m_today;
};

}  // namespace pennrook::store
