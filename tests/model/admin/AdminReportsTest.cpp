/*
 * Feeds JSON text to the decoder for the downloads and retention reports and checks which shapes
 * give a value and which give nothing. It also checks how a number of days maps to a download
 * range and back to a label and a query value. Accepted payloads are then read field by field, and
 * rejected ones must come back as an empty optional. The tests share just constant text, so they
 * can run in any order.
 */
#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminRetention.h"

#include <gtest/gtest.h>

namespace adminReportsTest {

using namespace pennrook::model::admin;
using pennrook::platform::decodeJson;

// An accepted payload that leaves out the two report dates, the update time and the country. Empty
// lists are fine, as they are still present as keys.
const char* const kEmptyDownloads =
    R"({"range": {"start": "2025-03-01", "end": "2025-03-07", "days": 7}, "apps": [], "daily": [], "countries": [],
        "configured": false, "syncing": false})";

TEST(AdminReports, DownloadsReportNeedsItsListsAndFlags)
{
    const auto empty = decodeJson<AdminDownloads>(kEmptyDownloads);
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->configured);
    // Missing optional keys decode to no value instead of failing the whole report. One chained
    // condition covers all four, so a failure here does not tell which one was set.
    EXPECT_FALSE(empty->firstReportDate || empty->lastReportDate || empty->updatedAt || empty->country);
    EXPECT_EQ(empty->range.days, 7);

    // Every optional key is filled here, and the unknown key "future" must be ignored, so that a
    // server can add fields without breaking the decoding. Per-day downloads are keyed by app id,
    // and a day with an empty map is still valid.
    const auto full = decodeJson<AdminDownloads>(R"({
        "firstReportDate": "2024-01-01", "lastReportDate": "2025-03-07", "updatedAt": "2025-03-08T01:00:00Z",
        "range": {"start": "2025-03-01", "end": "2025-03-07", "days": 7}, "country": "ID",
        "apps": [{"appleId": "1", "title": "Pennrook", "downloads": 10, "redownloads": 2, "allTimeDownloads": 90,
                  "devices": [{"device": "iPhone", "downloads": 8}]}],
        "daily": [{"date": "2025-03-01", "downloads": {"1": 4}}, {"date": "2025-03-02", "downloads": {}}],
        "countries": [{"country": "ID", "downloads": {"1": 10}, "total": 10}],
        "configured": true, "syncing": true, "future": [1]})");
    ASSERT_TRUE(full.has_value());
    // QList::value gives a default-built element for an index out of range, so a lost app or
    // device shows up as a failed comparison with 8 and not as a crash.
    EXPECT_EQ(full->apps.value(0).devices.value(0).downloads, 8);
    EXPECT_EQ(full->daily.value(0).downloads.value(QStringLiteral("1")), 4);
    EXPECT_TRUE(full->daily.value(1).downloads.isEmpty());
    EXPECT_EQ(full->country, QStringLiteral("ID"));

    // Each payload has one defect, so that a rejection can be put down to it: no "syncing", a
    // count given as the string "4", a fractional count of 4.5, an app with nothing but its id, a
    // range without "days", and no range at all. Counts are thus neither converted from text nor
    // rounded.
    const char* const failing[] = {
        R"({"range": {"start": "a", "end": "b", "days": 7}, "apps": [], "daily": [], "countries": [], "configured": false})",
        R"({"range": {"start": "a", "end": "b", "days": 7}, "apps": [], "daily": [{"date": "x", "downloads": {"1": "4"}}],
            "countries": [], "configured": false, "syncing": false})",
        R"({"range": {"start": "a", "end": "b", "days": 7}, "apps": [], "daily": [{"date": "x", "downloads": {"1": 4.5}}],
            "countries": [], "configured": false, "syncing": false})",
        R"({"range": {"start": "a", "end": "b", "days": 7}, "apps": [{"appleId": "1"}], "daily": [], "countries": [],
            "configured": false, "syncing": false})",
        R"({"range": {"start": "a", "end": "b"}, "apps": [], "daily": [], "countries": [], "configured": false,
            "syncing": false})",
        R"({"apps": [], "daily": [], "countries": [], "configured": false, "syncing": false})",
    };
    for (const char* json : failing) {
        // The checks go on after a failure, so the trace is what tells which payload was wrongly
        // accepted.
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<AdminDownloads>(json).has_value());
    }
}

TEST(AdminReports, DownloadRangesByTheirDays)
{
    struct Case {
        qint64 days;
        std::optional<AdminDownloadsRange> range;
        const char* label;
        const char* query;
    };
    // Zero days stands for all time, yet its query value is "all" and not "0". A number outside
    // the known set, such as 14, gives no range instead of the nearest one.
    const Case cases[] = {
        {7, AdminDownloadsRange::week, "Last 7 days", "7"},
        {30, AdminDownloadsRange::month, "Last 30 days", "30"},
        {90, AdminDownloadsRange::quarter, "Last 90 days", "90"},
        {365, AdminDownloadsRange::year, "Last 365 days", "365"},
        {0, AdminDownloadsRange::all, "All time", "all"},
        {14, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(adminDownloadsRangeFromDays(c.days), c.range);
        // The unknown case has no range to dereference, so its label and query stay unchecked.
        if (!c.range) continue;
        EXPECT_EQ(adminPeriodLabel(*c.range), QString::fromLatin1(c.label));
        EXPECT_EQ(adminDownloadsDaysQuery(*c.range), QString::fromLatin1(c.query));
    }
}

TEST(AdminReports, RetentionReportRequiresEveryKey)
{
    // The %1 slot sits straight after the last list, so whatever fills it must bring its own
    // leading comma.
    const QString base = QStringLiteral(R"({"users": 10, "signedUpLast30Days": 3, "activeToday": 1,
        "activity": {"week": 2, "month": 3, "quiet": 4, "never": 1},
        "cameBack": [], "stillActive": {"eligible": 5, "count": 2},
        "funnel": {"signedUp": 10, "cameBack": 6, "cameBackActive": 2},
        "cohorts": [], "plans": [], "countries": [], "buyerStorefronts": [] %1})");
    const auto empty = decodeJson<AdminRetention>(base.arg(QStringLiteral(", \"knownCountryUsers\": 4")).toUtf8());
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->activity.quiet, 4);
    EXPECT_EQ(empty->funnel.cameBack, 6);
    // An empty filling leaves valid JSON that lacks just "knownCountryUsers", so the rejection
    // comes from that key and not from broken syntax.
    EXPECT_FALSE(decodeJson<AdminRetention>(base.arg(QString()).toUtf8()).has_value());

    const auto lists = decodeJson<AdminRetention>(R"({"users": 10, "signedUpLast30Days": 3, "activeToday": 1,
        "activity": {"week": 2, "month": 3, "quiet": 4, "never": 1},
        "cameBack": [{"days": 1, "eligible": 9, "count": 4}], "stillActive": {"eligible": 5, "count": 2},
        "funnel": {"signedUp": 10, "cameBack": 6, "cameBackActive": 2},
        "cohorts": [{"weekStart": "2025-03-03", "users": 4, "cameBack": 2, "activeWeek": 1, "paying": 0}],
        "plans": [{"plan": "free", "users": 8, "activeWeek": 1}], "countries": [{"country": "ID", "users": 5, "activeWeek": 2}],
        "knownCountryUsers": 5, "buyerStorefronts": [{"storefront": "IDN", "buyers": 1}]})");
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ(lists->cohorts.value(0).weekStart, QStringLiteral("2025-03-03"));
    EXPECT_EQ(lists->buyerStorefronts.value(0).buyers, 1);
    EXPECT_FALSE(decodeJson<AdminRetention>(QByteArray(R"({"users": 1})")).has_value());
}

}  // namespace adminReportsTest
