#pragma once

// What every console shot stands on: the session of a signed-in administrator with the window's
// navigation and signals, a console in a fixed state, and the console as the main window shows it.

#include "app/AppModel.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminPages.h"
#include "features/admin/AdminSidebar.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminRevenueFigures.h"
#include "model/admin/AdminRevenueTotals.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

namespace pennrook::gallery::admin {

// The moment every console shot is drawn at: the pages' clock, and what the fixtures' dates count
// back from, so the pages' windows (the last 30 days, this week) hold the fixtures' days.
inline QDateTime adminGalleryNow() { return QDateTime(QDate(2025, 3, 21), QTime(9, 30), QTimeZone::utc()); }

// A fixed console's revenue figures: the period total of its report in scope and its apps' amounts
// and shares, as the store works them out from the reports it loaded.
inline model::admin::RevenueFigures galleryRevenueFigures(const app::AdminConsoleAccess& console)
{
    const auto report = console.revenue();
    QList<double> amounts;
    for (const auto& app : console.revenueByApp()) amounts.append(app.amount);
    return model::admin::revenueFigures(
        report ? model::admin::periodTotal(*report, console.period().isAllTime()) : std::nullopt, amounts);
}

template <class Console>
class AdminGalleryFixture : public QObject {
public:
    explicit AdminGalleryFixture(const QString& keychainName) : keychain(secrets, keychainName)
    {
        model = std::make_unique<app::AppModel>(client, session);
        model->setDemoAdmin(true);
    }
    ~AdminGalleryFixture() override { model.reset(); }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain;
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    std::unique_ptr<app::AppModel> model;
    Console console;
};

// The console's sidebar beside its container in a window of `size`, which owns the fixture.
// `now` is the container's clock (none: the computer's).
template <class Console>
QWidget* adminConsoleWindow(AdminGalleryFixture<Console>* fixture, QSize size, const QDateTime& sidebarNow,
                            std::function<QDateTime()> now = {})
{
    auto* window = new QWidget;
    window->setFixedSize(size);
    auto* row = new QHBoxLayout(window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = new features::admin::AdminSidebarView(fixture->console, *fixture->model, *fixture->model,
                                                          *fixture->model, window, [sidebarNow] { return sidebarNow; });
    sidebar->setFixedWidth(236);
    row->addWidget(sidebar);
    row->addWidget(new features::admin::AdminContainer(fixture->console, *fixture->model, *fixture->model,
                                                       *fixture->model, &features::admin::makeAdminPageView, window,
                                                       [] { return false; }, std::move(now)),
                   1);
    fixture->setParent(window);
    return window;
}

}  // namespace pennrook::gallery::admin
