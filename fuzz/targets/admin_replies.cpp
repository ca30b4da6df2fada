// The administration console's replies as the console decodes them, and its stored list of admin
// apps (a preference anyone can edit) with the address rule. The first byte picks the reader, the
// rest is its input. Whatever decodes is also put through the joins the console runs on it, so
// that figures from an odd server cannot overflow or crash them.

#include "FuzzSupport.h"

#include "app/admin/AdminApps.h"

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminRevenue.h"
#include "model/admin/AdminRevenueTotals.h"

using namespace pennrook;
using namespace pennrook::model::admin;

namespace {

// A reply that does not decode still says where and why, for the console's failure line.
template <class Reply>
std::optional<Reply> decode(const QByteArray& body)
{
    auto decoded = platform::decodeJson<Reply>(body);
    if (decoded) return std::move(*decoded);
    PENNROOK_FUZZ_CHECK(!decoded.error().message().isEmpty());
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 15) {
    case 0: decode<AdminUsersResponse>(body); break;
    case 1: decode<AdminUserDetail>(body); break;
    case 2: decode<AdminUserHistory>(body); break;
    case 3:
        if (const auto r = decode<AdminRevenue>(body)) {
            (void)periodTotal(*r, true);
            (void)periodTotalOrZero(*r, false);
            const AdminRevenue both = merged({*r, tagged(*r, QStringLiteral("b"), QStringLiteral("B"))});
            PENNROOK_FUZZ_CHECK(both.recentActivity.size() == 2 * r->recentActivity.size());
        }
        break;
    case 4: decode<AdminActivityPage>(body); break;
    case 5:
        if (const auto d = decode<AdminDaily>(body)) {
            const auto joined = AdminDailyPoint::mergedByDate({d->points, d->points});
            PENNROOK_FUZZ_CHECK(joined.size() <= d->points.size());
        }
        break;
    case 6: decode<AdminSummary>(body); break;
    case 7: decode<AdminTestersResponse>(body); break;
    case 8: decode<AdminTesterEmailResult>(body); break;
    case 9: decode<AdminFeedbackResponse>(body); break;
    case 10: decode<AdminErrorResponse>(body); break;
    case 11: decode<AdminAlertsResponse>(body); break;
    case 12:
        // Where the flag is required, a reply has it exactly when the lenient reading found it.
        if (const auto r = decode<AdminOK>(body)) {
            const auto flag = r->required();
            PENNROOK_FUZZ_CHECK(flag.has_value() == r->ok.has_value());
            PENNROOK_FUZZ_CHECK(flag || !flag.error().message().isEmpty());
        }
        break;
    case 13: decode<AdminTester>(body); break;
    case 14:
        // A stored app is held to the address rule: what decodes is an address the rule gives.
        if (const auto apps = decode<QList<app::admin::AdminApp>>(body))
            for (const auto& a : *apps)
                PENNROOK_FUZZ_CHECK(app::admin::normalizedBaseURL(a.baseURL.toString()) == a.baseURL);
        (void)app::admin::normalizedBaseURL(QString::fromUtf8(body));
        break;
    }
    return 0;
}
