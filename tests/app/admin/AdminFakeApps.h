#pragma once

#include "app/admin/AdminApps.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminStore.h"
#include "app/admin/AdminTransport.h"
#include "platform/AsyncSleep.h"
#include "platform/JsonWriter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtNetwork/QNetworkReply>

#include <functional>
#include <memory>

namespace adminFakeApps {

using namespace pennrook::app::admin;

// An admin server in memory: answers each request after `delayMs` with what `answer` gives, and
// counts how many of its requests are in flight at once.
class FakeApp final : public AdminRequesting {
public:
    struct Answer {
        int status = 200;  // 200: `body` is the reply; anything else fails as that server's refusal
        QByteArray body;
    };
    using Answerer = std::function<Answer(const AdminConsoleRequest&)>;

    FakeApp(QString name, Answerer answer, int delayMs = 0)
        : m_name(std::move(name)), m_answer(std::move(answer)), m_delayMs(delayMs)
    {
    }

    QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> send(AdminConsoleRequest request) override
    {
        requests.append(request);
        answeredWhenAsked.append(*answered);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        const int delay = delayFor ? delayFor(request) : m_delayMs;
        // A server that answers anyway once the caller has stopped waiting: its reply comes late.
        const pennrook::platform::CancellationToken stop = ignoresCancellation ? pennrook::platform::CancellationToken() : request.cancellation;
        auto slept = co_await pennrook::platform::sleepFor(std::chrono::milliseconds(delay), stop);
        --inFlight;
        ++*answered;
        if (!slept) co_return std::unexpected(AdminRequestError(pennrook::platform::Cancelled{}));
        if (unreachable) {
            // As the product's client and a remote client report a server that refuses the connection.
            if (speaksAsProductServer)
                co_return std::unexpected(AdminRequestError(pennrook::server::APIError::transport(
                    {QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused")})));
            co_return std::unexpected(AdminRequestError(AdminRemoteError{AdminRemoteError::Kind::unreachable, m_name}));
        }
        const Answer a = m_answer(request);
        if (a.status == 200) co_return AdminReplyBody{a.body};
        if (speaksAsProductServer) {
            // The product's server client: the reply's "error", else "Request failed (N).".
            const auto refusal = pennrook::platform::decodeJson<pennrook::server::ErrorBody>(a.body);
            if (refusal && refusal->error) co_return std::unexpected(AdminRequestError(pennrook::server::APIError::server(*refusal->error)));
            co_return std::unexpected(AdminRequestError(pennrook::server::APIError::server(
                QStringLiteral("Request failed (") + QString::number(a.status) + QStringLiteral(")."))));
        }
        co_return std::unexpected(AdminRequestError(AdminRemoteError{
            AdminRemoteError::Kind::server, m_name + QStringLiteral(" answered ") + QString::number(a.status) + u'.'}));
    }
    AdminRequestError unreadable(const pennrook::platform::DecodeError&) const override
    {
        return AdminRemoteError{AdminRemoteError::Kind::server, m_name + QStringLiteral(" sent data this version can't read.")};
    }
    void setDelay(int ms) { m_delayMs = ms; }

    QList<AdminConsoleRequest> requests;
    // How many answers the apps sharing `answered` had given when each request came in.
    std::shared_ptr<int> answered = std::make_shared<int>(0);
    QList<int> answeredWhenAsked;
    bool speaksAsProductServer = false;
    // The server is down: every request fails as one that could not connect.
    bool unreachable = false;
    // A delay of each request's own, in place of the app's.
    std::function<int(const AdminConsoleRequest&)> delayFor;
    bool ignoresCancellation = false;
    int inFlight = 0;
    int maxInFlight = 0;

private:
    QString m_name;
    Answerer m_answer;
    int m_delayMs;
};

// Replies of the fake servers.
inline QByteArray revenueReply(double mrr, const char* date = "2025-03-01")
{
    return QStringLiteral(R"({"mrrEstimate": %1, "activeSubscribers": {"total": 1, "monthly": 1, "yearly": 0,
        "lifetime": 0}, "newSubscribers": {"thisMonth": 1}, "trial": {}, "churn": {},
        "bySource": {"lynk": {"subscribers": 0, "revenueEstimate": 0}, "apple": {"subscribers": 1, "revenueEstimate": %1}},
        "eventCounts": {"total": 1, "monthly": 1, "yearly": 0, "lifetime": 0},
        "recentActivity": [{"id": "e%1", "date": "%2", "amount": %1}],
        "revenueSeries": [{"date": "%2", "plan": "monthly", "source": "apple", "amount": %1}]})")
        .arg(mrr)
        .arg(QString::fromLatin1(date))
        .toUtf8();
}

inline QByteArray dailyReply(const char* date, int signups)
{
    return QStringLiteral(R"({"points": [{"date": "%1", "newSignups": %2}]})").arg(QString::fromLatin1(date)).arg(signups).toUtf8();
}

// The registry, its preferences and keys, the fake servers and the store over them; the clock is
// the test's to move.
struct Console {
    QTemporaryDir dir;
    pennrook::platform::UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    AdminKeyStore keys{secrets, QStringLiteral("test.admin-apps")};
    std::unique_ptr<AdminApps> apps;
    std::shared_ptr<FakeApp> builtIn;
    QMap<QString, std::shared_ptr<FakeApp>> remotes;  // by app id
    QMap<QString, QString> keysSeen;                  // app id → the key its client was made with
    QDateTime clock = QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
    std::unique_ptr<AdminStore> store;

    explicit Console(FakeApp::Answerer builtInAnswer, int builtInDelayMs = 0)
    {
        builtIn = std::make_shared<FakeApp>(QStringLiteral("Pennrook"), std::move(builtInAnswer), builtInDelayMs);
        builtIn->speaksAsProductServer = true;
    }

    // Adds a remote app (with a key unless `withKey` is false) before the store is made.
    void addRemote(const QString& id, FakeApp::Answerer answer, int delayMs = 0, bool withKey = true)
    {
        QList<AdminApp> stored;
        for (const auto& a : currentStored()) stored.append(a);
        stored.append(AdminApp{id, QStringLiteral("App ") + id, QUrl(QStringLiteral("https://") + id.toLower() + QStringLiteral(".example")), true});
        writeStored(stored);
        if (withKey) (void)keys.save(id, QStringLiteral("key-") + id);
        auto app = std::make_shared<FakeApp>(QStringLiteral("App ") + id, std::move(answer), delayMs);
        app->answered = builtIn->answered;
        remotes.insert(id, std::move(app));
    }

    AdminStore& make()
    {
        apps = std::make_unique<AdminApps>(defaults, keys);
        RemoteRequesterFactory factory = [this](const AdminApp& app, const QString& key) -> std::shared_ptr<AdminRequesting> {
            keysSeen.insert(app.id, key);
            return remotes.value(app.id);
        };
        store = std::make_unique<AdminStore>(builtIn, *apps, factory, [this] { return clock; });
        return *store;
    }

    // The apps the registry keeps in the preferences, as a test may rewrite them before make().
    QList<AdminApp> currentStored() const
    {
        const auto data = defaults.dataValue(QString::fromLatin1(AdminApps::kAppsKey));
        if (!data) return {};
        return pennrook::platform::decodeJson<QList<AdminApp>>(*data).value_or(QList<AdminApp>());
    }
    void writeStored(const QList<AdminApp>& list)
    {
        pennrook::platform::JsonWriter w;
        w.beginArray();
        for (const auto& a : list) a.encode(w);
        w.endArray();
        defaults.setData(QString::fromLatin1(AdminApps::kAppsKey), *w.finish());
    }
};

}  // namespace adminFakeApps
