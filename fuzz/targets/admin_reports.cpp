// The console's downloads and retention reports and the context of error-log entries, as the
// console reads them. The first byte picks the input, the rest is its body. A report that decodes
// also goes through the figures the console computes from it.

#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsScope.h"
#include "model/admin/AdminRetention.h"
#include "platform/CodePointOrder.h"

using namespace pennrook;
using namespace pennrook::model::admin;

namespace PENNROOK_FUZZ_FILE {

using fuzz::decodedOrExplained;

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(admin_reports)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        if (const auto d = decodedOrExplained<AdminDownloads>(body)) {
            const AdminScopeApp builtIn{QStringLiteral("pennrook"), QStringLiteral("Pennrook")};
            for (const bool combined : {false, true}) {
                const auto scope = AdminDownloadsScope::make(*d, {builtIn}, combined, builtIn);
                PENNROOK_FUZZ_CHECK(scope.bars.size() == scope.days.size() * scope.apps.size());
                (void)adminDownloadsGrowthMetrics(scope, {AdminDownloadsRange::all, builtIn.name, 3, 4});
            }
        }
        break;
    case 1: (void)decodedOrExplained<AdminRetention>(body); break;
    case 2: {
        const QString context = QString::fromUtf8(body);
        const auto rows = adminContextRows(context);
        for (qsizetype i = 1; i < rows.size(); ++i) PENNROOK_FUZZ_CHECK(platform::compareCodePoints(rows[i - 1].key, rows[i].key) < 0);
        for (const auto& row : rows) {
            PENNROOK_FUZZ_CHECK(row.value.size() <= kAdminContextValueLimit + 1);
            (void)adminContextLabel(row.key);
        }
        break;
    }
    }
    return 0;
}
