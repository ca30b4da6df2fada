/*
 * Holds the chosen currency and the last usable dollar quote, and renews the quote when it is
 * asked to. The constructor restores both from the preferences; refresh then decides from age,
 * status and last error whether to fetch, and writes a good quote back with its time. A failed
 * fetch leaves the old quote in place and sets the error, which makes usesLastAvailableRate true.
 * Cancelling works through a token that refresh reads after its wait.
 */
#include "app/admin/AdminCurrencyStore.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPointer>
#include <QtCore/QTimeZone>

#include <cmath>

namespace pennrook::app::admin {

using model::admin::AdminCurrency;
using model::admin::AdminExchangeQuote;

namespace {
// Fixed in UTC, so that the stored seconds mean the same moment whatever the computer's time zone.
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}
}  // namespace

// Counts in milliseconds and keeps them as the fraction: 2001-01-02 00:00:01.500 UTC gives
// 86401.5.
double adminReferenceSeconds(const QDateTime& time) { return double(referenceDate().msecsTo(time)) / 1000.0; }

// Rounds, as a fraction held in a double can fall just under its millisecond and cutting it off
// would lose one. The value must be finite and in range, which Cache::decode checks first.
QDateTime adminFromReferenceSeconds(double seconds)
{
    return referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)));
}

std::expected<AdminCurrencyStore::Cache, platform::DecodeError> AdminCurrencyStore::Cache::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    Cache c;
    c.quote = o.required<AdminExchangeQuote>("quote");
    const double seconds = o.required<double>("fetchedAt");
    // NaN passes a plain comparison, hence isfinite. The bound, about 3,170 years either way,
    // keeps the milliseconds well inside a qint64.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e11)
        return std::unexpected(platform::DecodeError{platform::DecodeError::Kind::dataCorrupted, QStringLiteral("fetchedAt"), QStringLiteral("out of range")});
    c.fetchedAt = adminFromReferenceSeconds(seconds);
    return o.finish(std::move(c));
}

void AdminCurrencyStore::Cache::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("quote", quote);
    writer.field("fetchedAt", adminReferenceSeconds(fetchedAt));
    writer.endObject();
}

std::expected<AdminCurrencyStore::Response, platform::DecodeError> AdminCurrencyStore::Response::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    Response r;
    r.quotes = o.required<QList<AdminExchangeQuote>>("quotes");
    return o.finish(std::move(r));
}

AdminCurrencyStore::AdminCurrencyStore(std::shared_ptr<AdminRequesting> client, platform::UserDefaults& defaults,
                                       Clock now, QObject* parent)
    : AdminCurrencyAccess(parent), m_client(std::move(client)), m_defaults(defaults), m_now(std::move(now))
{
    // An empty Clock would throw when called, so the system's time stands in for it.
    if (!m_now) m_now = [] { return QDateTime::currentDateTimeUtc(); };
    // Only the exact code counts; anything else shows rupiah, and the preference stays as it is.
    if (m_defaults.stringValue(QString::fromLatin1(kCurrencyKey)) == QStringLiteral("USD")) m_currency = AdminCurrency::usd;
    const auto data = m_defaults.dataValue(QString::fromLatin1(kQuoteKey));
    if (!data) return;
    auto cache = platform::decodeJson<Cache>(*data);
    // An unreadable cache stays until the next good fetch overwrites it.
    if (!cache || !cache->quote.usdRate()) return;
    // Quote and time are restored together or not at all; an old pair is kept too, and its age
    // then shows it as the last available rate.
    m_quote = std::move(cache->quote);
    m_fetchedAt = cache->fetchedAt;
}

AdminCurrencyStore::~AdminCurrencyStore() { m_cancel.cancel(); }

// Without a fetch time nothing is young. A quote fetched at 08:00:00 is young until 13:59:59 and
// no longer at 14:00:00.
bool AdminCurrencyStore::isYoungerThanFreshness() const
{
    return m_fetchedAt && m_fetchedAt->secsTo(now()) < kFreshSeconds;
}

bool AdminCurrencyStore::usesLastAvailableRate() const
{
    if (!m_quote) return false;
    if (m_quote->status == QStringLiteral("stale")) return true;
    if (!isYoungerThanFreshness()) return true;
    return m_error.has_value();
}

void AdminCurrencyStore::setCurrency(AdminCurrency currency)
{
    // The preference is written even when the choice is the same, which replaces a stored code the
    // constructor did not recognise; only the signal depends on a change.
    const bool changed = currency != m_currency;
    m_currency = currency;
    m_defaults.setString(QString::fromLatin1(kCurrencyKey), model::admin::rawText(currency));
    if (changed) Q_EMIT this->changed();
}

// Leaves the fetch time and the stored cache alone, so a quote set before any fetch counts as the
// last available rate.
void AdminCurrencyStore::setQuote(std::optional<AdminExchangeQuote> quote)
{
    if (quote == m_quote) return;
    m_quote = std::move(quote);
    Q_EMIT changed();
}

void AdminCurrencyStore::cancel()
{
    m_cancel.cancel();
    // A cancelled source stays cancelled: without a new one the next refresh would drop its own
    // reply. The running refresh still clears m_isRefreshing itself.
    m_cancel = platform::CancellationSource();
}

QCoro::Task<> AdminCurrencyStore::refresh(bool force)
{
    // Applies to a forced refresh too: one fetch at a time, and none while rupiah is shown.
    if (m_isRefreshing || m_currency != AdminCurrency::usd) co_return;
    if (!force && !m_error && m_fetchedAt && !usesLastAvailableRate() && isYoungerThanFreshness()) co_return;
    m_isRefreshing = true;
    Q_EMIT changed();

    // The store may be destroyed during the wait, so what is needed until the check after it is
    // held in locals: this pointer, the token and a share of the client.
    QPointer<AdminCurrencyStore> self(this);
    const platform::CancellationToken token = m_cancel.token();
    AdminConsoleRequest request =
        AdminConsoleRequest::get(QStringLiteral("/api/prices"), {{QStringLiteral("symbols"), QStringLiteral("fx:USD")}});
    request.cancellation = token;
    const std::shared_ptr<AdminRequesting> client = m_client;
    auto reply = co_await client->request<Response>(std::move(request));
    if (!self) co_return;

    if (token.isCancelled()) {
        // Dropped: nothing learnt, nothing to say.
    } else if (reply) {
        // Takes the first quote with a dollar rate, passing over unusable ones before it.
        const auto usable = std::find_if(reply->quotes.cbegin(), reply->quotes.cend(),
                                         [](const AdminExchangeQuote& q) { return q.usdRate().has_value(); });
        if (usable == reply->quotes.cend()) {
            m_error = failureText();
        } else {
            // Read once, when the reply is in, so that the member and the cache carry the same
            // time.
            const QDateTime t = now();
            m_quote = *usable;
            m_fetchedAt = t;
            m_error.reset();
            if (auto bytes = platform::encodeJson(Cache{*usable, t}, 512))
                m_defaults.setData(QString::fromLatin1(kQuoteKey), *bytes);
        }
    } else if (!isCancellation(reply.error())) {
        // A request that ended by cancellation is not a failure and leaves the error as it was.
        m_error = failureText();
    }
    // Cancelled, failed and good replies all end here; without this no later refresh would get
    // past its first check.
    m_isRefreshing = false;
    Q_EMIT changed();
}

}  // namespace pennrook::app::admin

#include "moc_AdminCurrencyStore.cpp"
