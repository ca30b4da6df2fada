/*
 * Checks the price, history and instrument search endpoints of a live dev server with one
 * signed-in account. The fixture percent-encodes query values, sends them with that account's
 * token and gives back whole replies, while static helpers pick fields out of the JSON with
 * fallback values for what is missing. Quotes and history are compared with each other and across
 * a server restart, so a price has to depend on symbol and date and not on the run. Test routes
 * change how single symbols answer until a reset puts the normal answers back.
 */
#include "DevServerApi.h"

#include <QtCore/QDate>
#include <QtCore/QUrl>

#include <boost/json/array.hpp>

#include <gtest/gtest.h>

namespace priceRoutesTest {

namespace json = boost::json;
using devservertest::Reply;

namespace {

class PriceRoutes : public devservertest::LiveServer {
protected:
    void SetUp() override
    {
        LiveServer::SetUp();
        ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    }

    // A query value as the app's client sends it: every character outside the unreserved set
    // percent-encoded, "," and ":" included.
    static QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

    // The joined list is encoded as a whole, so the separating comma is encoded too: "fx:USD,BBCA"
    // travels as fx%3AUSD%2CBBCA.
    Reply quotes(const QString& symbols) { return api.get(QStringLiteral("/api/prices?symbols=") + encoded(symbols), ann); }
    Reply history(const QString& symbol, int days)
    {
        // The number goes in first and the encoded symbol last: a code such as %3A looks like a
        // place marker to QString::arg, so no further arg call may follow it.
        return api.get(QStringLiteral("/api/prices/history?days=%1&symbol=%2").arg(days).arg(encoded(symbol)), ann);
    }
    Reply search(const QString& q, const QString& kind)
    {
        // One call with both values fills the markers in a single pass, so a code such as %26 in
        // one value is not taken for a marker. An empty kind is still sent, as "kind=" with
        // nothing after it.
        return api.get(QStringLiteral("/api/instruments/search?kind=%1&q=%2").arg(encoded(kind), encoded(q)), ann);
    }
    // A failed ASSERT in here ends only this helper, and the calling test runs on.
    void testRoute(const char* name, const json::object& body)
    {
        ASSERT_EQ(api.post(QStringLiteral("/api/test/prices/") + QString::fromUtf8(name), body).status, 200) << name;
    }

    // The result refers into the reply's JSON, so the reply must outlive it: keep it in a
    // variable, or read the value within the same expression. A symbol that is not found gives a
    // shared empty object, which callers detect with empty(). The reply must hold a quotes list.
    static const json::object& quoteOf(const Reply& reply, std::string_view symbol)
    {
        static const json::object none;
        for (const auto& q : reply.member("quotes")->as_array())
            if (q.as_object().at("symbol").as_string() == symbol) return q.as_object();
        return none;
    }
    // Integers and decimals both come back as double. A missing or non-numeric value gives -1,
    // which lies below the lower bounds used in the tests, so an absent price fails the range
    // checks.
    static double number(const json::object& o, std::string_view key)
    {
        const auto* v = o.if_contains(key);
        return v && v->is_number() ? v->to_number<double>() : -1;
    }
    static QString text(const json::object& o, std::string_view key)
    {
        const auto* v = o.if_contains(key);
        return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())) : QString();
    }

    // The session token that the request helpers send; a test that logs in again stores the new
    // one here.
    QByteArray ann;
};

}  // namespace

TEST_F(PriceRoutes, EveryRouteWantsALiveSession)
{
    // The requests run while this table is built, before the loop looks at a status. Three carry
    // no token and one carries a made-up token. Symbols are written already encoded because the
    // fixture's helpers, which would add Ann's token, are bypassed.
    const struct {
        const char* what;
        Reply reply;
    } cases[] = {
        {"quotes", api.get(QStringLiteral("/api/prices?symbols=fx%3AUSD"))},
        {"forced quotes", api.post(QStringLiteral("/api/prices"), json::object{{"symbols", json::array{"fx:USD"}}})},
        {"history", api.get(QStringLiteral("/api/prices/history?symbol=fx%3AUSD&days=30"), "dead")},
        {"search", api.get(QStringLiteral("/api/instruments/search?q=bca&kind=stock_id"))},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reply.status, 401) << c.what;
}

TEST_F(PriceRoutes, QuotesCarryTheAppsRecordAtRealisticLevels)
{
    const Reply reply = quotes(QStringLiteral("fx:USD,fx:JPY,NOPE,BBCA,AAPL,gold:antam,BTC"));
    ASSERT_EQ(reply.status, 200) << reply.body.constData();
    const auto& list = reply.member("quotes")->as_array();
    // In the order asked; a symbol the source does not know is left out.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].as_object().at("symbol").as_string(), "fx:USD");
    // BBCA was asked for fourth, but the unknown NOPE before it drops out, so it moves up to index
    // 2.
    EXPECT_EQ(list[2].as_object().at("symbol").as_string(), "BBCA");

    const struct {
        const char* symbol;
        const char* kind;
        const char* currency;
        double low, high;
    } levels[] = {
        {"fx:USD", "fx", "IDR", 13000, 19500},
        {"fx:JPY", "fx", "IDR", 80, 135},
        {"BBCA", "stock_id", "IDR", 4000, 20000},
        {"AAPL", "stock_us", "USD", 40, 900},
        {"gold:antam", "gold", "IDR", 700000, 3000000},
        {"BTC", "crypto", "USD", 5000, 700000},
    };
    for (const auto& l : levels) {
        const auto& q = quoteOf(reply, l.symbol);
        ASSERT_FALSE(q.empty()) << l.symbol;
        EXPECT_EQ(text(q, "kind"), QString::fromUtf8(l.kind)) << l.symbol;
        EXPECT_EQ(text(q, "currency"), QString::fromUtf8(l.currency)) << l.symbol;
        EXPECT_EQ(text(q, "status"), QStringLiteral("ok")) << l.symbol;
        EXPECT_FALSE(text(q, "source").isEmpty()) << l.symbol;
        EXPECT_FALSE(text(q, "name").isEmpty()) << l.symbol;
        EXPECT_GT(number(q, "price"), l.low) << l.symbol;
        EXPECT_LT(number(q, "price"), l.high) << l.symbol;
        EXPECT_GT(number(q, "prevPrice"), 0) << l.symbol;
    }

    // The forced refresh's POST answers the same quotes.
    const Reply posted = api.post(QStringLiteral("/api/prices"), json::object{{"symbols", json::array{"BBCA", "fx:USD"}}}, ann);
    ASSERT_EQ(posted.status, 200);
    // The POST names the symbols in the other order, so prices are matched by symbol. Exact
    // equality holds only if a price does not move between two requests, and the range checks
    // above rule out that both sides are the -1 fallback.
    EXPECT_EQ(number(quoteOf(posted, "BBCA"), "price"), number(quoteOf(reply, "BBCA"), "price"));
    EXPECT_EQ(number(quoteOf(posted, "fx:USD"), "price"), number(quoteOf(reply, "fx:USD"), "price"));

    // Refusals: a body without a list, a list of non-texts, too many symbols.
    EXPECT_EQ(api.post(QStringLiteral("/api/prices"), json::object{{"symbols", "BBCA"}}, ann).status, 400);
    EXPECT_EQ(api.post(QStringLiteral("/api/prices"), json::object{{"symbols", json::array{1, 2}}}, ann).status, 400);
    QStringList many;
    for (int i = 0; i < 501; ++i) many.append(QStringLiteral("S%1").arg(i));
    EXPECT_EQ(quotes(many.join(u',')).status, 400);
}

TEST_F(PriceRoutes, TheWalkRepeatsAcrossRunsAndTheHistoryEndsAtTodaysQuote)
{
    const Reply first = history(QStringLiteral("fx:USD"), 400);
    ASSERT_EQ(first.status, 200);
    const auto& points = first.member("points")->as_array();
    ASSERT_EQ(points.size(), 400u);
    // Oldest first, one point per calendar day, every rate near the dollar's level.
    for (size_t i = 1; i < points.size(); ++i) {
        const auto day = [&](size_t k) { return QDate::fromString(text(points[k].as_object(), "date"), Qt::ISODate); };
        // A difference of exactly one day shows order and completeness together: a gap gives 2 or
        // more, a repeated date 0, and swapped dates a negative number. A date that does not parse
        // also gives 0 in Qt and fails.
        ASSERT_EQ(day(i - 1).daysTo(day(i)), 1) << i;
        EXPECT_GT(number(points[i].as_object(), "price"), 13000);
        EXPECT_LT(number(points[i].as_object(), "price"), 19500);
    }
    const Reply today = quotes(QStringLiteral("fx:USD"));
    const auto& quote = quoteOf(today, "fx:USD");
    if (text(quote, "asOf").startsWith(text(points.back().as_object(), "date"))) {  // not across midnight
        EXPECT_EQ(number(points.back().as_object(), "price"), number(quote, "price"));
    }
    // Zero days and an unknown symbol are answered with an empty list, whereas a day count that is
    // no number gets 400.
    EXPECT_EQ(history(QStringLiteral("fx:USD"), 0).member("points")->as_array().size(), 0u);
    EXPECT_EQ(history(QStringLiteral("fx:NOPE"), 30).member("points")->as_array().size(), 0u);
    EXPECT_EQ(api.get(QStringLiteral("/api/prices/history?symbol=fx%3AUSD&days=many"), ann).status, 400);

    // Another run of the server gives every day the same rate (compared by date, so a run that
    // crosses midnight still compares like with like).
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    ann = api.login(QStringLiteral("ann"));
    const Reply again = history(QStringLiteral("fx:USD"), 400);
    ASSERT_EQ(again.status, 200);
    QHash<QString, double> before;
    for (const auto& p : points) before.insert(text(p.as_object(), "date"), number(p.as_object(), "price"));
    int compared = 0;
    for (const auto& p : again.member("points")->as_array()) {
        const auto it = before.constFind(text(p.as_object(), "date"));
        if (it == before.cend()) continue;
        EXPECT_EQ(number(p.as_object(), "price"), *it) << text(p.as_object(), "date").toStdString();
        ++compared;
    }
    // Both runs return 400 days. Crossing one midnight shifts the window by a day and still leaves
    // 399 dates in common. The bound also keeps the loop above from passing with nothing compared.
    EXPECT_GE(compared, 399);
}

TEST_F(PriceRoutes, SearchFindsTheCatalogueByTextAndKind)
{
    const Reply bca = search(QStringLiteral("bca"), QStringLiteral("stock_id"));
    ASSERT_EQ(bca.status, 200);
    const auto& hits = bca.member("hits")->as_array();
    ASSERT_FALSE(hits.empty());
    const auto& top = hits[0].as_object();
    EXPECT_EQ(text(top, "symbol"), QStringLiteral("BBCA"));
    for (const char* key : {"name", "detail", "currency"}) EXPECT_FALSE(text(top, key).isEmpty()) << key;
    EXPECT_GT(number(top, "price"), 0);
    for (const auto& h : hits) EXPECT_EQ(text(h.as_object(), "kind"), QStringLiteral("stock_id"));

    // Without a kind every kind may answer; the text arrives whole, "&" and all.
    const Reply dollar = search(QStringLiteral("dollar"), QString());
    QSet<QString> kinds;
    for (const auto& h : dollar.member("hits")->as_array()) kinds.insert(text(h.as_object(), "kind"));
    EXPECT_TRUE(kinds.contains(QStringLiteral("fx")));
    // Unencoded, the "&" would end the parameter and the server would see q=s. An empty hit list
    // makes at(0) throw, which fails the test.
    EXPECT_EQ(text(search(QStringLiteral("s&p"), QStringLiteral("fund")).member("hits")->as_array().at(0).as_object(), "kind"),
              QStringLiteral("fund"));
    EXPECT_TRUE(search(QStringLiteral("   "), QString()).member("hits")->as_array().empty());
    EXPECT_TRUE(search(QStringLiteral("zzzz-nothing"), QString()).member("hits")->as_array().empty());
}

TEST_F(PriceRoutes, AllIsNoFilterAndEveryKindOfThePickerFindsSomething)
{
    // The picker's "All" sends kind=all: it finds what no kind finds.
    const auto symbols = [&](const QString& q, const QString& kind) {
        QStringList out;
        const Reply reply = search(q, kind);
        for (const auto& h : reply.member("hits")->as_array()) out.append(text(h.as_object(), "symbol"));
        return out;
    };
    for (const char* q : {"bca", "dollar", "deposit", "gold"}) {
        const QStringList all = symbols(QString::fromUtf8(q), QStringLiteral("all"));
        EXPECT_FALSE(all.isEmpty()) << q;
        EXPECT_EQ(all, symbols(QString::fromUtf8(q), QString())) << q;
    }
    // An empty query with "all" finds nothing, while an empty query with gold, fx, bond or deposit
    // must list at least four instruments below.
    EXPECT_TRUE(search(QString(), QStringLiteral("all")).member("hits")->as_array().empty());

    // Every kind the picker offers has instruments, and the short lists answer an empty query.
    // Bonds and deposits come without a price (the app values them by formula) and their detail
    // gives the rate to type.
    const struct {
        const char* kind;
        const char* query;
        bool priced;
    } kinds[] = {
        {"stock_id", "bank", true}, {"stock_us", "inc", true}, {"crypto", "coin", true}, {"fund", "equity", true},
        {"gold", "", true},         {"fx", "", true},         {"bond", "", false},      {"deposit", "", false},
    };
    for (const auto& k : kinds) {
        const Reply reply = search(QString::fromUtf8(k.query), QString::fromUtf8(k.kind));
        ASSERT_EQ(reply.status, 200) << k.kind;
        const auto& hits = reply.member("hits")->as_array();
        EXPECT_GE(hits.size(), 4u) << k.kind;
        for (const auto& h : hits) {
            const auto& hit = h.as_object();
            EXPECT_EQ(text(hit, "kind"), QString::fromUtf8(k.kind));
            // Compared with the flag in both directions: a priced kind without a price fails, and
            // so does a bond or deposit that carries one.
            EXPECT_EQ(hit.contains("price"), k.priced) << text(hit, "symbol").toStdString();
            if (!k.priced) {
                EXPECT_EQ(text(hit, "currency"), QStringLiteral("IDR"));
                EXPECT_TRUE(text(hit, "detail").contains(u'%')) << text(hit, "symbol").toStdString();
            }
        }
    }
    // A bond has no quote: a refresh that names one leaves it out.
    const Reply bond = quotes(QStringLiteral("bond:fr0131,BBCA"));
    ASSERT_EQ(bond.status, 200);
    EXPECT_TRUE(quoteOf(bond, "bond:fr0131").empty());
    EXPECT_FALSE(quoteOf(bond, "BBCA").empty());
    EXPECT_TRUE(history(QStringLiteral("bond:fr0131"), 30).member("points")->as_array().empty());
}

TEST_F(PriceRoutes, TestRoutesPinFailBreakAndAgeAQuote)
{
    // Read before anything is pinned, so that the reset at the end has a value to be compared
    // with.
    const double todays = number(quoteOf(quotes(QStringLiteral("BBCA")), "BBCA"), "price");

    testRoute("quote", {{"symbol", "BBCA"}, {"price", 12345}});
    EXPECT_EQ(number(quoteOf(quotes(QStringLiteral("BBCA")), "BBCA"), "price"), 12345);
    // Here the body also gives the kind and currency, and the quote must repeat them; the BBCA pin
    // above gave a price alone.
    testRoute("quote", {{"symbol", "MADE-UP"}, {"price", 7}, {"currency", "USD"}, {"kind", "stock_us"}});
    const Reply madeReply = quotes(QStringLiteral("MADE-UP"));
    const auto& made = quoteOf(madeReply, "MADE-UP");
    EXPECT_EQ(text(made, "kind"), QStringLiteral("stock_us"));
    EXPECT_EQ(text(made, "currency"), QStringLiteral("USD"));

    // A failing symbol fails every request that names it, other symbols with it.
    testRoute("fail", {{"symbol", "fx:USD"}});
    EXPECT_EQ(quotes(QStringLiteral("BBRI,fx:USD")).status, 502);
    EXPECT_EQ(history(QStringLiteral("fx:USD"), 30).status, 502);
    EXPECT_EQ(quotes(QStringLiteral("BBRI")).status, 200);

    // A malformed quote: no status and a kind the app does not know.
    testRoute("malformed", {{"symbol", "BBRI"}});
    const Reply brokenReply = quotes(QStringLiteral("BBRI"));
    const auto& broken = quoteOf(brokenReply, "BBRI");
    EXPECT_FALSE(broken.contains("status"));
    EXPECT_EQ(text(broken, "kind"), QStringLiteral("bond-ish"));

    // A stale quote: the price of three days ago, so marked.
    testRoute("stale", {{"symbol", "TLKM"}});
    const Reply staleReply = quotes(QStringLiteral("TLKM"));
    const auto& stale = quoteOf(staleReply, "TLKM");
    EXPECT_EQ(text(stale, "status"), QStringLiteral("stale"));
    EXPECT_FALSE(text(stale, "error").isEmpty());
    const Reply daysReply = history(QStringLiteral("TLKM"), 4);
    // Four days, oldest first, put today at index 3 and the day three days back at index 0, which
    // is where the stale price and date must come from.
    const auto& days = daysReply.member("points")->as_array();
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(number(stale, "price"), number(days[0].as_object(), "price"));
    EXPECT_TRUE(text(stale, "asOf").startsWith(text(days[0].as_object(), "date")));

    // A broken body: valid JSON without its list, for every route that names the symbol.
    testRoute("broken", {{"symbol", "ASII"}});
    // BBCA rides along in the first request, yet the whole reply loses its list. Each reply is
    // checked for all three list names, so a list under another route's name would fail too.
    for (const Reply& r : {quotes(QStringLiteral("BBCA,ASII")), history(QStringLiteral("ASII"), 3), search(QStringLiteral("ASII"), {})}) {
        EXPECT_EQ(r.status, 200);
        ASSERT_TRUE(r.json.is_object());
        for (const char* list : {"quotes", "points", "hits"}) EXPECT_FALSE(r.json.as_object().contains(list)) << list;
    }

    // BBCA was pinned to 12345 and fx:USD set to fail; one reset must undo both.
    testRoute("reset", {});
    EXPECT_EQ(number(quoteOf(quotes(QStringLiteral("BBCA")), "BBCA"), "price"), todays);
    EXPECT_EQ(quotes(QStringLiteral("fx:USD")).status, 200);
}

}  // namespace priceRoutesTest
