// The administration console's frame: the console with one app and with three (its scope menu),
// the settings page, the add and reconnect sheet with its refusals, and a page with its banners.

#include "gallery/Gallery.h"
#include "AdminGrowthFixture.h"

#include "app/AppModel.h"
#include "features/admin/AdminAppSheet.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminSheetKit.h"
#include "features/admin/AdminSidebar.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminAccounts.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QTimeZone>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace pennrook::gallery::adminShots {

namespace {

using app::AdminPage;

const QDateTime kNow(QDate(2025, 3, 21), QTime(9, 30), QTimeZone::utc());

// A console in a fixed state: what the pages read, and operations that change nothing.
class GalleryConsole final : public app::AdminConsoleAccess {
public:
    bool isOpen() const override { return true; }
    std::optional<model::admin::AdminSummary> summary() const override { return m_summary; }
    std::optional<model::admin::AdminRevenue> revenue() const override { return growthData.combinedRevenue; }
    std::optional<QString> pageFailure(AdminPage) const override { return failure; }
    std::optional<QString> actionError() const override { return error; }
    void setActionError(std::optional<QString> text) override { error = std::move(text); }
    std::optional<QDateTime> lastUpdated() const override { return kNow.addSecs(-20); }
    bool isRefreshing() const override { return false; }
    AdminPage currentPage() const override { return AdminPage::overview; }
    bool isFixture() const override { return false; }
    QCoro::Task<> refresh(AdminPage, bool, bool) override { co_return; }
    QCoro::Task<> reload(AdminPage) override { co_return; }
    QList<app::AdminAppEntry> apps() const override { return m_apps; }
    bool appsAreFixture() const override { return false; }
    bool showsAllApps() const override { return scope == u"all" && m_apps.size() > 1; }
    QString currentAppId() const override
    {
        for (const auto& app : m_apps)
            if (app.id == scope) return app.id;
        return m_apps.first().id;
    }
    void selectScope(const QString& s) override { scope = s; }
    bool acceptsAddress(const QString& typed) const override
    {
        const QUrl url(typed.contains(QStringLiteral("://")) ? typed.trimmed() : QStringLiteral("https://") + typed.trimmed());
        return url.scheme() == u"https" && url.port() == -1 && (url.path().isEmpty() || url.path() == u"/");
    }
    QCoro::Task<QSet<QString>> appsWithKeys() override { co_return keyed; }
    QCoro::Task<std::expected<void, QString>> connectApp(app::AdminAppForm form, std::optional<QString>,
                                                         platform::CancellationToken) override
    {
        co_return std::unexpected(QString(form.name).trimmed() + QStringLiteral(" answered, but this key isn't an admin key."));
    }
    QCoro::Task<bool> removeApp(QString) override { co_return true; }
    app::AdminGrowthAccess& growth() override { return growthData; }

    void withApps(int count)
    {
        m_apps = {{model::admin::builtInAppId(), QStringLiteral("Pennrook"), QUrl(), true, true}};
        if (count >= 2) m_apps.append({QStringLiteral("5B1D"), QStringLiteral("Tamsel"), QUrl(QStringLiteral("https://admin.tamsel.app")), false, false});
        if (count >= 3) m_apps.append({QStringLiteral("9C2E"), QStringLiteral("Ledgerly"), QUrl(QStringLiteral("https://console.ledgerly.io")), true, false});
        keyed = {QStringLiteral("5B1D")};
    }
    void withSummary()
    {
        model::admin::AdminSummary s;
        s.feedback = model::admin::AdminFeedbackStats{14, 3, 2, 9};
        model::admin::AdminTesterStats t;
        t.total = 9;
        t.new_ = 4;
        s.testers = t;
        model::admin::AdminErrorStats e;
        e.total = 120;
        e.recent = 7;
        s.errors = e;
        m_summary = s;
    }

    std::optional<QString> failure;
    std::optional<QString> error;
    QString scope = QStringLiteral("all");
    QSet<QString> keyed;
    GalleryGrowth growthData;

private:
    QList<app::AdminAppEntry> m_apps;
    std::optional<model::admin::AdminSummary> m_summary;
};

// The window's navigation, signals and session of a signed-in administrator.
class Fixture : public QObject {
public:
    Fixture()
    {
        model = std::make_unique<app::AppModel>(client, session);
        model->setDemoAdmin(true);
        console.withApps(1);
        console.withSummary();
    }
    ~Fixture() override { model.reset(); }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.admin.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    std::unique_ptr<app::AppModel> model;
    GalleryConsole console;
};

// The console as the main window shows it: its sidebar beside its page.
QWidget* consoleOn(AdminPage page, const std::function<void(GalleryConsole&)>& setUp)
{
    auto* fixture = new Fixture;
    setUp(fixture->console);
    fixture->model->setAdminPage(page);
    auto* window = new QWidget;
    window->setFixedSize(1440, 900);
    auto* row = new QHBoxLayout(window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = new features::admin::AdminSidebarView(fixture->console, *fixture->model, *fixture->model,
                                                          *fixture->model, window, [] { return kNow; });
    sidebar->setFixedWidth(236);
    row->addWidget(sidebar);
    row->addWidget(new features::admin::AdminContainer(fixture->console, *fixture->model, *fixture->model,
                                                       *fixture->model, window, [] { return false; }),
                   1);
    fixture->setParent(window);
    return window;
}

QWidget* appSheet(bool reconnect, const std::function<void(features::admin::AdminAppSheet&)>& fill)
{
    auto* fixture = new Fixture;
    fixture->console.withApps(2);
    std::optional<app::AdminAppEntry> app;
    if (reconnect) app = fixture->console.apps()[1];
    auto* sheet = new features::admin::AdminAppSheet(fixture->console, app, [] {});
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    fixture->setParent(sheet);
    if (fill) fill(*sheet);
    sheet->adjustSize();
    return sheet;
}

}  // namespace

QWidget* consoleWithGrowth(app::AdminPage page, int apps, const QString& scope, const std::function<void(GalleryGrowth&)>& fill)
{
    return consoleOn(page, [&](GalleryConsole& c) {
        c.withApps(apps);
        c.scope = scope;
        fill(c.growthData);
    });
}

namespace {

void addShots(Registry& r)
{
    r.addScreen(QStringLiteral("admin"), QStringLiteral("console"), QStringLiteral("oneApp"), {},
                [] { return consoleOn(AdminPage::overview, [](GalleryConsole&) {}); });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("console"), QStringLiteral("threeApps"), {},
                [] { return consoleOn(AdminPage::users, [](GalleryConsole& c) { c.withApps(3); }); });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("settings"), QStringLiteral("threeApps"), {}, [] {
        return consoleOn(AdminPage::settings, [](GalleryConsole& c) {
            c.withApps(3);
            c.scope = QStringLiteral("5B1D");
        });
    });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("page"), QStringLiteral("failure"), {}, [] {
        return consoleOn(AdminPage::feedback, [](GalleryConsole& c) {
            c.failure = QStringLiteral("Couldn't reach Tamsel. Check its server address and your connection.");
            c.error = QStringLiteral("Couldn't mark the item as done.");
        });
    });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("appSheet"), QStringLiteral("add"), {},
                [] { return appSheet(false, {}); });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("appSheet"), QStringLiteral("addErrors"), {}, [] {
        return appSheet(false, [](features::admin::AdminAppSheet& s) {
            s.nameRow()->setText(QStringLiteral("Tamsel"));
            s.serverRow()->setText(QStringLiteral("http://admin.tamsel.app:8443/api"));
        });
    });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("appSheet"), QStringLiteral("reconnectRefused"), {}, [] {
        return appSheet(true, [](features::admin::AdminAppSheet& s) {
            s.keyRow()->field()->setText(QStringLiteral("pk_admin_0000"));
            (void)features::admin::AdminAppSheet::checkAndSave(QPointer<features::admin::AdminAppSheet>(&s));
        });
    });
}

const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::adminShots
