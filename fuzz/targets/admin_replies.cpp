// The administration console's replies as the console decodes them, and its stored list of admin
// apps (a preference anyone can edit) with the address rule. The first byte picks the reader, the
// rest is its input. Whatever decodes is also put through the joins the console runs on it, so
// that figures from an odd server cannot overflow or crash them.

#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "app/admin/AdminApps.h"

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminRevenue.h"
#include "model/admin/AdminRevenueTotals.h"
#include "platform/OutsideText.h"

using namespace pennrook;
using namespace pennrook::model::admin;

namespace PENNROOK_FUZZ_FILE {

using fuzz::decodedOrExplained;

// Whether a text that someone outside wrote reaches the console without the controls that could
// turn the words around it (a line break of a message of several lines aside).
bool plain(const QString& text)
{
    for (const QChar c : text)
        if (c != u'\n' && c != u'\t' && c != u'\r' && platform::isStrayControl(c.unicode())) return false;
    return true;
}
bool plain(const std::optional<QString>& text) { return !text || plain(*text); }

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(admin_replies)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 15) {
    case 0: decodedOrExplained<AdminUsersResponse>(body); break;
    case 1: decodedOrExplained<AdminUserDetail>(body); break;
    case 2:
        if (const auto h = decodedOrExplained<AdminUserHistory>(body))
            for (const auto& e : h->events) PENNROOK_FUZZ_CHECK(plain(e.label) && plain(e.product));
        break;
    case 3:
        if (const auto r = decodedOrExplained<AdminRevenue>(body)) {
            (void)periodTotal(*r, true);
            (void)periodTotalOrZero(*r, false);
            const AdminRevenue both = merged({*r, tagged(*r, QStringLiteral("b"), QStringLiteral("B"))});
            PENNROOK_FUZZ_CHECK(both.recentActivity.size() == 2 * r->recentActivity.size());
        }
        break;
    case 4: decodedOrExplained<AdminActivityPage>(body); break;
    case 5:
        if (const auto d = decodedOrExplained<AdminDaily>(body)) {
            const auto joined = AdminDailyPoint::mergedByDate({d->points, d->points});
            PENNROOK_FUZZ_CHECK(joined.size() <= d->points.size());
        }
        break;
    case 6: decodedOrExplained<AdminSummary>(body); break;
    case 7: decodedOrExplained<AdminTestersResponse>(body); break;
    case 8: decodedOrExplained<AdminTesterEmailResult>(body); break;
    case 9: decodedOrExplained<AdminFeedbackResponse>(body); break;
    case 10:
        if (const auto r = decodedOrExplained<AdminErrorResponse>(body)) {
            if (r->stats) PENNROOK_FUZZ_CHECK(plain(r->stats->top));
            for (const auto& e : r->errors) PENNROOK_FUZZ_CHECK(plain(e.message) && plain(e.context));
        }
        break;
    case 11:
        if (const auto r = decodedOrExplained<AdminAlertsResponse>(body))
            for (const auto& a : r->notifications)
                PENNROOK_FUZZ_CHECK(plain(a.data.title) && plain(a.data.message) && plain(a.data.subtitle));
        break;
    case 12:
        // Where the flag is required, a reply has it exactly when the lenient reading found it.
        if (const auto r = decodedOrExplained<AdminOK>(body)) {
            const auto flag = r->required();
            PENNROOK_FUZZ_CHECK(flag.has_value() == r->ok.has_value());
            PENNROOK_FUZZ_CHECK(flag || !flag.error().message().isEmpty());
        }
        break;
    case 13: decodedOrExplained<AdminTester>(body); break;
    case 14:
        // A stored app is held to the address rule: what decodes is an address the rule gives.
        if (const auto apps = decodedOrExplained<QList<app::admin::AdminApp>>(body))
            for (const auto& a : *apps)
                PENNROOK_FUZZ_CHECK(app::admin::normalizedBaseURL(a.baseURL.toString()) == a.baseURL);
        (void)app::admin::normalizedBaseURL(QString::fromUtf8(body));
        break;
    }
    return 0;
}
