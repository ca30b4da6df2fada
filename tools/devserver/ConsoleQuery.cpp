/*
 * Turns the text of a console route's URL query into typed values, before a handler uses them. An
 * empty result means the request should be refused, while a missing parameter usually falls back
 * to a default. Limits are mostly pulled into range, whereas malformed cursors, periods and codes
 * are refused. Search text becomes an SQL condition with bound values, so what was typed never
 * becomes part of the statement.
 */
#include "ConsoleQuery.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>

namespace devserver::console_query {

namespace {

// Texts a route takes as they were typed (a search, a cursor, a month) are read fully decoded;
// the lists' numbers and the downloads' codes as the query holds them (pretty decoded).
QString queryText(const QUrlQuery& query, const QString& name) { return query.queryItemValue(name, QUrl::FullyDecoded); }
QString queryCode(const QUrlQuery& query, const QString& name) { return query.queryItemValue(name); }

std::optional<qint64> queryNumber(const QUrlQuery& query, const QString& name)
{
    // Fails on an empty text, on stray characters and on a number beyond 64 bits, so "limit=" is
    // refused while a missing limit is not.
    bool ok = false;
    const qint64 n = queryCode(query, name).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// `LIKE ? ESCAPE '\'` for text that contains `needle` as it is.
QString containsPattern(const QString& needle)
{
    QString escaped;
    escaped.reserve(needle.size() + 2);
    for (const QChar c : needle) {
        // The backslash has to be escaped as well, as it is the escape sign itself. A search for
        // 50% becomes %50\%%, where only the outer signs are wildcards.
        if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

// Counts code points rather than UTF-16 units, so the cut cannot split a surrogate pair, and an
// emoji of one code point counts as one.
QString firstCodePoints(const QString& text, int limit)
{
    const QList<uint> points = text.toUcs4();
    if (points.size() <= limit) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), limit);
}

}  // namespace

std::optional<Paging> paging(const QUrlQuery& query, const PagingRule& rule)
{
    Paging out{.limit = rule.defaultLimit, .cursor = std::nullopt};
    if (query.hasQueryItem(QStringLiteral("limit"))) {
        const auto limit = queryNumber(query, QStringLiteral("limit"));
        // With limitFitsInt a limit beyond int is refused; without it, any 64-bit number is
        // accepted and pulled into range. So 3000000000 is either an error or maxLimit, and 0
        // becomes 1 in both cases.
        if (!limit || (rule.limitFitsInt && (*limit < std::numeric_limits<int>::min() || *limit > std::numeric_limits<int>::max())))
            return std::nullopt;
        out.limit = std::clamp<qint64>(*limit, 1, rule.maxLimit);
    }
    if (query.hasQueryItem(QStringLiteral("cursor"))) {
        const auto cursor = queryNumber(query, QStringLiteral("cursor"));
        // Unlike the limit, a cursor that is too low is refused and not raised, since another
        // cursor would mean another page.
        if (!cursor || *cursor < rule.lowestCursor) return std::nullopt;
        out.cursor = *cursor;
    }
    return out;
}

// The condition starts with AND and uses the alias `a`, so the caller's statement needs a WHERE
// before it and the accounts under that name. The pattern is bound three times, once for each
// placeholder. An empty search adds no condition.
AccountFilter accountSearchFilter(const QString& search)
{
    if (search.isEmpty()) return {};
    const QString pattern = containsPattern(search);
    // The sessions' device ids are searched once for the whole list, not once for every account.
    return {QStringLiteral(" AND (a.username LIKE ? ESCAPE '\\' OR a.email LIKE ? ESCAPE '\\' OR a.id IN "
                           "(SELECT s.account_id FROM sessions s WHERE s.device_id LIKE ? ESCAPE '\\'))"),
            {pattern, pattern, pattern}};
}

std::optional<UserSearch> userSearch(const QUrlQuery& query)
{
    const auto page = paging(
        query, PagingRule{.defaultLimit = kUserPageLimit, .maxLimit = kUserPageLimit, .lowestCursor = 0, .limitFitsInt = true});
    if (!page) return std::nullopt;
    // The presence of a cursor is tested, not its value, so cursor=0 is not the first page.
    return UserSearch{.paging = *page,
                      .firstPage = !page->cursor,
                      .search = firstCodePoints(queryText(query, QStringLiteral("q")), kUserSearchLimit)};
}

std::optional<downloads::Query> downloadsQuery(const QUrlQuery& query)
{
    const QString daysText = queryCode(query, QStringLiteral("days"));
    std::optional<qint64> days;
    // The number of days is compared as text, so "07", "14" and a missing parameter match nothing
    // and are refused.
    if (daysText == u"all") days = 0;
    for (qint64 d : {7, 30, 90, 365})
        if (daysText == QString::number(d)) days = d;
    if (!days) return std::nullopt;
    downloads::Query out{.days = *days, .country = std::nullopt};
    if (query.hasQueryItem(QStringLiteral("country"))) {
        const QString code = queryCode(query, QStringLiteral("country"));
        // Checks the shape alone. "zz" passes and becomes "ZZ", for which the report finds no
        // storefront and shows zeros. The upper case matters, as the storefront list is searched
        // case-sensitively.
        static const QRegularExpression twoLetters(QStringLiteral("^[A-Za-z]{2}$"));
        if (!twoLetters.match(code).hasMatch()) return std::nullopt;
        out.country = code.toUpper();
    }
    return out;
}

std::optional<Period> period(const QUrlQuery& query, const QDate& today)
{
    const bool hasYear = query.hasQueryItem(QStringLiteral("year"));
    const bool hasMonth = query.hasQueryItem(QStringLiteral("month"));
    // Neither parameter means everything up to today, marked by a missing first day. One without
    // the other is refused.
    if (!hasYear && !hasMonth) return Period{.first = std::nullopt, .last = today};
    if (hasYear != hasMonth) return std::nullopt;
    bool yearOk = false, monthOk = false;
    const QString yearText = queryText(query, QStringLiteral("year"));
    const QString monthText = queryText(query, QStringLiteral("month"));
    if (yearText.size() > 4 || monthText.size() > 2) return std::nullopt;
    const int year = yearText.toInt(&yearOk);
    const int month = monthText.toInt(&monthOk);
    if (!yearOk || !monthOk || year < 2000 || year > 2100 || month < 1 || month > 12) return std::nullopt;
    const QDate first(year, month, 1);
    // One month on and one day back finds the month's length: February 2024 goes to 1 March and
    // back to 29 February. The current month ends today, and for a future month the last day falls
    // before the first, which makes the span empty.
    return Period{.first = first, .last = std::min(today, first.addMonths(1).addDays(-1))};
}

std::optional<ActivityPaging> activityPaging(const QUrlQuery& query)
{
    ActivityPaging out;
    if (query.hasQueryItem(QStringLiteral("cursor"))) {
        out.after = demo::readCursor(queryText(query, QStringLiteral("cursor")));
        // A cursor that cannot be read refuses the request, whereas an unreadable limit below just
        // leaves the default in place.
        if (!out.after) return std::nullopt;
    }
    if (query.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        const QString text = queryText(query, QStringLiteral("limit"));
        // Six characters at most keep the number well within int. A longer text leaves `ok` false,
        // so 1000000 gives the default page size while 999999 is cut to the maximum.
        const int asked = text.size() <= 6 ? text.toInt(&ok) : 0;
        if (ok) out.limit = std::clamp(asked, 1, kActivityMaxPage);
    }
    return out;
}

}  // namespace devserver::console_query
