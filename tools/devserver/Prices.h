#pragma once

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <vector>

namespace devserver {

// One instrument the server knows: from the catalogue in data/instruments.txt.
struct Instrument {
    QString symbol;
    QString kind;  // the app's instrument kind texts: "stock_id", "fx", ...
    QString name;
    QString detail;
    QString currency;  // of the price ("IDR" for every "fx:" row: IDR per one unit)
    QString unit;      // empty when the kind's own word applies
    double level = 0;  // what the price wanders around (none for a bond or deposit)
    double volatility = 0;

    bool valuedByFormula() const { return kind == u"bond" || kind == u"deposit"; }
};

// The server's price source: a catalogue of a few hundred instruments and, for each, a seeded
// random walk over calendar days around its level, so the same symbol has the same price on the
// same day in every run. Test mode can pin a quote, make a symbol fail, send a malformed quote or
// serve a stale one.
class PriceBook {
public:
    // Reads the built-in catalogue; an unreadable catalogue leaves the book empty (logged).
    PriceBook();

    const Instrument* find(const QString& symbol) const;
    const QList<Instrument>& instruments() const { return m_instruments; }

    // The generated price of an instrument on a day (UTC calendar day).
    double priceOn(const Instrument& instrument, QDate day);

    // The quote object for a symbol on `today` (nothing for a symbol the book does not know and no
    // test quote pins). `now` is the server's time text.
    std::optional<boost::json::object> quote(const QString& symbol, QDate today, const QString& now);
    // Points {date, price} of the last `days` days up to `today`, oldest first.
    boost::json::array history(const QString& symbol, int days, QDate today);
    // Up to `limit` instruments whose symbol, name or detail holds `query` (any case), of `kind`
    // when it is neither empty nor "all"; exact and leading symbol matches first. An empty query
    // with a kind lists that kind. Bonds and deposits come without a price.
    boost::json::array search(const QString& query, const QString& kind, QDate today, int limit = 25);

    // ---- Test mode -------------------------------------------------------------------------------
    struct Pinned {
        double price = 0;
        QString status = QStringLiteral("ok");
        QString currency;
        QString kind;
    };
    void pin(const QString& symbol, Pinned pinned) { m_pinned.insert(symbol, std::move(pinned)); }
    void makeFail(const QString& symbol) { m_failing.insert(symbol); }
    void makeMalformed(const QString& symbol) { m_malformed.insert(symbol); }
    void makeStale(const QString& symbol) { m_stale.insert(symbol); }
    void makeBroken(const QString& symbol) { m_broken.insert(symbol); }
    bool fails(const QString& symbol) const { return m_failing.contains(symbol); }
    // Whether a reply about the symbol (or a search for exactly that text) is to lack its list.
    bool breaks(const QString& symbol) const { return m_broken.contains(symbol); }
    // Forgets every test setting and the request log.
    void reset();

    // What clients asked for, in order (test mode reads it to count requests). Kept only while
    // logging is on, so a server left running for days does not grow with every refresh.
    void setLogging(bool on) { m_logging = on; }
    void logRequest(boost::json::object entry)
    {
        if (m_logging) m_requests.push_back(std::move(entry));
    }
    boost::json::array requests() const;

private:
    static double rounded(const Instrument& instrument, double price);
    std::optional<Instrument> instrumentOrPinned(const QString& symbol) const;

    QList<Instrument> m_instruments;
    QHash<QString, qsizetype> m_bySymbol;
    // The walk of each symbol, by days since the walk's start, filled as far as asked.
    QHash<QString, std::vector<double>> m_walks;
    QHash<QString, Pinned> m_pinned;
    QSet<QString> m_failing;
    QSet<QString> m_malformed;
    QSet<QString> m_stale;
    QSet<QString> m_broken;
    std::vector<boost::json::object> m_requests;
    bool m_logging = false;
};

}  // namespace devserver
