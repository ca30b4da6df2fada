// The widgets page of the settings window: with a generated household's figures in the preview,
// and signed out (the explanations only). The preview follows the picture's appearance.

#include "gallery/Gallery.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "model/calendar/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "sample/SampleDocument.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "widgetexport/WidgetsSettingsPage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>

#include <cmath>

namespace pennrook::gallery::widgetsShots {

namespace {

const QDate kWidgetsDay(2025, 3, 21);

model::AppData widgetsDocument()
{
    sample::DocumentShape shape;
    shape.cards = 6;
    shape.transactions = 500;
    shape.spendingEntries = 160;
    shape.historyDays = 240;
    shape.bills = 6;
    shape.lastDay = kWidgetsDay;
    model::AppData d = sample::generateDocument(shape);
    // Everyday amounts, so the cards keep most of their limits as a careful person's do.
    QList<model::CreditLine> lines = d.creditLines;
    for (model::CreditLine& line : lines)
        line.transactions.editEach([](const model::Transaction&) { return true; },
                                   [](model::Transaction& t) { t.amount = std::round(t.amount * 0.04 / 100) * 100; });
    QList<model::SpendingEntry> entries = d.spendingEntries;
    for (model::SpendingEntry& e : entries) e.amount = std::round(e.amount * 0.2 / 100) * 100;
    d.creditLines = lines;
    d.spendingEntries = entries;
    return d;
}

// A signed-out model showing the document as demonstration data; it lives as long as the page.
class WidgetsFixture : public QObject {
public:
    explicit WidgetsFixture(bool withDocument)
    {
        model = std::make_unique<app::AppModel>(client, session);
        if (!withDocument) return;
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path());
        store->setDayClockForTesting(model::calendar::Clock::atDay(kWidgetsDay));
        store->replaceState(widgetsDocument());
        model->showDemo(std::move(store));
    }
    ~WidgetsFixture() override { model.reset(); }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.widgets.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
};

QWidget* widgetsPage(bool withDocument)
{
    auto* fixture = new WidgetsFixture(withDocument);
    auto* page = new widgetexport::WidgetsSettingsPage(*fixture->model, [fixture] { return fixture->model->document(); },
                                                       [] { return true; });
    fixture->setParent(page);
    page->resize(720, withDocument ? 1000 : 700);
    // The preview's figures are worked out on the pool: the picture shows them once they arrived.
    const QDeadlineTimer deadline(10'000);
    while (page->isDrafting() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return page;
}

void addWidgetsShots(Registry& gallery)
{
    gallery.addScreen(QStringLiteral("settings"), QStringLiteral("widgets"), QStringLiteral("preview"), {},
                      [] { return widgetsPage(true); });
    gallery.addScreen(QStringLiteral("settings"), QStringLiteral("widgets"), QStringLiteral("signed-out"), {},
                      [] { return widgetsPage(false); });
}

const Registration registration(addWidgetsShots);

}  // namespace

}  // namespace pennrook::gallery::widgetsShots
