// The administration console's frame: the console with one app and with three (its scope menu),
// the settings page, the add and reconnect sheet with its refusals, and a page with its banners.

#include "gallery/Gallery.h"
#include "AdminGrowthFixture.h"
#include "gallery/pages/admin/AdminGalleryFixture.h"

#include "app/AppModel.h"
#include "features/admin/AdminAppSheet.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminSidebar.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminAccounts.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QTimeZone>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace pennrook::gallery::adminShots {

namespace {

using app::AdminPage;

// Builds the administration console and its sheets over in-memory state and registers them as
// gallery screens. A shot makes a Fixture whose GalleryConsole starts with one app and a summary,
// changes the console's public fields through a callback, and then gets a window or sheet that
// reads those fields through the reader functions. The callback runs before the window is built,
// so pages start in their final state. Separate growth data sits inside the console and can be
// filled through consoleWithGrowth, which code outside can call.
const QDateTime kNow = admin::adminGalleryNow();

// A console in a fixed state: what the pages read, and operations that change nothing.
class GalleryConsole final : public app::AdminConsoleAccess {
public:
    // Each reader captures this and computes its answer when asked, so fields set later by a shot
    // are seen at once. The console must therefore not be moved or copied while its readers are in
    // use.
    GalleryConsole()
    {
        m_readers.isOpen = [] { return true; };
        m_readers.summary = [this] { return m_summary; };
        m_readers.revenue = [this] { return growthData.combinedRevenue; };
        m_readers.revenueFigures = [this] { return admin::galleryRevenueFigures(*this); };
        m_readers.actionError = [this] { return error; };
        m_readers.lastUpdated = [] { return kNow.addSecs(-20); };
        // A fixed answer; the page that a shot shows is set on the model in consoleOn.
        m_readers.currentPage = [] { return AdminPage::overview; };
        m_readers.apps = [this] { return m_apps; };
        // Scope all counts only when there is more than one app. With the default scope and a
        // single app this is false, and currentAppId names that app.
        m_readers.showsAllApps = [this] { return scope == u"all" && m_apps.size() > 1; };
        // A scope that matches no app id, such as all, falls back to the first app. The list must
        // not be empty, which the fixture ensures by calling withApps first.
        m_readers.currentAppId = [this]() -> decltype(m_readers.currentAppId)::result_type {
            for (const auto& app : m_apps)
                if (app.id == scope) return app.id;
            return m_apps.first().id;
        };
        // Feedback and error figures come from the same readers as the inbox pages, and unread
        // alerts are counted from the list, so badges and pages agree. After withInbox three of
        // six alerts are unread.
        m_readers.queueStats = [this] {
            model::admin::AdminQueueStats stats;
            stats.feedback = feedbackStats();
            stats.errors = errorStats();
            qint64 unread = 0;
            for (const auto& a : inboxAlerts) unread += a.read ? 0 : 1;
            stats.unreadAlerts = unread;
            return stats;
        };
        m_readers.alerts = [this] { return inboxAlerts; };
        // A non-empty inbox reports a cursor, as if more could be loaded, and an empty one reports
        // none.
        m_readers.alertsCursor = [this] { return inboxAlerts.isEmpty() ? std::nullopt : std::optional<qint64>(1); };
        m_readers.feedback = [this] { return inboxFeedback; };
        // The return type is spelled out because one path returns nullopt and the other a
        // statistics value, which a lambda can't deduce as one type. An empty list means no
        // statistics at all, not zeros.
        m_readers.feedbackStats = [this]() -> decltype(m_readers.feedbackStats)::result_type {
            if (inboxFeedback.isEmpty()) return std::nullopt;
            return model::admin::AdminFeedbackStats{qint64(inboxFeedback.size()), 2, 1, 1};
        };
        m_readers.feedbackCursor = [this] {
            return inboxFeedback.isEmpty() ? std::nullopt : std::optional<qint64>(1);
        };
        m_readers.errors = [this] { return inboxErrors; };
        // The totals are fixed and don't follow the list: withInbox adds four entries, while the
        // total says 48.
        m_readers.errorStats = [this]() -> decltype(m_readers.errorStats)::result_type {
            if (inboxErrors.isEmpty()) return std::nullopt;
            model::admin::AdminErrorStats stats;
            stats.total = 48;
            stats.recent = 3;
            stats.client = 31;
            stats.top = QStringLiteral("Sync failed: the server closed the connection before the document was sent");
            // The timeline ends on the gallery's today.
            const QDate today = kNow.date();
            // Thirty days, oldest first, with a small repeating pattern and a peak every ninth
            // day. 27 days ago gives 189 % 5 + 6 = 10, and today gives 0 + 6 = 6.
            for (int i = 29; i >= 0; --i)
                stats.daily.append({today.addDays(-i).toString(Qt::ISODate), qint64((i * 7) % 5 + (i % 9 == 0 ? 6 : 0))});
            return stats;
        };
    }
    // The same failure is returned for whichever page asks, so a shot needs to set it only once.
    std::optional<QString> pageFailure(AdminPage) const override { return failure; }
    // Stored and read back by the actionError reader, so clearing the message with nullopt works
    // in the gallery too.
    void setActionError(std::optional<QString> text) override { error = std::move(text); }
    QCoro::Task<> refresh(AdminPage, bool, bool) override { co_return; }
    QCoro::Task<> reload(AdminPage) override { co_return; }
    void selectScope(const QString& s) override { scope = s; }
    bool acceptsAddress(const QString& typed) const override
    {
        const QUrl url(typed.contains(QStringLiteral("://")) ? typed.trimmed() : QStringLiteral("https://") + typed.trimmed());
        return url.scheme() == u"https" && url.port() == -1 && (url.path().isEmpty() || url.path() == u"/");
    }
    QCoro::Task<QSet<QString>> appsWithKeys() override { co_return keyed; }
    // Refuses whatever is entered and puts the trimmed name from the form into the message, so the
    // sheet can show a refusal without a server.
    QCoro::Task<std::expected<void, QString>> connectApp(app::AdminAppForm form, std::optional<QString>,
                                                         platform::CancellationToken) override
    {
        co_return std::unexpected(QString(form.name).trimmed() + QStringLiteral(" answered, but this key isn't an admin key."));
    }
    QCoro::Task<bool> removeApp(QString) override { co_return true; }
    app::AdminGrowthAccess& growth() override { return growthData; }

    // The inboxes.
    void withInbox();
    // Empty until withInbox fills them, which is what the empty inbox shots rely on.
    QList<model::admin::AdminAlert> inboxAlerts;
    QList<model::admin::AdminFeedbackItem> inboxFeedback;
    QList<model::admin::AdminErrorEntry> inboxErrors;

    // Builds the list afresh, so a shot can raise the fixture's single app to three. Scope is left
    // alone, and only 5B1D is listed as having a key, so the third app appears without one.
    void withApps(int count)
    {
        m_apps = {{model::admin::builtInAppId(), QStringLiteral("Pennrook"), QUrl(), true, true}};
        if (count >= 2) m_apps.append({QStringLiteral("5B1D"), QStringLiteral("Tamsel"), QUrl(QStringLiteral("https://admin.tamsel.app")), false, false});
        if (count >= 3) m_apps.append({QStringLiteral("9C2E"), QStringLiteral("Ledgerly"), QUrl(QStringLiteral("https://console.ledgerly.io")), true, false});
        keyed = {QStringLiteral("5B1D")};
    }
    // These counts are set by hand and are independent of the inbox lists: the summary reports 14
    // feedback items even when the inbox is empty.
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

    // The failure of a page's loading and the error of a single action are kept apart, so a shot
    // can show either or both.
    std::optional<QString> failure;
    std::optional<QString> error;
    // Either all or the id of an app; selectScope stores its argument unchecked.
    QString scope = QStringLiteral("all");
    QSet<QString> keyed;
    GalleryGrowth growthData;

private:
    QList<app::AdminAppEntry> m_apps;
    std::optional<model::admin::AdminSummary> m_summary;

    const app::AdminConsoleReaders& readers() const override { return m_readers; }
    app::AdminConsoleReaders m_readers;
};

// Alerts, feedback and errors as a busy week leaves them; one error with a long context and stack.
void GalleryConsole::withInbox()
{
    const auto at = [](int minutes) { return kNow.addSecs(-60 * minutes).toString(Qt::ISODate); };
    // Plain C strings keep the table short; a null pointer marks a detail that this alert doesn't
    // have.
    struct Alert {
        const char* title;
        const char* subtitle;
        const char* message;
        const char* destination;
        bool read;
    };
    const Alert alerts[] = {
        {"New user", nullptr, "@maya.r signed up from Indonesia on iOS.", "users", false},
        {"New subscription", "Yearly", "Rafael Costa started a yearly plan through the App Store.", "revenue", false},
        {"Trial started", nullptr, "A 7-day trial began for @lena_k.", "revenue", false},
        {"New issue report", nullptr, "Widgets stopped updating after the last update; the balance stays on last week's.", "feedback", true},
        {"Billing issue", "App Store", "A renewal for @tomasz could not be charged. The store will retry for 16 days.", "revenue", true},
        {"New tester", nullptr, "priya@example.com joined the Android closed test.", "testers", true},
    };
    qint64 id = 90;
    int minutes = 4;
    for (const Alert& a : alerts) {
        model::admin::AdminAlert alert;
        alert.id = id--;
        alert.data.title = QString::fromUtf8(a.title);
        alert.data.message = QString::fromUtf8(a.message);
        if (a.subtitle) alert.data.subtitle = QString::fromUtf8(a.subtitle);
        alert.data.destination = QString::fromUtf8(a.destination);
        alert.createdAt = at(minutes);
        alert.read = a.read;
        // The gaps widen quickly, so a few rows cover minutes, hours and days: ages are 4, 23, 80,
        // 251, 764 and 2303 minutes, the last about 38 hours.
        minutes = minutes * 3 + 11;
        inboxAlerts.append(alert);
    }
    struct Feedback {
        const char* message;
        const char* kind;
        const char* status;
        const char* user;
    };
    const Feedback feedback[] = {
        {"Please let me split one transaction across two categories, like groceries and household.", "feature", "OPEN", "maya.r"},
        {"The loan page shows the wrong payoff date after I added an extra payment.", "issue", "OPEN", "tomasz"},
        {"A dark app icon would be lovely.", "feature", "OPEN", nullptr},
        {"Exporting to CSV now keeps the currency column. Thanks!", "feature", "DONE", "lena_k"},
    };
    // The counters are reused with new starting values. Feedback gets ids 40 to 37 and ages of 30,
    // 120, 480 and 1920 minutes.
    id = 40;
    minutes = 30;
    for (const Feedback& f : feedback) {
        model::admin::AdminFeedbackItem item;
        item.id = id--;
        item.message = QString::fromUtf8(f.message);
        item.kind = QString::fromUtf8(f.kind);
        item.status = QString::fromUtf8(f.status);
        item.createdAt = at(minutes);
        // The address is built from the username just stored, so both are present or both absent;
        // the item without a user shows the anonymous case.
        if (f.user) {
            item.username = QString::fromUtf8(f.user);
            item.email = *item.username + QStringLiteral("@example.com");
        }
        minutes *= 4;
        inboxFeedback.append(item);
    }
    struct Error {
        const char* source;
        const char* message;
        const char* user;
    };
    // The sources are spelled differently on purpose of display: with a colon, with a hyphen and
    // with no platform, next to a server entry.
    const Error errors[] = {
        {"client:ios", "Sync failed: the server closed the connection before the document was sent", "maya.r"},
        {"server", "POST /api/sync failed (500).", nullptr},
        {"client-android", "Couldn't read the card photo: the file is no longer there.", "tomasz"},
        {"client", "Chart data could not be drawn for an empty month.", nullptr},
    };
    id = 700;
    minutes = 2;
    for (const Error& e : errors) {
        model::admin::AdminErrorEntry entry;
        entry.id = id--;
        entry.source = QString::fromUtf8(e.source);
        entry.message = QString::fromUtf8(e.message);
        entry.createdAt = at(minutes);
        if (e.user) {
            entry.username = QString::fromUtf8(e.user);
            entry.email = *entry.username + QStringLiteral("@example.com");
        }
        minutes = minutes * 5 + 7;
        inboxErrors.append(entry);
    }
    // Entries 0 and 1 exist only because the loop above has run. The raw strings use the delimiter
    // j since the text itself contains a closing bracket followed by a quote, in the version
    // value, which would end a plain raw string early. The three pieces join into one line of
    // JSON.
    inboxErrors[0].context = QStringLiteral(
        R"j({"appVersion": "3.4.1 (812)", "screen": "sync", "requestId": "7f3c2a9e-44b1-4c8e-9d0a-2b6e1f5c8a73",)j"
        R"j( "status": 0, "bytesSent": 48213, "network": "wifi", "detail": "The connection was reset by the peer after)j"
        R"j( 30 seconds while the document (2.4 MB, 1,204 records) was on its way; the app will try again when online."})j");
    inboxErrors[0].stack = QStringLiteral(
        "SyncClient.push(document:) SyncClient.swift:212\nDocumentStore.save() DocumentStore.swift:88\n"
        "AppModel.commit(_:) AppModel.swift:1043\nTask.run() <compiler-generated>:0");
    // A short context with no stack, to set against the long entry above. Here status is text,
    // while in the first entry it is a number.
    inboxErrors[1].context = QStringLiteral(R"({"path": "/api/sync", "status": "500"})");
}

// The window's navigation, signals and session of a signed-in administrator, with one app.
class Fixture : public admin::AdminGalleryFixture<GalleryConsole> {
public:
    Fixture() : AdminGalleryFixture(QStringLiteral("gallery.admin.session"))
    {
        console.withApps(1);
        console.withSummary();
    }
};

// The console as the main window shows it: its sidebar beside its page.
QWidget* consoleOn(AdminPage page, const std::function<void(GalleryConsole&)>& setUp)
{
    auto* fixture = new Fixture;
    setUp(fixture->console);
    fixture->model->setAdminPage(page);
    return admin::adminConsoleWindow(fixture, QSize(1440, 900), kNow, [] { return kNow; });
}

// With reconnect the sheet gets the app at index 1, which is why two apps are set up first;
// without it the empty optional makes it the sheet for adding one. Here fill may be empty.
QWidget* appSheet(bool reconnect, const std::function<void(features::admin::AdminAppSheet&)>& fill)
{
    auto* fixture = new Fixture;
    fixture->console.withApps(2);
    std::optional<app::AdminAppEntry> app;
    if (reconnect) app = fixture->console.apps()[1];
    auto* sheet = new features::admin::AdminAppSheet(fixture->console, app, [] {});
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sheet refers to the fixture's console, so the fixture is made its child and lives as
    // long as the sheet does.
    fixture->setParent(sheet);
    if (fill) fill(*sheet);
    // Measured after fill, because the entered text and any messages can change the height the
    // sheet needs.
    sheet->adjustSize();
    return sheet;
}

}  // namespace

// Sits outside the unnamed namespace so that other gallery code can link to it. Capturing by
// reference is fine because consoleOn runs the callback before it returns. With three apps and
// scope all the page shows all apps; with one app the same scope shows just that app.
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
    // Three apps but a scope of one: showsAllApps is false and currentAppId is 5B1D, so the page
    // belongs to the second app.
    r.addScreen(QStringLiteral("admin"), QStringLiteral("settings"), QStringLiteral("threeApps"), {}, [] {
        return consoleOn(AdminPage::settings, [](GalleryConsole& c) {
            c.withApps(3);
            c.scope = QStringLiteral("5B1D");
        });
    });
    // Sets both messages, so the page has a loading failure and an action error to show at the
    // same time.
    r.addScreen(QStringLiteral("admin"), QStringLiteral("page"), QStringLiteral("failure"), {}, [] {
        return consoleOn(AdminPage::feedback, [](GalleryConsole& c) {
            c.failure = QStringLiteral("Couldn't reach Tamsel. Check its server address and your connection.");
            c.error = QStringLiteral("Couldn't mark the item as done.");
        });
    });
    // The inbox pages: empty, full and failed.
    const struct {
        const char* view;
        AdminPage page;
    } inboxPages[] = {{"alerts", AdminPage::alerts}, {"feedback", AdminPage::feedback}, {"errorLog", AdminPage::errors}};
    for (const auto& p : inboxPages) {
        // Copied out of the table so that the functions below capture a value. The table is local
        // and no longer exists when a screen is built.
        const AdminPage page = p.page;
        r.addScreen(QStringLiteral("admin"), QString::fromLatin1(p.view), QStringLiteral("empty"), {},
                    [page] { return consoleOn(page, [](GalleryConsole&) {}); });
        r.addScreen(QStringLiteral("admin"), QString::fromLatin1(p.view), QStringLiteral("full"), {},
                    [page] { return consoleOn(page, [](GalleryConsole& c) { c.withInbox(); }); });
        // Keeps the full lists beside the failure, as when a reload fails after an earlier one
        // worked.
        r.addScreen(QStringLiteral("admin"), QString::fromLatin1(p.view), QStringLiteral("failed"), {}, [page] {
            return consoleOn(page, [](GalleryConsole& c) {
                c.withInbox();
                c.failure = QStringLiteral("Couldn't reach Pennrook. Check your connection.");
            });
        });
    }
    r.addScreen(QStringLiteral("admin"), QStringLiteral("metricHistory"), QStringLiteral("signups"), {}, [] {
        QList<model::admin::AdminMetricPoint> points;
        const QDateTime first(kNow.date().addDays(-29), QTime(0, 0), QTimeZone::utc());
        // Thirty midnights in UTC ending on kNow's date. The added amount rises from 2 to 9 after
        // day 20, so the line steps up near its end: day 20 gives 5 + 2 = 7 and day 21 gives 1 + 9
        // = 10.
        for (int i = 0; i < 30; ++i) points.append({first.addDays(i), double((i * 13) % 17 + (i > 20 ? 9 : 2))});
        auto* sheet = new features::admin::AdminMetricHistorySheet(
            QStringLiteral("New sign-ups"), QStringLiteral("Available daily history \u00B7 UTC"), points,
            ui::DesignTokens::positive(), false, {});
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        sheet->adjustSize();
        return sheet;
    });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("appSheet"), QStringLiteral("add"), {},
                [] { return appSheet(false, {}); });
    // The address breaks three rules of acceptsAddress at once, with its scheme, its port and its
    // path, while the name is filled in.
    r.addScreen(QStringLiteral("admin"), QStringLiteral("appSheet"), QStringLiteral("addErrors"), {}, [] {
        return appSheet(false, [](features::admin::AdminAppSheet& s) {
            s.nameRow()->setText(QStringLiteral("Tamsel"));
            s.serverRow()->setText(QStringLiteral("http://admin.tamsel.app:8443/api"));
        });
    });
    r.addScreen(QStringLiteral("admin"), QStringLiteral("appSheet"), QStringLiteral("reconnectRefused"), {}, [] {
        return appSheet(true, [](features::admin::AdminAppSheet& s) {
            // The key's text doesn't matter, since connectApp refuses them all. The QPointer turns
            // null if the sheet is destroyed, so it can't be left pointing at a deleted sheet.
            s.keyRow()->field()->setText(QStringLiteral("pk_admin_0000"));
            (void)features::admin::AdminAppSheet::checkAndSave(QPointer<features::admin::AdminAppSheet>(&s));
        });
    });
}

// Created during program start, after kNow, which is defined earlier in the same source.
const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::adminShots
