/*
 * Answers quote, history and instrument search requests from one price book that the installer
 * creates and every handler shares. Control runs the same way in each signed-in route: check the
 * input, log the request, let the book's marks for a symbol replace the answer, then build the
 * JSON list. In test mode a second set of routes pins or marks symbols in that same book, which is
 * how a test call changes what later price requests see. A request refused for bad input never
 * reaches the log.
 */
#include "DevServer.h"
#include "Messages.h"
#include "Prices.h"
#include "RequestBody.h"

#include <QtCore/QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <memory>

// Prices, price history and instrument search, from the deterministic price book (Prices.h).
//
//   GET  /api/prices?symbols=A,B,C               -> {quotes: [quote, ...]} in the order asked; symbols
//                                                   the book does not know are left out
//   POST /api/prices {symbols: [...]}            -> the same (the app's forced refresh)
//   GET  /api/prices/history?symbol=S&days=N     -> {points: [{date, price}]}, oldest first, ending today
//   GET  /api/instruments/search?q=Q&kind=K      -> {hits: [{symbol, kind, name, detail, currency, unit?, price}]}
//
// Test mode adds, under /api/test/prices/: quote {symbol, price, status?, currency?, kind?} pins a
// quote; fail {symbol} makes every price request that names the symbol answer 502; malformed
// {symbol} sends its quote without a status and with an unknown kind; stale {symbol} serves the
// price of three days ago marked "stale"; broken {symbol} answers every request naming the symbol
// (a search for exactly that text too) with a body that lacks its list; reset forgets all of it;
// GET requests lists what clients asked for.
namespace devserver {
namespace {

const QString kTooManySymbols = QStringLiteral("Too many symbols.");
const QString kInvalidQuery = QStringLiteral("Invalid query.");
const QString kSourceUnavailable = QStringLiteral("The price source is unavailable.");

// Lengths are counted in UTF-16 units, as QString counts them. Going over a limit is refused with
// 400, except for the history days, which are cut down to the maximum.
constexpr qsizetype kMaxSymbols = 500;
constexpr qsizetype kMaxSymbolLength = 100;
constexpr int kMaxHistoryDays = 3650;
constexpr qsizetype kMaxQueryLength = 100;

// True for the C0 range, DEL and the C1 range: a tab (0x09) and 0x85 are caught, while a no-break
// space (0xA0) passes. Testing single UTF-16 units is enough, since surrogates lie far above these
// ranges. Empty text has none.
bool hasControlCharacters(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
    }
    return false;
}

// A missing parameter and an empty one both come back as empty text, so callers can't tell them
// apart. Percent escapes are decoded here, before any caller splits or measures the value.
QString queryValue(const QHttpServerRequest& request, const QString& name)
{
    return request.query().queryItemValue(name, QUrl::FullyDecoded);
}

json::array textArray(const QStringList& texts)
{
    json::array out;
    for (const QString& t : texts) out.push_back(jsonString(t));
    return out;
}

// The symbols as asked, or the refusal.
std::expected<QStringList, QHttpServerResponse> checkedSymbols(QStringList symbols)
{
    // Counted before duplicates are dropped, so 501 copies of one symbol are refused too.
    if (symbols.size() > kMaxSymbols) return std::unexpected(DevServer::error(Status::BadRequest, kTooManySymbols));
    for (const QString& s : symbols) {
        if (hasControlCharacters(s))
            return std::unexpected(DevServer::error(Status::BadRequest, messages::controlCharacters));
        if (s.size() > kMaxSymbolLength) return std::unexpected(DevServer::error(Status::BadRequest, kInvalidQuery));
    }
    // Keeps the first of each, so A,B,A becomes A,B and the order asked survives.
    symbols.removeDuplicates();
    return symbols;
}

// What a source that changed its reply format might send: valid JSON without the list.
QHttpServerResponse brokenBody() { return DevServer::json(json::object{{"status", "ok"}}); }

// Common end of the GET and POST price routes; the method is passed only for the log. An empty
// list passes every loop and gets an empty list of quotes.
QHttpServerResponse quotes(DevServer& server, PriceBook& book, const QStringList& symbols, const char* method)
{
    // Logged ahead of the marks below, so a request that is answered with a failure still shows in
    // the log.
    book.logRequest(json::object{{"method", method}, {"path", "/api/prices"}, {"symbols", textArray(symbols)}});
    // One marked symbol decides the answer for the whole request. Failing is looked for across the
    // full list first: with A broken and B failing, the answer is 502 and not the broken body.
    for (const QString& s : symbols)
        if (book.fails(s)) return DevServer::error(Status::BadGateway, kSourceUnavailable);
    for (const QString& s : symbols)
        if (book.breaks(s)) return brokenBody();
    // Day and time are read once, so all quotes of one answer are made for the same moment.
    const QDate today = server.now().date();
    const QString now = server.nowText();
    json::array list;
    for (const QString& s : symbols)
        if (auto q = book.quote(s, today, now)) list.push_back(std::move(*q));
    return DevServer::json(json::object{{"quotes", std::move(list)}});
}

// Gives nothing for a missing, empty or overlong symbol; callers turn that into the invalid-body
// answer.
std::optional<QString> bodySymbol(const RequestBody& body)
{
    const auto symbol = body.text("symbol");
    if (!symbol || symbol->isEmpty() || symbol->size() > kMaxSymbolLength) return std::nullopt;
    return symbol;
}

void installTestRoutes(DevServer& server, const std::shared_ptr<PriceBook>& book)
{
    server.route(QStringLiteral("/api/test/prices/quote"), Method::Post, [book](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto symbol = bodySymbol(body);
        const auto price = body.object().if_contains("price");
        if (!body.isObject() || !symbol || !price || !price->is_number()) return body.invalid();
        PriceBook::Pinned pinned;
        // JSON may carry the price as an integer or a floating number; both pass the check above
        // and become a double, so 12 is pinned as 12.0.
        pinned.price = price->to_number<double>();
        pinned.status = body.text("status").value_or(QStringLiteral("ok"));
        pinned.currency = body.text("currency").value_or(QString());
        pinned.kind = body.text("kind").value_or(QString());
        book->pin(*symbol, std::move(pinned));
        return DevServer::ok();
    });
    // Registers one route per marking method, as the four differ only in path and member function.
    // The inner handler copies the shared pointer and the member pointer, because it runs long
    // after this function and its locals are gone.
    const auto symbolRoute = [&server, book](const QString& path, void (PriceBook::*mark)(const QString&)) {
        server.route(path, Method::Post, [book, mark](const QHttpServerRequest& request) {
            const RequestBody body(request);
            const auto symbol = bodySymbol(body);
            if (!body.isObject() || !symbol) return body.invalid();
            ((*book).*mark)(*symbol);
            return DevServer::ok();
        });
    };
    symbolRoute(QStringLiteral("/api/test/prices/fail"), &PriceBook::makeFail);
    symbolRoute(QStringLiteral("/api/test/prices/malformed"), &PriceBook::makeMalformed);
    symbolRoute(QStringLiteral("/api/test/prices/stale"), &PriceBook::makeStale);
    symbolRoute(QStringLiteral("/api/test/prices/broken"), &PriceBook::makeBroken);
    server.route(QStringLiteral("/api/test/prices/reset"), Method::Post, [book](const QHttpServerRequest&) {
        book->reset();
        return DevServer::ok();
    });
    server.route(QStringLiteral("/api/test/prices/requests"), Method::Get, [book](const QHttpServerRequest&) {
        return DevServer::json(json::object{{"requests", book->requests()}});
    });
}

}  // namespace

// Each handler holds its own shared pointer to the book, which keeps it alive after this function
// returns. The server is captured by reference and has to outlive the handlers.
DEVSERVER_ROUTES(prices)
{
    auto book = std::make_shared<PriceBook>();
    // Handlers call the log without asking for the mode; this switch passes the mode to the book,
    // and the route that reads the log exists only in test mode.
    book->setLogging(server.settings().testMode);

    server.routeAuthed(QStringLiteral("/api/prices"), Method::Get,
                       [&server, book](const Caller&, const QHttpServerRequest& request) {
                           // "A,,B," yields A and B, and no symbols at all is a valid request. The
                           // split comes after decoding, so an escaped comma separates as well; a
                           // symbol containing a comma can only be asked for by POST. Spaces
                           // around a symbol are kept.
                           auto symbols = checkedSymbols(queryValue(request, QStringLiteral("symbols"))
                                                             .split(u',', Qt::SkipEmptyParts));
                           if (!symbols) return std::move(symbols.error());
                           return quotes(server, *book, *symbols, "GET");
                       });
    server.routeAuthed(QStringLiteral("/api/prices"), Method::Post,
                       [&server, book](const Caller&, const QHttpServerRequest& request) {
                           const RequestBody body(request);
                           const auto* list = body.object().if_contains("symbols");
                           if (!body.isObject() || !list || !list->is_array()) return body.invalid();
                           QStringList asked;
                           // One entry that is not text refuses the whole body. Unlike the GET
                           // route, empty texts are not dropped here.
                           for (const json::value& v : list->get_array()) {
                               if (!v.is_string()) return body.invalid();
                               const auto& s = v.get_string();
                               asked.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
                           }
                           auto symbols = checkedSymbols(std::move(asked));
                           if (!symbols) return std::move(symbols.error());
                           return quotes(server, *book, *symbols, "POST");
                       });
    server.routeAuthed(QStringLiteral("/api/prices/history"), Method::Get,
                       [&server, book](const Caller&, const QHttpServerRequest& request) {
                           const QString symbol = queryValue(request, QStringLiteral("symbol"));
                           bool ok = false;
                           // The flag is false for empty text, "1.5" or a number too large for an
                           // int, and all of these are refused below.
                           const int days = queryValue(request, QStringLiteral("days")).toInt(&ok);
                           if (symbol.isEmpty() || !ok || symbol.size() > kMaxSymbolLength)
                               return DevServer::error(Status::BadRequest, kInvalidQuery);
                           if (hasControlCharacters(symbol))
                               return DevServer::error(Status::BadRequest, messages::controlCharacters);
                           book->logRequest(json::object{{"method", "GET"},
                                                         {"path", "/api/prices/history"},
                                                         {"symbol", jsonString(symbol)},
                                                         {"days", days}});
                           if (book->fails(symbol)) return DevServer::error(Status::BadGateway, kSourceUnavailable);
                           if (book->breaks(symbol)) return brokenBody();
                           // With days=5000 the book is asked for 3650, while the log above keeps
                           // the 5000 the client sent.
                           json::array points = book->history(symbol, std::min(days, kMaxHistoryDays), server.now().date());
                           return DevServer::json(json::object{{"points", std::move(points)}});
                       });
    // Both parameters may be empty, and the kind is handed to the book without being checked
    // against known kinds.
    server.routeAuthed(QStringLiteral("/api/instruments/search"), Method::Get,
                       [&server, book](const Caller&, const QHttpServerRequest& request) {
                           const QString q = queryValue(request, QStringLiteral("q"));
                           const QString kind = queryValue(request, QStringLiteral("kind"));
                           if (q.size() > kMaxQueryLength || kind.size() > kMaxQueryLength)
                               return DevServer::error(Status::BadRequest, kInvalidQuery);
                           if (hasControlCharacters(q) || hasControlCharacters(kind))
                               return DevServer::error(Status::BadRequest, messages::controlCharacters);
                           book->logRequest(json::object{{"method", "GET"},
                                                         {"path", "/api/instruments/search"},
                                                         {"q", jsonString(q)},
                                                         {"kind", jsonString(kind)}});
                           // Only the broken mark applies to search; a symbol marked as failing
                           // can still be searched for.
                           if (book->breaks(q)) return brokenBody();
                           json::array hits = book->search(q, kind, server.now().date());
                           return DevServer::json(json::object{{"hits", std::move(hits)}});
                       });

    // Outside test mode these paths are not registered at all, so no request handled here can pin
    // or mark a symbol.
    if (server.settings().testMode) installTestRoutes(server, book);
    return {};
}

}  // namespace devserver
