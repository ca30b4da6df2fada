#pragma once

#include "interface/RateHistory.h"
#include "currency/FxContext.h"
#include "currency/FxHistoryData.h"
#include "model/document/AppDataFwd.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace pennrook::server {
class APIClient;
}

namespace pennrook::store {

class AppDataStore;
class PriceService;

// The daily exchange-rate history ("fx-history.json", shared by every account on the computer) and
// the keeper of the process's shared rates: it rebuilds them from today's "fx:" quotes, the
// history, the display currency and the document's own rates and main currency, and announces each
// real change ("pennrook.fxRatesChanged").
//
// The history grows from two sources: the price service's quotes (today's rate) and the server's
// price history (past days, at most one successful fetch per currency and calendar day, never
// overwriting a known day). The days held in the file reach the shared rates as soon as the
// history is loaded, so past-dated amounts convert at their day's rate from the start.
//
// Lives on the GUI thread.
class FxHistory : public QObject, public app::RateHistory {
    Q_OBJECT
public:
    static constexpr int kHistoryDays = 400;
    static inline const QString kFileName = QStringLiteral("fx-history.json");

    // `file` empty: the history lives in memory only. `context`: the rates it keeps.
    FxHistory(PriceService& prices, server::APIClient& client, QString file,
              currency::FxContext& context = currency::FxContext::shared(), QObject* parent = nullptr);

    // The process's history, made on first use with the shared price service and client.
    static FxHistory& shared();
    // "fx-history.json" in the per-user data folder; empty when the system names none.
    static QString defaultFile();

    const currency::FxHistoryData& data() const { return m_data; }
    QString file() const { return m_file; }

    // Records the "fx:" quotes under `day`; saves when a rate changed. True then.
    bool record(const currency::FxQuoteMap& quotes, const QString& day);
    // Fetches the history of each currency not yet fetched today (one request after the other);
    // saves once at the end. True when a rate was added.
    QCoro::Task<bool> fetchHistory(QStringList codes, int days);
    void save();

    // Today's rates from the price service's quotes, recorded and taken into the shared rates.
    void recordQuotes();
    // The display currency becomes the shared main currency when the quotes know its rate.
    void applyDisplayCurrency();
    // The document's main currency becomes the display currency (when the table knows it) and its
    // own rates the shared own rates.
    void applyDocumentCurrencies(const std::optional<model::AppData>& document);
    // The currencies the document and the display settings use, without "IDR", sorted.
    static QStringList currenciesInUse(const std::optional<model::AppData>& document);

    // Current quotes, then 400 days of history, for the currencies in use.
    QCoro::Task<> refreshRatesInUse(QPointer<app::DocumentView> document) override;
    // The whole refresh for a loaded document, including giving a document without a main currency
    // the display currency.
    QCoro::Task<> refresh(QPointer<AppDataStore> store);

    void setTodayForTesting(std::function<QString()> today) { m_today = std::move(today); }
    QString today() const;

private:
    void load();
    void takeDaysIntoRates();

    PriceService& m_prices;
    server::APIClient& m_client;
    currency::FxContext& m_context;
    QString m_file;
    currency::FxHistoryData m_data;
    std::function<QString()> m_today;
};

}  // namespace pennrook::store
