// The notification settings (with the account's inbox and the dues of the coming week) and the
// partner page in each of its states: signed in as Dewi against a small responder on this computer
// that answers her status, her document, her inbox and her household as each picture asks, and
// nothing else. The day and the moment are held, so the dues and the countdown come out the same.

#include "gallery/Gallery.h"

#include "app/AppModel.h"
#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "program/ModelContext.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "settings/AccountInbox.h"
#include "settings/NotificationCentre.h"
#include "settings/NotificationSettings.h"
#include "settings/PartnerSettings.h"
#include "store/AppDataStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace pennrook::gallery::notificationShots {

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

const QDate kDay(2025, 3, 10);
const QDateTime kMoment(kDay, QTime(9, 41), QTimeZone::utc());

QByteArray stamp(qint64 secondsFromMoment) { return kMoment.addSecs(secondsFromMoment).toString(Qt::ISODate).toUtf8(); }

// Answers by path with the body the current picture set; closes every other connection.
class HouseholdResponder : public QTcpServer {
public:
    explicit HouseholdResponder(QObject* parent) : QTcpServer(parent)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
    QHash<QByteArray, QByteArray> bodies;  // "GET /api/household" -> body

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) return;
        const QList<QByteArray> words = request.split(' ');
        const QByteArray key = words.value(0) + ' ' + words.value(1);
        const auto found = bodies.constFind(key);
        if (found == bodies.constEnd()) {
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(found->size()) + "\r\n\r\n" + *found);
        socket->disconnectFromHost();
    }
};

// Answers as a desktop with a notification server, with the reminders agent installed or not.
class GalleryCentre final : public settings::NotificationCentre {
public:
    explicit GalleryCentre(bool agent) : m_agent(agent) {}
    QCoro::Task<bool> isDenied() override { co_return false; }
    QCoro::Task<bool> requestPermission() override { co_return true; }
    QCoro::Task<> sendTest() override { co_return; }
    bool remindersWhileClosed() const override { return m_agent; }

private:
    bool m_agent;
};

model::CreditLine card(const char* id, const char* bank, const char* product, qint64 dueDay)
{
    model::CreditLine l;
    l.id = text(id);
    l.type = model::CreditLineType::creditCard;
    l.bankName = text(bank);
    l.productName = text(product);
    l.totalLimit = 30'000'000;
    l.dueDay = dueDay;
    l.statementDay = 28;
    l.createdAt = QStringLiteral("2024-06-01");
    model::Transaction t;
    t.id = l.id + QStringLiteral("-t1");
    t.date = QStringLiteral("2025-02-20");
    t.description = QStringLiteral("Groceries");
    t.amount = 1'850'000;
    l.transactions = {t};
    return l;
}

model::Bill bill(const char* id, const char* name, const char* category, double amount, qint64 dueDay)
{
    model::Bill b;
    b.id = text(id);
    b.name = text(name);
    b.category = text(category);
    b.amount = amount;
    b.dueDay = dueDay;
    return b;
}

model::AppData household()
{
    model::AppData d = model::AppData::empty().withCreditLines({card("bca-visa", "BCA", "Visa Platinum", 13)});
    d.bills = {
        bill("pln", "PLN Electricity", "housing_utilities", 685'000, 10),
        bill("indihome", "IndiHome", "internet_data", 410'000, 11),
        bill("pdam", "PDAM Water", "housing_utilities", 142'000, 12),
        bill("telkomsel", "Telkomsel Halo", "internet_data", 150'000, 14),
        bill("bpjs", "BPJS Kesehatan", "healthcare_insurance", 300'000, 15),
        bill("netflix", "Netflix", "subscriptions", 186'000, 16),
        bill("spotify", "Spotify", "subscriptions", 55'000, 24),
    };
    d.sharingPreferences = QMap<QString, bool>{{text("netWorth"), false}, {text("rewards"), false}};
    return d;
}

// Dewi signed in through the responder, her document held at the picture's day.
class World : public QObject {
public:
    static World& shared()
    {
        static World* world = new World;
        return *world;
    }
    app::AppModel& model() { return *m_model; }
    app::AreaContext& context() { return *m_context; }
    HouseholdResponder& responder() { return *m_responder; }
    platform::UserDefaults& defaults() { return m_defaults; }

private:
    World()
        : m_secrets(std::make_shared<platform::InMemorySecretStore>()),
          m_keychain(m_secrets, text("gallery.notifications.signedIn")),
          m_defaults(m_folder.filePath(QStringLiteral("preferences.json")))
    {
        m_responder = new HouseholdResponder(this);
        m_responder->bodies.insert("GET /api/auth/status",
                                   R"({"authenticated":true,"id":7,"email":"dewi@example.com","username":"dewi_lestari","hasPassword":true,"isAdmin":false})");
        m_responder->bodies.insert("GET /api/sync", R"({"state":{"baseCurrency":"IDR"},"updatedAt":")" + stamp(-600) + R"("})");
        m_responder->bodies.insert("PATCH /api/notifications", R"({"ok":true})");
        m_keychain.hold().save(text("gallery-session-token"), platform::SessionKeychain::kSessionToken);
        m_client = new server::APIClient(m_responder->url(), m_keychain);
        m_client->setParent(this);
        m_session = new server::SessionStore(*m_client, {}, this);
        m_model = new app::AppModel(*m_client, *m_session, this);
        m_context = std::make_unique<program::ModelContext>(*m_model);
        QCoro::waitFor(m_session->checkSession());
        m_model->bindAccount(m_folder.filePath(QStringLiteral("account")));
        // The first pull ends in a load error: the responder's document has no revisions, so no pull
        // ever replaces the one held below. Waiting for a state that never comes would cost the
        // whole deadline.
        QDeadlineTimer deadline(5000);
        const auto pulled = [this] {
            const auto* store = m_model->store();
            return store && (store->state() || store->loadError());
        };
        while (!pulled() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (auto* store = m_model->store()) {
            store->setDayClockForTesting(model::calendar::Clock::atDay(kDay));
            store->replaceState(household());
        }
        // Reminders on, a lead day of three, the daily reminder at eight in the evening.
        model::reminders::ReminderSettings reminders;
        reminders.isEnabled = true;
        reminders.leadDay = 3;
        reminders.write(m_defaults);
        model::reminders::NotificationPrefs prefs;
        prefs.dailyHour = 20;
        prefs.paydayDay = 25;
        prefs.write(m_defaults);
    }
    QTemporaryDir m_folder;
    std::shared_ptr<platform::InMemorySecretStore> m_secrets;
    platform::SessionKeychain m_keychain;
    platform::UserDefaults m_defaults;
    HouseholdResponder* m_responder = nullptr;
    server::APIClient* m_client = nullptr;
    server::SessionStore* m_session = nullptr;
    app::AppModel* m_model = nullptr;
    std::unique_ptr<program::ModelContext> m_context;
};

GalleryCentre& centre(bool agent = true)
{
    static GalleryCentre withAgent(true);
    static GalleryCentre withoutAgent(false);
    return agent ? withAgent : withoutAgent;
}

QByteArray inboxBody()
{
    return R"({"notifications":[)"
           R"json({"id":42,"type":"household.changesKept","data":{"message":"@raka_pratama kept their own changes where you had both changed the same thing:\n\u2022 Bills \u203a Internet \u203a Amount: Rp 350.000 (yours was Rp 300.000)"},"createdAt":")json"
           + stamp(-4 * 60) + R"(","read":false},)"
           R"({"id":41,"type":"household.partnerJoined","data":{"message":"@raka_pratama joined your household."},"createdAt":")"
           + stamp(-35 * 60) + R"(","read":false},)"
           R"({"id":40,"type":"statement.ready","data":{"message":"Your BCA Visa Platinum statement is ready: Rp 4.215.000 due on 13 March."},"createdAt":")"
           + stamp(-5 * 3600) + R"(","read":false},)"
           R"({"id":37,"type":"feature.reply","data":{"message":"Thanks for the idea! Split bills with your partner are now on the way."},"createdAt":")"
           + stamp(-3 * 86400) + R"(","read":true},)"
           R"({"id":33,"type":"security.newDevice","data":{"message":"A new device signed in: Firefox on Windows."},"createdAt":")"
           + stamp(-9 * 86400) + R"(","read":true}]})";
}

QWidget* notificationPage(QByteArray inbox, bool agent = true)
{
    auto& world = World::shared();
    world.responder().bodies.insert("GET /api/notifications", std::move(inbox));
    auto* page = new settings::NotificationSettings(world.context(), world.defaults(), centre(agent));
    page->inbox()->setNow(kMoment);
    page->resize(720, 1560);
    return page;
}

void waitForInbox(QWidget* widget)
{
    auto* inbox = static_cast<settings::NotificationSettings*>(widget)->inbox();
    QDeadlineTimer deadline(5000);
    while (inbox->callsFinished() < 1 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

QWidget* partnerPage(QByteArray status)
{
    auto& world = World::shared();
    world.responder().bodies.insert("GET /api/household", std::move(status));
    auto* page = new settings::PartnerSettings(world.context());
    page->setClock([] { return kMoment; });
    page->resize(720, 960);
    return page;
}

void waitForHousehold(QWidget* widget)
{
    auto* page = static_cast<settings::PartnerSettings*>(widget);
    QDeadlineTimer deadline(5000);
    while (page->callsFinished() < 1 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
}

const QByteArray kNotShared = R"({"household":null,"pendingInvite":null})";
QByteArray inviting() { return R"({"household":null,"pendingInvite":{"code":"482913","expiresAt":")" + stamp(1781) + R"("}})"; }
const QByteArray kJoined =
    R"({"household":{"householdId":12,"partner":{"id":9,"email":"raka@example.com","username":"raka_pratama"},"since":"2024-11-02T08:15:00Z"},"pendingInvite":null})";

void addNotificationShots(Registry& gallery)
{
    gallery.addScreen(text("settings"), text("notifications"), text("inbox"), {}, [] { return notificationPage(inboxBody()); })
        .prepare = waitForInbox;
    gallery.addScreen(text("settings"), text("notifications"), text("all-caught-up"), {}, [] {
        auto* page = static_cast<settings::NotificationSettings*>(notificationPage(R"({"notifications":[]})"));
        return page;
    }).prepare = [](QWidget* w) {
        waitForInbox(w);
        static_cast<settings::NotificationSettings*>(w)->inbox()->setDueItems({});
    };
    // Without the reminders agent beside the program: the reminders block says what they need.
    gallery.addScreen(text("settings"), text("notifications"), text("no-reminders-agent"), {},
                      [] { return notificationPage(inboxBody(), false); })
        .prepare = waitForInbox;
    Shot& rightToLeft = gallery.addScreen(text("settings"), text("notifications"), text("inbox-rightToLeft"), {},
                                          [] { return notificationPage(inboxBody()); });
    rightToLeft.direction = Qt::RightToLeft;
    rightToLeft.prepare = waitForInbox;

    gallery.addScreen(text("settings"), text("partner"), text("not-shared"), {}, [] { return partnerPage(kNotShared); })
        .prepare = waitForHousehold;
    gallery.addScreen(text("settings"), text("partner"), text("inviting"), {}, [] { return partnerPage(inviting()); })
        .prepare = waitForHousehold;
    gallery.addScreen(text("settings"), text("partner"), text("entering-code"), {}, [] { return partnerPage(kNotShared); })
        .prepare = [](QWidget* w) {
        waitForHousehold(w);
        auto* page = static_cast<settings::PartnerSettings*>(w);
        page->showJoinTab();
        page->setJoinCode(text("4829"));
    };
    gallery.addScreen(text("settings"), text("partner"), text("joined"), {}, [] { return partnerPage(kJoined); })
        .prepare = waitForHousehold;
    Shot& joinedRightToLeft = gallery.addScreen(text("settings"), text("partner"), text("joined-rightToLeft"), {},
                                                [] { return partnerPage(kJoined); });
    joinedRightToLeft.direction = Qt::RightToLeft;
    joinedRightToLeft.prepare = waitForHousehold;
    // Last, since it leaves an edit waiting: one that cannot reach the server (the responder takes no
    // pushes), so the leave stops with the warning and offers to discard it.
    gallery.addScreen(text("settings"), text("partner"), text("leaving-unsynced"), {}, [] { return partnerPage(kJoined); })
        .prepare = [](QWidget* w) {
        waitForHousehold(w);
        auto* page = static_cast<settings::PartnerSettings*>(w);
        page->setSharing(model::SharingCategory::bills, false);
        page->leave(false);
        QDeadlineTimer deadline(8000);
        while ((page->isBusy() || !page->unsyncedReason()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    };
}

const Registration registration(addNotificationShots);

}  // namespace

}  // namespace pennrook::gallery::notificationShots
