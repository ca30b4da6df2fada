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

using namespace pennrook;
using namespace pennrook::model::admin;

namespace PENNROOK_FUZZ_FILE {

using fuzz::decodedOrExplained;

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
    case 2: decodedOrExplained<AdminUserHistory>(body); break;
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
    case 10: decodedOrExplained<AdminErrorResponse>(body); break;
    case 11: decodedOrExplained<AdminAlertsResponse>(body); break;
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
