// The open window asks the server every minute whether the document moved, and says "Synced" only
// of what that check found: another computer's edit shows without a restart or a click, while the
// window is on screen; minimised or hidden, it asks nothing.
#include "ShellTestSupport.h"

#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "features/shell/SidebarView.h"
#include "model/document/SyncResponse.h"
#include "platform/JsonReader.h"
#include "server/SessionStore.h"

#include <QtCore/QTimer>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace serverCheckTest {

using namespace shelltest;
using pennrook::features::MainWindow;

namespace {

// Ann's laptop: a second sign-in of her account that edits the server's document directly.
class Laptop {
public:
    explicit Laptop(const QUrl& server) : m_client(server, m_keychain)
    {
        const std::string body = boost::json::serialize(boost::json::object{
            {"email", "ann"}, {"password", kPassword.toStdString()}, {"deviceName", "Laptop"}, {"deviceId", "laptop"}});
        auto request = pennrook::server::APIRequest::post(QStringLiteral("/api/auth/login")).unauthenticated();
        request.body = QByteArray::fromStdString(body);
        auto reply = run(m_client.request<pennrook::server::LoginResponse>(std::move(request)));
        EXPECT_TRUE(reply && reply->token);
        if (reply && reply->token) m_keychain.hold().save(*reply->token, pennrook::platform::SessionKeychain::kSessionToken);
    }
    // Adds a bill to the server's document, on its current revision.
    void addBill(const char* id)
    {
        auto now = run(m_client.send(pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        ASSERT_TRUE(now.has_value());
        boost::json::object pulled = boost::json::parse(std::string_view(now->body.constData(), size_t(now->body.size()))).as_object();
        boost::json::object state = pulled.at("state").as_object();
        if (!state.contains("bills")) state["bills"] = boost::json::array();
        state["bills"].as_array().push_back(boost::json::object{
            {"id", id}, {"name", id}, {"category", "utilities"}, {"amount", 100}, {"frequency", "monthly"}, {"dueDay", 5},
            {"autoDebit", false}});
        const boost::json::object body{{"state", state}, {"baseRevisions", pulled.at("revisions")}, {"baseState", pulled.at("state")}};
        auto request = pennrook::server::APIRequest::put(QStringLiteral("/api/sync"));
        request.body = QByteArray::fromStdString(boost::json::serialize(body));
        ASSERT_TRUE(run(m_client.send(std::move(request))).has_value());
    }

private:
    std::shared_ptr<pennrook::platform::InMemorySecretStore> m_secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::platform::SessionKeychain m_keychain{m_secrets, QStringLiteral("test.laptop.session")};
    pennrook::server::APIClient m_client;
};

class ServerCheck : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        openWindow();
        ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
    }
    MainWindow* main() const { return window->rootView()->mainWindow(); }
    bool shows(const char* bill) const { return billIds().contains(QString::fromUtf8(bill)); }
    QStringList billIds() const
    {
        QStringList ids;
        if (store() && store()->state())
            for (const auto& b : store()->state()->bills) ids.append(b.id);
        return ids;
    }
};

}  // namespace

TEST_F(ServerCheck, AnOpenWindowShowsAnotherComputersEditAtItsNextCheckAndOnlyWhileOnScreen)
{
    QTimer* timer = main()->serverCheckTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->intervalAsDuration(), std::chrono::milliseconds(60'000));
    EXPECT_EQ(main()->sidebar()->accountDetail(), QStringLiteral("Synced"));

    // The laptop adds a bill; the window learns of it at its next check (here soon, not in a minute).
    Laptop laptop(server.baseUrl());
    laptop.addBill("laptop-1");
    timer->setInterval(20);
    ASSERT_TRUE(eventually([&] { return shows("laptop-1"); }));
    ASSERT_TRUE(eventually([&] { return loaded() && !store()->isBehindServer(); }));
    EXPECT_EQ(main()->sidebar()->accountDetail(), QStringLiteral("Synced"));

    // Minimised, the checks are passed over; shown again, the next one brings the news.
    window->showMinimized();
    ASSERT_TRUE(eventually([&] { return window->isMinimized(); }));
    // A check that left before the window was minimised has its answer first.
    ASSERT_TRUE(eventually([&] { return loaded() && !store()->isCheckingServer(); }));
    laptop.addBill("laptop-2");
    QTest::qWait(300);
    EXPECT_FALSE(shows("laptop-2"));
    EXPECT_FALSE(store()->isCheckingServer());
    window->showNormal();
    ASSERT_TRUE(eventually([&] { return shows("laptop-2"); }));

    // Hidden, the window asks nothing at all.
    window->hide();
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(eventually([&] { return loaded() && !store()->isCheckingServer(); }));
    laptop.addBill("laptop-3");
    QTest::qWait(300);
    EXPECT_FALSE(shows("laptop-3"));
}

}  // namespace serverCheckTest
