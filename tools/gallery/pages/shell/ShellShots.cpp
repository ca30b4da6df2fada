// The application's frame: the sign-in view, the first-step question, the main window on three
// pages and the tray panel, drawn from a generated realistic document.

#include "gallery/Gallery.h"

#include "app/AppModel.h"
#include "features/login/FirstStepSheet.h"
#include "features/login/LoginView.h"
#include "features/shell/MainWindow.h"
#include "program/ModelContext.h"
#include "features/shell/SidebarView.h"
#include "features/tray/TrayPanel.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "sample/SampleDocument.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "locale/Localize.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>

#include <cmath>

#include <memory>

namespace pennrook::gallery::shellShots {

namespace {

using app::Page;

// The day the pictures are drawn on: the generated document's last day, so the figures are the same
// whenever the gallery runs.
const QDate kToday(2025, 3, 21);

// A person's month: a few well-known bills, a budget for the month and today's spending on top of
// the generated history.
model::AppData galleryDocument()
{
    sample::DocumentShape shape;
    shape.cards = 8;
    shape.transactions = 600;
    shape.spendingEntries = 150;
    shape.historyDays = 200;
    shape.bills = 6;
    shape.lastDay = kToday;
    model::AppData d = sample::generateDocument(shape);

    // Everyday amounts (coffee, fuel, groceries), at most two purchases today, and every credit line
    // paid down to a third of its limit a week ago, as a careful person's cards are.
    const QString today = model::calendar::dayKey(kToday);
    QList<model::CreditLine> lines = d.creditLines;
    // One counter serves every credit line, so the cap of two holds for the whole document, not
    // per card. The test below raises it only for positive amounts dated today, because && stops
    // earlier for anything else.
    int todays = 0;
    for (model::CreditLine& line : lines) {
        model::TransactionList kept;
        // Sums the amounts after scaling and without the skipped purchases, since the payment
        // below is measured against what the line really keeps.
        double balance = 0;
        for (model::Transaction t : line.transactions) {
            if (t.date == today && t.amount > 0 && ++todays > 2) continue;
            // Takes 12 percent and rounds to whole hundreds: 123'456 gives 14'814.72, which
            // becomes 14'800. Amounts of zero or less keep their generated size.
            if (t.amount > 0) t.amount = std::round(t.amount * 0.12 / 100) * 100;
            // Worked out from the amount just scaled, so it has to follow that line. At 16'250 to
            // the unit, 65'000 gives 4.00.
            if (t.currencyAmount) t.currencyAmount = std::round(t.amount / 16250.0 * 100) / 100;
            balance += t.amount;
            kept.append(t);
        }
        if (line.type != model::CreditLineType::debitCard && !line.currency) {
            model::Transaction payment;
            payment.id = QStringLiteral("gallery-payment-") + line.id;
            payment.date = model::calendar::dayKey(kToday.addDays(-7));
            payment.description = QStringLiteral("Payment - thank you");
            // Negative, so that the line's transactions add up to the target. A limit of
            // 20'000'000 has a third of 6'666'666.67, rounded to 6'700'000; a balance of 9'000'000
            // then gives a payment of -2'300'000.
            payment.amount = -(balance - std::round(line.totalLimit / 3 / 100'000) * 100'000);
            kept.append(payment);
        }
        line.transactions = kept;
    }
    d.creditLines = lines;
    for (model::SpendingEntry& e : d.spendingEntries)
        if (e.type == model::SpendingType::expense) e.amount = std::round(e.amount * 0.3 / 100) * 100;

    // The due days are spread around the 21st: of the unpaid bills one is past due, one falls due
    // on the day itself and two are still ahead.
    const struct {
        const char* name;
        const char* category;
        double amount;
        int dueDay;
        bool paid;
    } bills[] = {
        {"PLN Listrik", "housing_utilities", 1'250'000, 18, false}, {"Netflix", "entertainment", 186'000, 21, false},
        {"IndiHome", "housing_utilities", 415'000, 24, false},      {"BPJS Kesehatan", "health", 300'000, 10, true},
        {"Spotify", "entertainment", 65'000, 28, false},           {"Sewa Apartemen", "housing_utilities", 6'500'000, 1, true},
    };
    QList<model::Bill> list;
    // Rows are laid over the generated bills pairwise up to the shorter of the two, so neither is
    // read past its end. Fields not assigned here keep their generated values, and generated bills
    // beyond the table are dropped.
    for (qsizetype i = 0; i < d.bills.size() && i < qsizetype(std::size(bills)); ++i) {
        model::Bill b = d.bills[i];
        b.name = QString::fromUtf8(bills[i].name);
        b.category = QString::fromUtf8(bills[i].category);
        b.amount = bills[i].amount;
        b.frequency = model::BillFrequency::monthly;
        b.dueMonth.reset();
        b.dueDay = bills[i].dueDay;
        // Clears the generated payments and makes sure the optional holds a list before the append
        // below goes through it.
        b.paidPeriods = QList<QString>();
        // A period is marked paid by the key of its due date in the picture's month: due day 10
        // gives 10 March 2025.
        if (bills[i].paid) b.paidPeriods->append(model::calendar::dayKey(QDate(kToday.year(), kToday.month(), bills[i].dueDay)));
        list.append(b);
    }
    d.bills = list;

    model::Budget total;
    total.id = QStringLiteral("gallery-total");
    total.categoryKey = QStringLiteral("__total__");
    total.month = QStringLiteral("total:") + kToday.toString(QStringLiteral("yyyy-MM"));
    total.amount = 15'000'000;
    d.budgets.append(total);

    model::SpendingEntry coffee;
    coffee.id = QStringLiteral("gallery-coffee");
    coffee.category = QStringLiteral("dining");
    coffee.amount = 58'000;
    coffee.date = model::calendar::dayKey(kToday);
    coffee.description = QStringLiteral("Kopi Kenangan Senopati");
    d.spendingEntries.append(coffee);
    return d;
}

const model::AppData& document()
{
    // Built on the first call and then handed out by reference, so generating and editing run once
    // however many fixtures ask for it.
    static const model::AppData d = galleryDocument();
    return d;
}

// A signed-out model with a demonstration store holding the gallery's document; it lives as long as
// the widget it is given to.
class Fixture : public QObject {
public:
    explicit Fixture(bool withDocument)
    {
        model = std::make_unique<app::AppModel>(client, session);
        context = std::make_unique<program::ModelContext>(*model);
        if (!withDocument) return;
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path());
        // The clock is pinned before the document goes in, so the store does not receive it while
        // still on the real day. All setup has to come before the move below, which leaves this
        // pointer null.
        store->setDayClockForTesting(model::calendar::Clock::atDay(kToday));
        store->replaceState(document());
        model->showDemo(std::move(store));
    }
    ~Fixture() override
    {
        // The context was built on the model, so it goes first. The folder, session and client
        // still exist at this point, as members are destroyed after this body.
        context.reset();
        model.reset();
    }

    // The order of these declarations matters: members are initialised from top to bottom, and the
    // keychain takes the secrets, the client the keychain, and the session the client.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
    std::unique_ptr<program::ModelContext> context;
};

template <class W>
W* adopt(W* widget, Fixture* fixture)
{
    // Qt deletes children in the QObject base destructor, after the widget's own destructor has
    // run, so the model outlives the view that uses it. Deleting the widget releases both.
    fixture->setParent(widget);
    return widget;
}

QWidget* mainWindowOn(Page page)
{
    auto* fixture = new Fixture(true);
    // The page is in place before the window is built. The store is dereferenced below, so this
    // needs a fixture with a document.
    fixture->model->setPage(page);
    auto* window = new features::MainWindow(*fixture->context, *fixture->model->store());
    window->setFixedSize(1440, 900);
    return adopt(window, fixture);
}

// What a signed-in person sees in the sidebar's footer.
void signedInFooter(QWidget* widget)
{
    if (auto* window = qobject_cast<features::MainWindow*>(widget))
        window->sidebar()->setAccount(QStringLiteral("dewi_lestari"), locale::localize(u"mac.syncDone"));
}

QWidget* loginView(features::LoginView::Mode mode)
{
    auto* fixture = new Fixture(false);
    auto* view = new features::LoginView(fixture->model->signIn(), mode);
    view->setFixedSize(1080, 820);
    return adopt(view, fixture);
}

QWidget* trayPanel(bool withDocument, bool loading)
{
    auto* fixture = new Fixture(withDocument);
    // Used with withDocument false, so showDemo runs once for the fixture and the store stays
    // without a document.
    if (loading) {
        // Signed in (here: demonstration data) with a store whose document has not arrived.
        fixture->model->showDemo(std::make_unique<store::AppDataStore>(fixture->client, fixture->model->storeEffects(), fixture->folder.path()));
    }
    auto* panel = new features::TrayPanel(*fixture->context, {});
    return adopt(panel, fixture);
}

void addShots(Registry& r)
{
    r.addScreen(QStringLiteral("login"), QStringLiteral("view"), QStringLiteral("logIn"), {},
                [] { return loginView(features::LoginView::Mode::login); });
    r.addScreen(QStringLiteral("login"), QStringLiteral("view"), QStringLiteral("signUp"), {},
                [] { return loginView(features::LoginView::Mode::signUp); })
        .prepare = [](QWidget* w) {
        auto* view = static_cast<features::LoginView*>(w);
        view->field(features::LoginView::Field::email)->setText(QStringLiteral("dewi@example.com"));
        view->field(features::LoginView::Field::username)->setText(QStringLiteral("dewi"));
        view->field(features::LoginView::Field::password)->setText(QStringLiteral("sunrise-2025"));
        // Differs from the password in its last digit, so the picture shows the form with two
        // passwords that do not match.
        view->field(features::LoginView::Field::confirm)->setText(QStringLiteral("sunrise-2024"));
    };
    r.addScreen(QStringLiteral("login"), QStringLiteral("firstStep"), QStringLiteral("default"), {}, [] {
        auto* sheet = new features::FirstStepSheet({});
        sheet->adjustSize();
        return sheet;
    });

    // The page is captured by value because the factory is kept in the registry and may run after
    // the loop variable is gone.
    for (const Page page : {Page::creditCards, Page::bills, Page::assets})
        r.addScreen(QStringLiteral("shell"), QStringLiteral("mainWindow"), app::Pages::rawValue(page), {},
                    [page] { return mainWindowOn(page); })
            .prepare = signedInFooter;

    r.addScreen(QStringLiteral("tray"), QStringLiteral("panel"), QStringLiteral("figures"), {},
                [] { return trayPanel(true, false); });
    r.addScreen(QStringLiteral("tray"), QStringLiteral("panel"), QStringLiteral("signedOut"), {},
                [] { return trayPanel(false, false); });
    r.addScreen(QStringLiteral("tray"), QStringLiteral("panel"), QStringLiteral("loading"), {},
                [] { return trayPanel(false, true); });
}

// Constructed during static initialisation, which is how the screens reach the gallery without any
// other code naming addShots. kToday is defined above it and so is initialised earlier.
const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::shellShots
