// The settings window at each of its built sections, and the account and support sheets: drawn
// with nobody signed in (the sheets show their empty forms), and signed in as Dewi against a small
// responder on this computer that answers the account's own calls (her account and her devices)
// and nothing else, so the pictures come out the same everywhere. The currency section is drawn
// from a household in demonstration mode with today's rates held.

#include "gallery/Gallery.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "program/ModelContext.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "settings/AboutSettings.h"
#include "settings/AccountSettings.h"
#include "settings/AccountSheets.h"
#include "settings/AppearanceSettings.h"
#include "settings/CSVImportSheet.h"
#include "settings/CurrencySettings.h"
#include "settings/DataTransferSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/SettingsWindow.h"
#include "store/AppDataStore.h"
#include "gallery/pages/QuietStoreEffects.h"
#include "store/StoreEffects.h"
#include "store/prices/PriceService.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <cmath>

namespace pennrook::gallery::settingsShots {

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

// Answers the signed-in account's status and its list of devices; closes every other connection,
// which the application takes for being offline.
class AccountResponder : public QTcpServer {
public:
    explicit AccountResponder(QObject* parent) : QTcpServer(parent)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

private:
    static QByteArray stamp(qint64 secondsAgo)
    {
        return QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODate).toUtf8();
    }
    static void answer(QTcpSocket* socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) return;
        const QByteArray path = request.split(' ').value(1);
        QByteArray body;
        if (path == "/api/auth/status") {
            body = R"({"authenticated":true,"id":7,"email":"dewi@example.com","username":"dewi_lestari","hasPassword":true,"isAdmin":false})";
        } else if (path == "/api/auth/sessions") {
            body = R"({"sessions":[{"id":41,"deviceName":"Dewi's Linux desktop","createdAt":")" + stamp(86400 * 40)
                   + R"(","lastUsedAt":")" + stamp(30) + R"(","isCurrent":true},{"id":38,"deviceName":"MacBook Air","createdAt":")"
                   + stamp(86400 * 90) + R"(","lastUsedAt":")" + stamp(3 * 3600) + R"(","isCurrent":false},{"id":35,"deviceName":"iPhone 15","createdAt":")"
                   + stamp(86400 * 200) + R"(","lastUsedAt":")" + stamp(86400 * 2) + R"(","isCurrent":false},{"id":29,"deviceName":"Firefox on Windows","createdAt":")"
                   + stamp(86400 * 300) + R"(","lastUsedAt":")" + stamp(86400 * 16) + R"(","isCurrent":false}]})";
        } else {
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
};

// The model the shots draw from, made once per state: nobody signed in (no server is reached), or
// Dewi signed in through the responder.
class World : public QObject {
public:
    static World& signedOut()
    {
        static World* world = new World(false);
        return *world;
    }
    static World& signedIn()
    {
        static World* world = new World(true);
        return *world;
    }
    app::AppModel& model() { return *m_model; }
    // The model's parts as the program lends them to the windows.
    app::AreaContext& context() { return *m_context; }

private:
    explicit World(bool signIn)
        : m_secrets(std::make_shared<platform::InMemorySecretStore>()),
          m_keychain(m_secrets, signIn ? text("gallery.settings.signedIn") : text("gallery.settings.session"))
    {
        QUrl server(text("http://127.0.0.1:1"));
        if (signIn) {
            auto* responder = new AccountResponder(this);
            server = responder->url();
            m_keychain.hold().save(text("gallery-session-token"), platform::SessionKeychain::kSessionToken);
        }
        m_client = new server::APIClient(server, m_keychain);
        m_client->setParent(this);
        m_session = new server::SessionStore(*m_client, {}, this);
        m_model = new app::AppModel(*m_client, *m_session, this);
        m_context = std::make_unique<program::ModelContext>(*m_model);
        if (signIn) QCoro::waitFor(m_session->checkSession());
    }
    std::shared_ptr<platform::InMemorySecretStore> m_secrets;
    platform::SessionKeychain m_keychain;
    server::APIClient* m_client = nullptr;
    server::SessionStore* m_session = nullptr;
    app::AppModel* m_model = nullptr;
    std::unique_ptr<program::ModelContext> m_context;
};

QWidget* windowAt(World& world, app::SettingsSection section)
{
    auto& model = world.model();
    model.setSettingsSection(section);
    return new settings::SettingsWindow(world.context());
}

// ---- The currency section's household ------------------------------------------------------------

const QDate kToday = QDate::currentDate();

QString day(int daysBack) { return kToday.addDays(-daysBack).toString(Qt::ISODate); }

model::CreditLine line(const char* id, const char* bank, const char* product, model::CreditLineType type,
                       std::optional<QString> currency, double limit, std::optional<double> currencyLimit)
{
    model::CreditLine l;
    l.id = text(id);
    l.type = type;
    l.bankName = text(bank);
    l.productName = text(product);
    l.currency = std::move(currency);
    l.totalLimit = limit;
    l.currencyLimit = currencyLimit;
    l.dueDay = 25;
    l.createdAt = day(300);
    model::Transaction t;
    t.id = l.id + QStringLiteral("-t1");
    t.date = day(6);
    t.description = QStringLiteral("Groceries");
    t.amount = 385'000;
    l.transactions = {t};
    return l;
}

model::AppData household()
{
    using model::CreditLineType;
    model::AppData d = model::AppData::empty().withCreditLines({
        line("bca", "BCA", "Everyday Debit", CreditLineType::debitCard, std::nullopt, 48'500'000, std::nullopt),
        line("mandiri", "Mandiri", "Signature", CreditLineType::creditCard, std::nullopt, 35'000'000, std::nullopt),
        line("jenius-usd", "Jenius", "USD", CreditLineType::debitCard, QStringLiteral("USD"), 32'500'000, 2'000),
        line("dbs-sgd", "DBS", "Multi-Currency SGD", CreditLineType::debitCard, QStringLiteral("SGD"), 9'060'000, 750),
    });
    model::Asset yen;
    yen.id = text("yen-cash");
    yen.name = text("Yen for Osaka");
    yen.category = text("cash");
    yen.value = 5'350'000;
    yen.updatedAt = day(1);
    yen.instrument = model::AssetInstrument{model::InstrumentKind::fx, text("fx:JPY"), text("Japanese Yen"), {}, {}, {}, {}, {}};
    yen.units = 50'000;
    yen.pricing = model::AssetPricingMode::automatic;
    d.currencyRates = QMap<QString, double>{{text("SGD"), 12150}};
    return d.withAssets({yen});
}

model::assets::Quote fxQuote(const char* code, double idr)
{
    model::assets::Quote q;
    q.symbol = QStringLiteral("fx:") + text(code);
    q.kind = model::InstrumentKind::fx;
    q.source = text("gallery");
    q.price = idr;
    q.currency = text("IDR");
    q.status = text("ok");
    return q;
}

// Demonstration data (so nothing asks a server) with the rates of the day held.
class CurrencyWorld {
public:
    static CurrencyWorld& shared()
    {
        static CurrencyWorld* world = new CurrencyWorld;
        return *world;
    }
    app::AppModel& model() { return *m_model; }
    app::AreaContext& context() { return *m_context; }
    settings::CurrencyServices services() { return {&m_prices, nullptr, &currency::FxContext::shared()}; }

private:
    CurrencyWorld()
    {
        m_model = std::make_unique<app::AppModel>(m_client, m_session);
        m_context = std::make_unique<program::ModelContext>(*m_model);
        auto store = std::make_unique<store::AppDataStore>(m_client, std::make_shared<QuietStoreEffects>(), m_folder.path());
        store->replaceState(household());
        m_model->showDemo(std::move(store));
        model::assets::QuoteMap quotes;
        for (const auto& q : {fxQuote("USD", 16250), fxQuote("SGD", 12080), fxQuote("JPY", 107), fxQuote("EUR", 17650)})
            quotes.insert(q.symbol, q);
        m_prices.setQuotes(quotes);
        currency::FxContext::shared().update([](const currency::FxRates& held) {
            currency::FxRates r = held;
            r.todayDate = day(0);
            r.today = {{text("USD"), 16250}, {text("SGD"), 12080}, {text("JPY"), 107}, {text("EUR"), 17650}};
            return r;
        });
    }
    std::shared_ptr<platform::InMemorySecretStore> m_secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain m_keychain{m_secrets, text("gallery.settings.currency")};
    server::APIClient m_client{QUrl(text("http://127.0.0.1:1")), m_keychain};
    server::SessionStore m_session{m_client};
    QTemporaryDir m_folder;
    store::PriceService m_prices{m_client, QString()};
    std::unique_ptr<app::AppModel> m_model;
    std::unique_ptr<program::ModelContext> m_context;
};

// The currency page with `code` as the display currency for as long as the picture lives.
QWidget* currencyPage(const char* code)
{
    auto& world = CurrencyWorld::shared();
    locale::AmountDisplayStore::shared().setCurrencyCode(text(code));
    auto* page = new settings::CurrencySettings(world.context(), world.services());
    page->resize(720, 1180);
    // Put back once the page is gone (not while it is being taken apart, when it still listens).
    QObject::connect(page, &QObject::destroyed, qApp, [] { locale::AmountDisplayStore::shared().setCurrencyCode(text("IDR")); },
                     Qt::QueuedConnection);
    return page;
}

// A bank's export of a fortnight of spending, as the CSV import sheet reads it: day-first dates and
// amounts grouped with points, as Indonesian banks write them.
model::importing::CSVTable bankExport()
{
    model::importing::CSVTable t;
    t.id = QUuid(text("{5d0c7a36-3f61-4a55-9a8e-2f8a4d1f0b11}"));
    t.headers = {text("Date"), text("Description"), text("Category"), text("Amount"), text("Reference")};
    const char* shops[] = {"Kopi Kenangan", "Indomaret", "Grab", "PLN Token", "Tokopedia", "Salary", "Gojek", "Alfamart"};
    const char* categories[] = {"food", "groceries", "transportation", "utilities", "shopping", "salary", "transportation", "groceries"};
    const double amounts[] = {-38'000, -152'500, -27'000, -200'000, -489'000, 12'500'000, -18'500, -64'200};
    for (int i = 0; i < 28; ++i) {
        const int k = i % 8;
        QString amount = QString::number(std::abs(amounts[k]), 'f', 0);
        for (qsizetype at = amount.size() - 3; at > 0; at -= 3) amount.insert(at, u'.');
        if (amounts[k] < 0) amount.prepend(u'-');
        t.rows.append({QDate(2025, 3, 1).addDays(i / 2).toString(text("dd/MM/yyyy")), text(shops[k]), text(categories[k]), amount,
                       QStringLiteral("TRX%1").arg(4100 + i)});
    }
    return t;
}

QWidget* csvSheet()
{
    const model::importing::CSVTable table = bankExport();
    auto* sheet = new settings::CSVImportSheet(table, {}, model::importing::suggestedOptions(table, text("IDR")),
                                               [](model::importing::CSVPreview) -> QCoro::Task<bool> { co_return false; });
    return sheet;
}

// Lets the sheet's conversion come back before the picture is taken.
void waitForPreview(QWidget* widget)
{
    auto* sheet = static_cast<settings::CSVImportSheet*>(widget);
    QDeadlineTimer deadline(5000);
    while (sheet->isWorking() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sheet->adjustSize();
}

// Lets the sessions sheet's list arrive from the responder before the picture is taken.
void waitForSessions(QWidget* widget)
{
    auto* sheet = static_cast<settings::ActiveSessionsSheet*>(widget);
    QDeadlineTimer deadline(5000);
    while (sheet->isLoading() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sheet->adjustSize();
}

settings::EditProfileSheet* editProfile(World& world)
{
    app::AppModel& model = world.model();
    return new settings::EditProfileSheet(model, model, model, model);
}

settings::DeleteAccountSheet* deleteAccount(World& world)
{
    app::AppModel& model = world.model();
    return new settings::DeleteAccountSheet(model, model);
}

void addSettingsShots(Registry& gallery)
{
    using S = app::SettingsSection;
    const std::pair<const char*, S> sections[] = {
        {"account", S::account}, {"appearance", S::appearance}, {"language", S::language}, {"about", S::about}};
    for (const auto& [name, section] : sections) {
        const S s = section;
        gallery.addScreen(text("settings"), text("window"), text(name), {}, [s] { return windowAt(World::signedOut(), s); });
    }
    gallery.addScreen(text("settings"), text("window"), text("account-signed-in"), {},
                      [] { return windowAt(World::signedIn(), S::account); });
    gallery.addScreen(text("settings"), text("window"), text("about-signed-in"), {},
                      [] { return windowAt(World::signedIn(), S::about); });
    gallery.addScreen(text("settings"), text("edit-profile"), text("signed-out"), {},
                      [] { return editProfile(World::signedOut()); });
    gallery.addScreen(text("settings"), text("edit-profile"), text("signed-in"), {},
                      [] { return editProfile(World::signedIn()); });
    gallery
        .addScreen(text("settings"), text("edit-profile"), text("email-change"), {},
                   [] { return editProfile(World::signedIn()); })
        .prepare = [](QWidget* w) {
        auto* sheet = static_cast<settings::EditProfileSheet*>(w);
        sheet->emailField()->setText(text("dewi.lestari@example.com"));
        sheet->adjustSize();
    };
    gallery.addScreen(text("settings"), text("change-password"), text("empty"), {},
                      [] { return new settings::ChangePasswordSheet(World::signedOut().model()); });
    gallery
        .addScreen(text("settings"), text("change-password"), text("mismatch"), {},
                   [] { return new settings::ChangePasswordSheet(World::signedIn().model()); })
        .prepare = [](QWidget* w) {
        auto* sheet = static_cast<settings::ChangePasswordSheet*>(w);
        sheet->currentField()->setText(text("morning-tea-42"));
        sheet->newField()->setText(text("evening-walk-77"));
        sheet->confirmField()->setText(text("evening-walk-7"));
        sheet->adjustSize();
    };
    gallery.addScreen(text("settings"), text("delete-account"), text("empty"), {},
                      [] { return deleteAccount(World::signedOut()); });
    gallery.addScreen(text("settings"), text("delete-account"), text("signed-in"), {},
                      [] { return deleteAccount(World::signedIn()); });
    gallery
        .addScreen(text("settings"), text("sessions"), text("devices"), {},
                   [] { return new settings::ActiveSessionsSheet(World::signedIn().model()); })
        .prepare = waitForSessions;
    gallery.addScreen(text("settings"), text("support-compose"), text("feature"), {}, [] {
        return new settings::SupportComposeSheet(World::signedOut().model(), app::SupportKind::feature);
    });

    gallery.addScreen(text("settings"), text("currency"), text("rupiah"), {}, [] { return currencyPage("IDR"); });
    gallery.addScreen(text("settings"), text("currency"), text("exact-offer"), {}, [] { return currencyPage("USD"); });
    gallery.addScreen(text("settings"), text("currency"), text("search"), {}, [] { return currencyPage("IDR"); }).prepare =
        [](QWidget* w) { static_cast<settings::CurrencySettings*>(w)->searchField()->setText(text("dollar")); };
    gallery.addScreen(text("settings"), text("currency"), text("unavailable"), {}, [] { return currencyPage("IDR"); }).prepare =
        [](QWidget* w) { static_cast<settings::CurrencySettings*>(w)->selectMainCurrency(text("KRW")); };

    gallery.addScreen(text("settings"), text("dataTransfer"), text("household"), {}, [] {
        CurrencyWorld& world = CurrencyWorld::shared();
        auto* page = new settings::DataTransferSettings(world.context(), &world.model(), platform::UserDefaults::standard());
        page->resize(720, 900);
        return page;
    });
    gallery.addScreen(text("settings"), text("csv-import"), text("mapping"), {}, csvSheet).prepare = waitForPreview;
    gallery.addScreen(text("settings"), text("csv-import"), text("review"), {}, csvSheet).prepare = [](QWidget* w) {
        waitForPreview(w);
        static_cast<settings::CSVImportSheet*>(w)->confirm();
        w->adjustSize();
    };
}

const Registration registration(addSettingsShots);

}  // namespace

}  // namespace pennrook::gallery::settingsShots
