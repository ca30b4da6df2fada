// One computer of an account as a process of its own, for the tests that kill it: it opens the
// account's store from the cache file in a folder (as the application does at start), pulls, makes
// a burst of commits that each add one bill, and waits until the server has confirmed them.
//
//   pennrook-store-burst-client SERVER FOLDER PREFIX COUNT
//
// The session token comes on the first line of standard input, not on the command line, where
// every user of the machine could read it. Each commit adds the bill "<PREFIX>-<n>", n from 1 to
// COUNT. Every line goes out the moment it is known, so a test that kills the process has read all
// that happened before:
//
//   restored <ids>   the bills of the document the cache file gave ("-" when it gave none)
//   pulled <ids>     the bills after the first pull, which pushes edits left pending
//   error <text>     a save or load error, each time one appears
//   ack <id>         a commit returned true: the edit is in the cache file and on its way
//   idle <ids>       every edit is confirmed by the server; the process then exits
//
// Exits 0 after "idle", 2 on wrong arguments, 3 when no token came, 4 when the server never
// confirmed the edits (what went wrong has been printed as "error" lines by then).
//
// With PENNROOK_BURST_JOURNAL=N in the environment the store keeps its edit journal, rewritten
// whole every N records (so that a kill lands in compactions too).

#include "model/document/AppData.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtTest/QTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

using pennrook::model::AppData;
using pennrook::store::AppDataStore;

struct NoEffects final : pennrook::store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const pennrook::model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const AppData&) override {}
};

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString bills(const std::optional<AppData>& document)
{
    if (!document) return QStringLiteral("-");
    QStringList ids;
    for (const auto& bill : document->bills) ids.append(bill.id);
    return ids.join(QLatin1Char(','));
}

AppDataStore::Change addBill(const QString& id)
{
    return [id](const AppData& d) {
        auto list = d.bills;
        pennrook::model::Bill b;
        b.id = id;
        b.name = id;
        b.category = QStringLiteral("utilities");
        b.amount = 100;
        b.dueDay = 5;
        list.append(b);
        return d.withBills(list);
    };
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool countOk = false;
    const int count = args.size() == 5 ? args[4].toInt(&countOk) : 0;
    if (args.size() != 5 || !countOk || count < 0) {
        std::fputs("usage: pennrook-store-burst-client SERVER FOLDER PREFIX COUNT (token on stdin)\n", stderr);
        return 2;
    }
    std::string token;
    if (!std::getline(std::cin, token) || token.empty()) return 3;

    pennrook::platform::SessionKeychain keychain(std::make_shared<pennrook::platform::InMemorySecretStore>(),
                                                 QStringLiteral("burst.session"));
    keychain.hold().save(QString::fromStdString(token), pennrook::platform::SessionKeychain::kSessionToken);
    pennrook::server::APIClient client(QUrl(args[1]), keychain);
    bool journalOk = false;
    const int compactEvery = qEnvironmentVariable("PENNROOK_BURST_JOURNAL").toInt(&journalOk);
    if (journalOk && compactEvery > 0) AppDataStore::setEditJournalByDefault(true);
    AppDataStore store(client, std::make_shared<NoEffects>(), args[2]);
    if (store.usesEditJournal()) {
        auto limits = [journal = store.journalForTesting(), compactEvery] {
            journal->setLimits(compactEvery, pennrook::store::kJournalCompactBytes);
        };
        QCoro::waitFor(store.cacheWriter().run(std::move(limits)));
    }

    auto report = [&](const std::optional<QString>& text) {
        if (text) say(QStringLiteral("error ") + *text);
    };
    QObject::connect(&store, &AppDataStore::saveErrorChanged, [&] { report(store.saveError()); });
    QObject::connect(&store, &AppDataStore::loadErrorChanged, [&] { report(store.loadError()); });

    QCoro::waitFor(store.awaitCacheRestore());
    say(QStringLiteral("restored ") + bills(store.state()));
    QCoro::waitFor(store.load());
    say(QStringLiteral("pulled ") + bills(store.state()));

    for (int n = 1; n <= count; ++n) {
        const QString id = QStringLiteral("%1-%2").arg(args[3]).arg(n);
        if (QCoro::waitFor(store.commit(addBill(id)))) say(QStringLiteral("ack ") + id);
    }

    // Done when the last push is answered and accepted; a failure stays, so it ends the wait too.
    auto settled = [&] {
        return !store.isSaving() && !store.pushTask().isRunning() && !store.isCommitLocked() &&
               (!store.hasPendingChanges() || store.saveError() || store.isOffline());
    };
    if (!QTest::qWaitFor(settled, 60'000) || store.hasPendingChanges()) return 4;
    say(QStringLiteral("idle ") + bills(store.state()));
    return 0;
}
