// The query of a console route, as the development server's console routes read it: the input is
// the query text after "?" ("limit=20&cursor=7&q=..."). Every reader keeps to its rule: a page of
// 1 to 200 rows after a cursor in range, a search of at most 120 characters that reaches the
// statement only as a value (never as its text), a report of a known length and a two-letter
// country, a month within the report's years that ends by today.

#include "FuzzSupport.h"

#include "ConsoleQuery.h"

#include <QtCore/QUrl>

using namespace devserver;

namespace PENNROOK_FUZZ_FILE {

// The search as the pattern matches it: the text between the `%` signs, escapes undone.
QString matchedText(const QString& pattern)
{
    PENNROOK_FUZZ_CHECK(pattern.size() >= 2 && pattern.startsWith(u'%') && pattern.endsWith(u'%'));
    QString text;
    bool escaped = false;
    for (const QChar c : QStringView(pattern).sliced(1, pattern.size() - 2)) {
        if (!escaped && c == u'\\') {
            escaped = true;
            continue;
        }
        // A wildcard of LIKE only ever stands escaped: the text is matched as it is.
        PENNROOK_FUZZ_CHECK(escaped || (c != u'%' && c != u'_'));
        escaped = false;
        text += c;
    }
    PENNROOK_FUZZ_CHECK(!escaped);
    return text;
}

void checkPaging(const console_query::Paging& page, const console_query::PagingRule& rule)
{
    PENNROOK_FUZZ_CHECK(page.limit >= 1 && page.limit <= rule.maxLimit);
    PENNROOK_FUZZ_CHECK(!page.cursor || *page.cursor >= rule.lowestCursor);
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(console_query)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    pennrook::fuzz::initialize();
    // As the server has it: the query part of the request's address.
    QUrl url(QStringLiteral("http://127.0.0.1/api/console/users"));
    url.setQuery(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QUrlQuery query(url);

    for (const console_query::PagingRule rule : {console_query::PagingRule{50, 200, 0}, console_query::PagingRule{200, 200, 1}})
        if (const auto page = console_query::paging(query, rule)) checkPaging(*page, rule);

    if (const auto users = console_query::userSearch(query)) {
        checkPaging(users->paging, {console_query::kUserPageLimit, console_query::kUserPageLimit, 0});
        PENNROOK_FUZZ_CHECK(users->firstPage == !users->paging.cursor);
        PENNROOK_FUZZ_CHECK(users->search.toUcs4().size() <= console_query::kUserSearchLimit);
        const auto filter = console_query::accountSearchFilter(users->search);
        if (users->search.isEmpty()) {
            PENNROOK_FUZZ_CHECK(filter.sql.isEmpty() && filter.values.isEmpty());
        } else {
            // One statement whatever was searched, and the search in each of its values.
            PENNROOK_FUZZ_CHECK(filter.sql == console_query::accountSearchFilter(QStringLiteral("x")).sql);
            PENNROOK_FUZZ_CHECK(filter.values.size() == filter.sql.count(u'?'));
            for (const QVariant& value : filter.values) PENNROOK_FUZZ_CHECK(matchedText(value.toString()) == users->search);
        }
    }

    if (const auto report = console_query::downloadsQuery(query)) {
        PENNROOK_FUZZ_CHECK(report->days == 0 || report->days == 7 || report->days == 30 || report->days == 90 || report->days == 365);
        if (report->country) {
            PENNROOK_FUZZ_CHECK(report->country->size() == 2);
            for (const QChar c : *report->country) PENNROOK_FUZZ_CHECK(c >= u'A' && c <= u'Z');
        }
    }

    const QDate today(2026, 3, 5);
    if (const auto period = console_query::period(query, today)) {
        PENNROOK_FUZZ_CHECK(period->last.isValid() && period->last <= today);
        // A month still to come holds no day yet; any other ends on its last day or today.
        PENNROOK_FUZZ_CHECK((period->first && *period->first > today) || period->contains(period->last));
        if (period->first) {
            PENNROOK_FUZZ_CHECK(period->first->day() == 1 && period->first->year() >= 2000 && period->first->year() <= 2100);
            PENNROOK_FUZZ_CHECK(period->last < period->first->addMonths(1));
        }
    }

    if (const auto activity = console_query::activityPaging(query)) {
        PENNROOK_FUZZ_CHECK(activity->limit >= 1 && activity->limit <= console_query::kActivityMaxPage);
        if (activity->after) PENNROOK_FUZZ_CHECK(activity->after->msecs >= 0 && activity->after->accountId >= 0 && activity->after->seq >= 0);
    }
    return 0;
}
