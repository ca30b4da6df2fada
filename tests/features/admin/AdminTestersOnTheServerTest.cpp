// The testers page over the development server's own replies (not hand-written ones): what a
// sign-up's details say, before and after it is marked added.

#include "features/admin/AdminOnTheServer.h"

#include "features/admin/AdminTestersPage.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "ui/controls/ThemedLabel.h"

#include <QtWidgets/QAbstractButton>

namespace adminTestersOnTheServerTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

class AdminTestersOnTheServer : public ConsoleOnTheServer {
protected:
    // The values of the selected sign-up's facts, by their titles.
    static QMap<QString, QString> facts(const AdminTestersPage& page)
    {
        QMap<QString, QString> out;
        auto* card = page.findChild<AdminInfoCard*>(QStringLiteral("testers.detail.facts"));
        if (!card) return out;
        const QStringList titles{"Name", "Country", "Language", "Signed up", "Added", "Install email"};
        const auto values = card->findChildren<ui::ThemedLabel*>(QStringLiteral("admin.infoValue"));
        for (qsizetype i = 0; i < values.size() && i < titles.size(); ++i) out.insert(titles[i], values[i]->text());
        return out;
    }
};

TEST_F(AdminTestersOnTheServer, ASignUpShowsWhenItCameAndWhenItWasAdded)
{
    post("/api/test/testers", {{"email", "rina@mail.test"}, {"name", "Rina"}, {"country", "ID"}, {"language", "id"}});
    run(store->refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    ASSERT_EQ(page.rows().size(), 1);
    page.rows().front()->click();
    const QString dash = QStringLiteral("\u2014");
    auto before = facts(page);
    EXPECT_EQ(before.value("Name"), QStringLiteral("Rina"));
    EXPECT_NE(before.value("Signed up"), dash);
    EXPECT_FALSE(before.value("Signed up").isEmpty());
    EXPECT_EQ(before.value("Added"), QStringLiteral("Not yet"));

    auto* markAdded = page.findChild<QAbstractButton*>(QStringLiteral("testers.detail.markAdded"));
    ASSERT_NE(markAdded, nullptr);
    markAdded->click();
    ASSERT_TRUE(eventually([&] { return !page.isWorking() && !store->isRefreshing(); }));
    // What the page shows now, and what it shows once it has read the list afresh from the server.
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "read again" : "after the action");
        if (reloaded) run(store->refresh(AdminPage::testers, false, false));
        ASSERT_EQ(page.rows().size(), 1);
        page.rows().front()->click();
        const auto after = facts(page);
        EXPECT_NE(after.value("Added"), QStringLiteral("Not yet"));
        EXPECT_NE(after.value("Added"), dash);
        EXPECT_EQ(after.value("Signed up"), before.value("Signed up"));
    }
}

}  // namespace adminTestersOnTheServerTest
