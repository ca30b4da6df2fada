#pragma once

#include "interface/AdminPage.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class QObject;
class QVBoxLayout;
class QWidget;

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::features::admin {

class AdminScaffold;

// The console's display currency right now (rupiah when nothing stands behind it).
model::admin::AdminCurrencyDisplay adminDisplayOf(app::AdminConsoleAccess& console);

// What the money pages share: they are made again from the store whenever it, the apps, their
// failures, the progress or the display currency change (`rebuild`); each rebuild puts a fresh
// content column in place of the last (which leaves the page at once); and without a report they
// show a spinner while it loads, or nothing under the failure banner ("loading" or "failed").
void followAdminMoney(app::AdminConsoleAccess& console, QObject* page, std::function<void()> rebuild);
QVBoxLayout* renewAdminPageBody(AdminScaffold& page, QPointer<QWidget>& body, const QString& name);
QString adminReportPending(app::AdminConsoleAccess& console, app::AdminPage page, QVBoxLayout* column);

}  // namespace pennrook::features::admin
