/*
 * Generates repeatable prices for a catalogue of instruments and shapes them into JSON quotes,
 * histories and search hits. The catalogue is read once, at construction; each price then comes
 * from a walk that depends only on the symbol, its level and volatility, and the day. Walks are
 * cached and extended on demand, so asking for a price changes the book. Pins replace generated
 * prices in quotes and histories but not in search, while stale and malformed marks affect quotes
 * alone. Failing and broken marks are merely recorded here: callers have to ask for them before
 * using a result.
 */
#include "Prices.h"

#include "DevServer.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace devserver {

namespace json = boost::json;

namespace {

// The first day of every walk. Days before it get the instrument's level.
const QDate kWalkStart(2015, 1, 1);
// How strongly a price is pulled back towards its level each day: prices wander for weeks but stay
// realistic over years.
constexpr double kPullBack = 0.99;

// Depends on the UTF-8 bytes alone, so a symbol gets the same seed in every run. Changing a
// constant here or in splitmix() moves all generated prices.
quint64 fnv1a(const QString& text)
{
    quint64 h = 1469598103934665603ULL;
    for (char c : text.toUtf8()) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits of the
        // hash.
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

quint64 splitmix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// A standard normal number for (seed, day), always the same.
double normal(quint64 seed, qint64 day)
{
    const quint64 a = splitmix(seed ^ quint64(day) * 0xD1B54A32D192ED03ULL);
    const quint64 b = splitmix(a);
    // Dropping 11 of 64 bits leaves 53, which a double holds exactly; the divisor is 2^53. The
    // added half keeps u1 above 0, where the logarithm would be infinite. The next step is the
    // Box-Muller transform, which makes a normal number from two uniform ones.
    const double u1 = (double(a >> 11) + 0.5) / 9007199254740992.0;
    const double u2 = double(b >> 11) / 9007199254740992.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

// Rounds to `digits` significant digits. With 6 digits, 0.0123456789 has magnitude -1 and scale
// 10^7, giving 0.0123457; 16234.567 has magnitude 5 and scale 10, giving 16234.6. Zero goes back
// unchanged, as it has no logarithm.
double significant(double value, int digits)
{
    if (value == 0 || !std::isfinite(value)) return value;
    const double magnitude = std::ceil(std::log10(std::fabs(value)));
    const double scale = std::pow(10.0, digits - magnitude);
    return std::round(value * scale) / scale;
}

double decimals(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

}  // namespace

PriceBook::PriceBook()
{
    QFile file(QStringLiteral(":/devserver/instruments.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "price catalogue missing: no instruments\n");
        return;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList f = line.split(u'|');
        if (f.size() != 8) continue;
        Instrument i{f[0], f[1], f[2], f[3], f[4], f[5], f[6].toDouble(), f[7].toDouble()};
        // Text that is not a number reads as 0, so a bad level drops the row unless the kind needs
        // none. A bad volatility is kept as 0, which leaves the price at its level. The negated
        // comparison also turns away NaN.
        if (i.symbol.isEmpty() || (!i.valuedByFormula() && !(i.level > 0))) continue;
        // Taken before the append, the list's size is the index of the new row. If a symbol occurs
        // twice, find() returns the later row, while search() still sees both.
        m_bySymbol.insert(i.symbol, m_instruments.size());
        m_instruments.append(std::move(i));
    }
}

// The pointer leads into m_instruments, which is not changed after construction, so it stays valid
// as long as the book does.
const Instrument* PriceBook::find(const QString& symbol) const
{
    const auto it = m_bySymbol.constFind(symbol);
    return it == m_bySymbol.cend() ? nullptr : &m_instruments[*it];
}

double PriceBook::priceOn(const Instrument& instrument, QDate day)
{
    const qint64 t = kWalkStart.daysTo(day);
    if (t <= 0) return rounded(instrument, instrument.level);
    std::vector<double>& walk = m_walks[instrument.symbol];
    if (walk.empty()) walk.push_back(0.0);
    const quint64 seed = fnv1a(instrument.symbol);
    // Each step needs the one before, so missing days are filled in order: a first request for 3
    // January 2015 has t = 2 and appends days 1 and 2 after the starting 0. Later requests for
    // earlier days just read the cache.
    while (qint64(walk.size()) <= t) {
        const qint64 d = qint64(walk.size());
        // The walk holds the logarithm of price over level. From 0.10, with volatility 0.02 and a
        // draw of 1.5, it goes to 0.099 + 0.03 = 0.129, a price about 1.14 times the level. The
        // exponential keeps prices positive.
        walk.push_back(kPullBack * walk.back() + instrument.volatility * normal(seed, d));
    }
    return rounded(instrument, instrument.level * std::exp(walk[size_t(t)]));
}

double PriceBook::rounded(const Instrument& instrument, double price)
{
    if (instrument.kind == u"fx") return significant(price, 6);
    // Whole units, and at least 1, so a low price does not round to zero.
    if (instrument.kind == u"stock_id" || instrument.kind == u"gold") return std::max(1.0, std::round(price));
    if (instrument.kind == u"fund") return decimals(price, 4);
    return price >= 1 ? decimals(price, 2) : significant(price, 6);
}

std::optional<Instrument> PriceBook::instrumentOrPinned(const QString& symbol) const
{
    // A bond or deposit has no market price: the app values it from its rate and dates, so it
    // has neither a quote nor a history unless a test pins one.
    if (const Instrument* i = find(symbol); i && !i->valuedByFormula()) return *i;
    const auto pinned = m_pinned.constFind(symbol);
    if (pinned == m_pinned.cend()) return std::nullopt;
    Instrument i;
    i.symbol = symbol;
    // A pinned bond or deposit gets here too, so its kind comes from the pin or this fallback, not
    // from the catalogue.
    i.kind = !pinned->kind.isEmpty() ? pinned->kind
                                     : (symbol.startsWith(QLatin1String("fx:")) ? QStringLiteral("fx") : QStringLiteral("stock_id"));
    i.name = symbol;
    i.currency = pinned->currency.isEmpty() ? QStringLiteral("IDR") : pinned->currency;
    i.level = pinned->price;
    return i;
}

std::optional<json::object> PriceBook::quote(const QString& symbol, QDate today, const QString& now)
{
    const auto instrument = instrumentOrPinned(symbol);
    if (!instrument) return std::nullopt;

    double price = 0;
    double previous = 0;
    QString status = QStringLiteral("ok");
    QString asOf = now;
    std::optional<QString> error;
    const auto pinned = m_pinned.constFind(symbol);
    if (pinned != m_pinned.cend()) {
        // A pin wins over a stale mark. Both prices are equal, so the change is 0 percent.
        price = previous = pinned->price;
        status = pinned->status;
    } else if (m_stale.contains(symbol)) {
        // The source failed: the price of three days ago, marked as such.
        const QDate then = today.addDays(-3);
        price = priceOn(*instrument, then);
        previous = priceOn(*instrument, then.addDays(-1));
        status = QStringLiteral("stale");
        asOf = DevServer::timeText(QDateTime(then, QTime(16, 0), QTimeZone::utc()));
        error = QStringLiteral("The price source did not answer; this is the last known price.");
    } else {
        price = priceOn(*instrument, today);
        previous = priceOn(*instrument, today.addDays(-1));
    }
    // The change is a percentage with two decimals: 103.456 after 100 gives 345.6, rounded to 346,
    // then 3.46. A previous price of 0 gives 0 instead of a division by zero.
    json::object q{{"symbol", jsonString(symbol)},
                   {"kind", m_malformed.contains(symbol) ? json::value("bond-ish") : jsonString(instrument->kind)},
                   {"source", "pennrook-dev"},
                   {"name", jsonString(instrument->name)},
                   {"price", price},
                   {"currency", jsonString(instrument->currency)},
                   {"prevPrice", previous},
                   {"changePct", previous > 0 ? std::round((price / previous - 1) * 10000.0) / 100.0 : 0.0},
                   {"asOf", jsonString(asOf)},
                   {"status", jsonString(status)},
                   {"fetchedAt", jsonString(now)}};
    if (error) q["error"] = jsonString(*error);
    // A malformed quote: a kind the app does not know and no status.
    if (m_malformed.contains(symbol)) q.erase("status");
    return q;
}

json::array PriceBook::history(const QString& symbol, int days, QDate today)
{
    json::array points;
    const auto instrument = instrumentOrPinned(symbol);
    if (!instrument || days <= 0) return points;
    const bool pinned = m_pinned.contains(symbol);
    // Counts down to 0 so that today comes last: 3 days up to 10 March are 8, 9 and 10 March. A
    // pinned symbol gives a flat line.
    for (int back = days - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        const double price = pinned ? m_pinned.value(symbol).price : priceOn(*instrument, day);
        points.push_back(json::object{{"date", jsonString(day.toString(Qt::ISODate))}, {"price", price}});
    }
    return points;
}

json::array PriceBook::search(const QString& query, const QString& kind, QDate today, int limit)
{
    json::array hits;
    const QString q = query.trimmed().toLower();
    // "all" is the app's word for no kind. An empty query lists a kind whole (the app asks so for
    // the short lists: gold, currencies, bonds and deposits), never the whole catalogue.
    const QString wanted = kind == u"all" ? QString() : kind;
    if (q.isEmpty() && wanted.isEmpty()) return hits;
    struct Found {
        int rank;
        const Instrument* instrument;
    };
    std::vector<Found> found;
    for (const Instrument& i : m_instruments) {
        if (!wanted.isEmpty() && i.kind != wanted) continue;
        const QString symbol = i.symbol.toLower();
        // The symbol without its prefix, so "usd" matches "fx:usd" exactly. Without a colon
        // indexOf() gives -1, and mid(0) keeps the whole symbol.
        const QString bare = symbol.mid(symbol.indexOf(u':') + 1);
        int rank = -1;
        if (q.isEmpty()) rank = 1;
        else if (symbol == q || bare == q) rank = 0;
        else if (symbol.startsWith(q) || bare.startsWith(q)) rank = 1;
        else if (i.name.toLower().startsWith(q)) rank = 2;
        else if (symbol.contains(q) || i.name.toLower().contains(q) || i.detail.toLower().contains(q)) rank = 3;
        if (rank >= 0) found.push_back({rank, &i});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.instrument->symbol < b.instrument->symbol;
    });
    for (const Found& f : found) {
        // Cutting off after the sort keeps the best matches, and walks are extended only for hits
        // that are returned.
        if (int(hits.size()) >= limit) break;
        const Instrument& i = *f.instrument;
        json::object hit{{"symbol", jsonString(i.symbol)},
                         {"kind", jsonString(i.kind)},
                         {"name", jsonString(i.name)},
                         {"detail", jsonString(i.detail)},
                         {"currency", jsonString(i.currency)}};
        if (!i.valuedByFormula()) hit["price"] = priceOn(i, today);
        if (!i.unit.isEmpty()) hit["unit"] = jsonString(i.unit);
        hits.push_back(std::move(hit));
    }
    return hits;
}

// The walks stay, since no test setting influences them. Whether logging is on stays as it was,
// too.
void PriceBook::reset()
{
    m_pinned.clear();
    m_failing.clear();
    m_malformed.clear();
    m_stale.clear();
    m_broken.clear();
    m_requests.clear();
}

json::array PriceBook::requests() const
{
    json::array out;
    for (const auto& r : m_requests) out.push_back(r);
    return out;
}

}  // namespace devserver
