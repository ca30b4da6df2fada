/*
 * Keeps a money page in step with the console's data and display currency. A page hooks up its
 * rebuild through followAdminMoney; the rebuild swaps in an empty column with renewAdminPageBody
 * and, while there is no report, hands that column to adminReportPending. The current column is
 * tracked by the caller's own QPointer, so nothing is kept here between calls.
 */
#include "features/admin/kit/AdminKitMoney.h"

#include "features/admin/AdminScaffold.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "ui/DesignTokens.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;

model::admin::AdminCurrencyDisplay adminDisplayOf(app::AdminConsoleAccess& console)
{
    if (auto* currencies = console.currencies()) return currencies->display();
    return {};
}

void followAdminMoney(app::AdminConsoleAccess& console, QObject* page, std::function<void()> rebuild)
{
    // Each connection holds its own copy of `rebuild`, and `page` as the context object ends them
    // all when it is destroyed. Signals are not merged: two in a row run two rebuilds.
    for (auto signal : {&app::AdminConsoleAccess::dataChanged, &app::AdminConsoleAccess::appsChanged,
                        &app::AdminConsoleAccess::failuresChanged, &app::AdminConsoleAccess::progressChanged,
                        &app::AdminConsoleAccess::openChanged})
        QObject::connect(&console, signal, page, rebuild);
    if (auto* currencies = console.currencies()) QObject::connect(currencies, &app::AdminCurrencyAccess::changed, page, rebuild);
}

QVBoxLayout* renewAdminPageBody(AdminScaffold& page, QPointer<QWidget>& body, const QString& name)
{
    if (body) {
        // Out of the page at once; deleted once the click that may have led here is over.
        body->hide();
        body->setParent(nullptr);
        body->deleteLater();
    }
    body = new QWidget;
    body->setObjectName(name);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    page.addContent(body);
    return column;
}

QString adminReportPending(app::AdminConsoleAccess& console, app::AdminPage page, QVBoxLayout* column)
{
    // A failure leaves the column empty and is checked first, so a failed page does not show a
    // spinner.
    if (console.pageFailure(page)) return QStringLiteral("failed");
    auto* spinner = new ProgressSpinner(T::admin::spinnerSize);
    spinner->setObjectName(QStringLiteral("admin.loading"));
    spinner->setMinimumHeight(T::admin::revenueLoadingMinHeight);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    return QStringLiteral("loading");
}

}  // namespace pennrook::features::admin
