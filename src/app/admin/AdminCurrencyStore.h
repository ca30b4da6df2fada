#pragma once

#include "app/admin/AdminTransport.h"
#include "interface/AdminCurrencyAccess.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "platform/Cancellation.h"

#include <QtCore/QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::app::admin {

// The console's display currency: the administrator's choice, kept in "mac.admin.currency", and the
// US dollar quote that turns rupiah into dollars, read from the product's price route with the
// session and cached with its fetch time in "mac.admin.usdQuote", so that dollars show at once after
// a restart. A quote counts as fresh for six hours; a stale one, an older one or one kept after a
// failed fetch is shown as the last available rate and fetched again at the next refresh. Lives on
// the GUI thread; at most one fetch is in flight.
class AdminCurrencyStore final : public AdminCurrencyAccess {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    struct Cache {
        model::admin::AdminExchangeQuote quote;
        QDateTime fetchedAt;

        static std::expected<Cache, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };
    struct Response {
        QList<model::admin::AdminExchangeQuote> quotes;
        static std::expected<Response, platform::DecodeError> decode(const platform::JsonReader& reader);
    };

    AdminCurrencyStore(std::shared_ptr<AdminRequesting> client, platform::UserDefaults& defaults, Clock now = {},
                       QObject* parent = nullptr);
    ~AdminCurrencyStore() override;

    model::admin::AdminCurrency currency() const override { return m_currency; }
    std::optional<model::admin::AdminExchangeQuote> quote() const override { return m_quote; }
    std::optional<QDateTime> fetchedAt() const override { return m_fetchedAt; }
    bool isRefreshing() const override { return m_isRefreshing; }
    bool hasError() const override { return m_error.has_value(); }
    const std::optional<QString>& error() const { return m_error; }
    bool usesLastAvailableRate() const override;
    void setCurrency(model::admin::AdminCurrency currency) override;
    void setQuote(std::optional<model::admin::AdminExchangeQuote> quote);
    QCoro::Task<> refresh(bool force) override;
    // Drops the reply of the fetch in flight (the console went away).
    void cancel();

    static constexpr auto kCurrencyKey = "mac.admin.currency";
    static constexpr auto kQuoteKey = "mac.admin.usdQuote";
    static constexpr qint64 kFreshSeconds = 6 * 60 * 60;
    static QString failureText() { return QStringLiteral("Couldn't update the USD exchange rate."); }

private:
    QDateTime now() const { return m_now(); }
    bool isYoungerThanFreshness() const;

    std::shared_ptr<AdminRequesting> m_client;
    platform::UserDefaults& m_defaults;
    Clock m_now;
    platform::CancellationSource m_cancel;
    model::admin::AdminCurrency m_currency = model::admin::AdminCurrency::idr;
    std::optional<model::admin::AdminExchangeQuote> m_quote;
    std::optional<QDateTime> m_fetchedAt;
    bool m_isRefreshing = false;
    std::optional<QString> m_error;
};

// The fetch time as the cache writes it: seconds since 2001-01-01 00:00:00 UTC, with fraction.
double adminReferenceSeconds(const QDateTime& time);
QDateTime adminFromReferenceSeconds(double seconds);

}  // namespace pennrook::app::admin
