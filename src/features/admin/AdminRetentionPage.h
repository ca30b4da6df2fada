#pragma once

#include "features/admin/AdminScaffold.h"
#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QDateTime>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace pennrook::app {
class AdminGrowthAccess;
}

namespace pennrook::features::admin {

class AdminDownloadsChart;

// How many of the people who signed up keep using the product: headline figures, the funnel from
// download to active, insights, activity, sign-up weeks, return checkpoints, activity by plan and
// by country. An app without accounts of its own is shown by its downloads instead.
class AdminRetentionPage : public AdminScaffold {
    Q_OBJECT
public:
    // `now` is the page's clock (none: the computer's).
    explicit AdminRetentionPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr, std::function<QDateTime()> now = {});

    enum class State { unavailable, loading, failed, report, withoutAccounts };
    State state() const { return m_state; }

private:
    void rebuild();
    void showReport(QVBoxLayout* column);
    void showWithoutAccounts(QVBoxLayout* column);

    app::AdminConsoleAccess& m_console;
    app::AdminGrowthAccess& m_growth;
    std::function<QDateTime()> m_now;
    QWidget* m_content;
    State m_state = State::loading;
    std::optional<model::admin::AdminDownloadsScope> m_scope;
};

}  // namespace pennrook::features::admin
