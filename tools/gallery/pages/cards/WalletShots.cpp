// The three wallet pages in each stack style and in the grid, with one, six and thirty cards, the
// empty states, hidden stats and one right-to-left page, drawn from generated cards.

#include "gallery/Gallery.h"

#include "app/AppModel.h"
#include "app/WalletPreferenceStore.h"
#include "program/ModelContext.h"
#include "features/cards/WalletPage.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"

#include <QtCore/QTemporaryDir>

namespace pennrook::gallery::walletShots {

namespace {

using model::CreditLine;
using model::CreditLineType;
using model::cards::WalletKind;
using Prefs = app::WalletPreferenceKeys;

// Every generated date counts back from this day and the store's clock is set to it, so the pages
// look the same whatever day they are drawn.
const QDate kToday(2025, 3, 21);

// The generator picks from these two tables with % 8 and % 6. Change those numbers when an entry
// is added or removed, or entries go unused or the index runs past the end.
const char* const kBanks[] = {"BCA", "Mandiri", "BNI", "CIMB Niaga", "Jenius", "Amex", "OCBC", "Permata"};
const char* const kProducts[] = {"Visa Platinum", "Signature", "World Elite", "Everyday", "Gold", "Infinite"};

// The id joins the line's id and n, such as "k0-3-t2", so n must not repeat within a line. With
// daysBack 35 the date is 2025-02-14.
model::Transaction spend(const QString& lineId, int n, int daysBack, double amount)
{
    model::Transaction t;
    t.id = lineId + QStringLiteral("-t%1").arg(n);
    t.date = kToday.addDays(-daysBack).toString(Qt::ISODate);
    t.createdAt = t.date + QStringLiteral("T08:30:00Z");
    t.description = QStringLiteral("Purchase %1").arg(n);
    t.amount = amount;
    t.category = QStringLiteral("foods_groceries");
    return t;
}

// `count` lines of each kind: credit cards, debit cards (one in dollars), and pay-later lines
// beside a cash wallet.
QList<CreditLine> generatedLines(int count)
{
    // Lines are grouped by kind, so the first `count` entries are the credit cards. The
    // noCardOfKind screen relies on this.
    QList<CreditLine> lines;
    const model::CardTheme themes[] = {model::CardTheme::graphite, model::CardTheme::ink, model::CardTheme::slate,
                                       model::CardTheme::olive, model::CardTheme::clay};
    const char* const accents[] = {"#1F4E8C", "#7A1F2B", "#0E6B5C"};
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < count; ++i) {
            CreditLine l;
            l.id = QStringLiteral("k%1-%2").arg(kind).arg(i);
            // Steps of three through eight banks give eight cards in a row different banks; after
            // that banks repeat, so thirty cards put several under one bank.
            l.bankName = QString::fromLatin1(kBanks[(i * 3 + kind) % 8]);
            l.productName = QString::fromLatin1(kProducts[(i + kind) % 6]);
            // The remainder keeps the number between 1000 and 9999, so it has four digits: kind 1,
            // i = 2 gives 1565 and so 2565.
            l.last4 = QStringLiteral("%1").arg(1000 + (i * 737 + kind * 91) % 9000);
            l.theme = themes[(i + kind) % 5];
            // Cards 1, 5, 9 and so on get an accent, taking entries 1, 2 and 0 in turn.
            if (i % 4 == 1) l.accentColor = QString::fromLatin1(accents[i % 3]);
            // Stays within 1 to 28, days that every month has. Kind 1, i = 5 gives 28 % 28 = 0 and
            // so day 1.
            l.dueDay = 1 + (i * 5 + kind * 3) % 28;
            l.createdAt = kToday.addDays(-300 - i).toString(Qt::ISODate);
            // Limits run from 5 to 45 million: card 0 gets 5, card 1 gets 40, card 2 gets 30.
            l.totalLimit = 5'000'000.0 * (1 + (i * 7) % 9);
            switch (kind) {
            case 0:
                l.type = CreditLineType::creditCard;
                if (i % 3 == 0) {
                    l.pointsProgram = model::PointsProgram{};
                    l.pointsProgram->enabled = true;
                }
                break;
            case 1:
                l.type = CreditLineType::debitCard;
                // The second debit card is the dollar one, so a count of one has none. Both limits
                // are written by hand, at 16,250 to the dollar; change them together.
                if (i == 1) {
                    l.currency = QStringLiteral("USD");
                    l.currencyLimit = 2'000;
                    l.totalLimit = 32'500'000;
                }
                break;
            default:
                // With six lines the types are the cash wallet, pay-later, kta, pay-later,
                // pay-later, kta.
                l.type = i % 3 == 2 ? CreditLineType::kta : CreditLineType::paylater;
                if (i == 0) {
                    l.type = CreditLineType::debitCard;
                    l.cashWallet = true;
                    l.bankName = QStringLiteral("Cash");
                    l.productName = QStringLiteral("Wallet");
                    // Every line was given a number above, so the cash wallet has to drop it
                    // again.
                    l.last4.reset();
                    l.totalLimit = 1'200'000;
                }
                break;
            }
            // An idle reward card now and then: its last purchase lies weeks back.
            const int idle = (kind == 0 && i % 3 == 0) ? 35 + i : 0;
            // Between two and eight purchases, three days apart: card 0 has two, card 1 seven,
            // card 4 eight. The uneven counts give the mostUsed order something to sort by.
            for (int n = 0; n < 2 + (i * 5) % 7; ++n) l.transactions.append(spend(l.id, n, idle + n * 3, 85'000.0 * (1 + (n + i) % 6)));
            lines.append(l);
        }
    return lines;
}

// A signed-out model with a demonstration store; it lives as long as the page it is given to.
class Fixture : public QObject {
public:
    // An empty optional leaves the store in its starting state, while an empty list would replace
    // that state with one holding no lines.
    explicit Fixture(std::optional<QList<CreditLine>> lines)
    {
        model = std::make_unique<app::AppModel>(client, session);
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path());
        // The clock is set before the lines go in and before the model shows the store, so nothing
        // is worked out against the real date.
        store->setDayClockForTesting(model::calendar::Clock::atDay(kToday));
        if (lines) store->replaceState(model::AppData::empty().withCreditLines(*lines));
        // The model owns the store from here and the local pointer is null, so the page must reach
        // it through model->store().
        model->showDemo(std::move(store));
        context = std::make_unique<program::ModelContext>(*model);
    }
    ~Fixture() override
    {
        // The context was made from the model and goes first; the model goes while the client and
        // session it was built with still exist.
        context.reset();
        model.reset();
    }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.wallet.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
    std::unique_ptr<program::ModelContext> context;
};

// Leaving out the second value keeps the stats shown. The style is a bare pointer kept by the
// screen builders, so pass string literals only.
struct Look {
    const char* style;  // a stack style, or "grid"
    bool statsHidden = false;
};

QWidget* walletPage(WalletKind kind, std::optional<QList<CreditLine>> lines, Look look)
{
    // These preferences are shared by the whole process, so display, stats and sort are written
    // for every page; otherwise a page would take over what the one before it left. They must be
    // set before the page is built.
    auto& defaults = platform::UserDefaults::standard();
    const bool grid = QLatin1String(look.style) == QLatin1String("grid");
    defaults.setString(Prefs::display, grid ? QStringLiteral("grid") : QStringLiteral("stack"));
    if (!grid) defaults.setString(Prefs::style, QString::fromLatin1(look.style));
    defaults.setBool(Prefs::statsHidden, look.statsHidden);
    defaults.setString(Prefs::sort, QStringLiteral("mostUsed"));
    auto* fixture = new Fixture(std::move(lines));
    auto* page = new features::WalletPage(*fixture->model->store(), kind, *fixture->context);
    page->setFixedSize(1280, 860);
    // The page now owns the fixture. Children are deleted after WalletPage's own destructor has
    // run, so the store and context outlast it.
    fixture->setParent(page);
    return page;
}

QString kindName(WalletKind kind)
{
    switch (kind) {
    case WalletKind::credit: return QStringLiteral("credit");
    case WalletKind::debit: return QStringLiteral("debit");
    case WalletKind::other: break;
    }
    return QStringLiteral("other");
}

void addShots(Registry& r)
{
    const char* const looks[] = {"compact", "expanded", "spotlight", "byBank", "grid"};
    // Each page in each look with six cards; the credit page also with one and with thirty.
    struct Row {
        WalletKind kind;
        int count;
    };
    const Row rows[] = {{WalletKind::credit, 6}, {WalletKind::debit, 6}, {WalletKind::other, 6},
                        {WalletKind::credit, 1}, {WalletKind::credit, 30}};
    for (const Row& row : rows)
        for (const char* look : looks) {
            // The other kind has no grid screen, so five rows of five looks register 24 screens,
            // not 25.
            if (row.kind == WalletKind::other && QLatin1String(look) == QLatin1String("grid")) continue;
            const QString state = QString::fromLatin1(look) + QStringLiteral("-%1cards").arg(row.count);
            // Row and look are copied because the loop and its arrays are gone when the builder
            // runs. The cards are generated only then.
            r.addScreen(QStringLiteral("wallet"), kindName(row.kind), state, {},
                        [row, look] { return walletPage(row.kind, generatedLines(row.count), {look}); });
        }
    r.addScreen(QStringLiteral("wallet"), QStringLiteral("debit"), QStringLiteral("statsHidden"), {},
                [] { return walletPage(WalletKind::debit, generatedLines(6), {"compact", true}); });
    r.addScreen(QStringLiteral("wallet"), QStringLiteral("credit"), QStringLiteral("firstCard"), {},
                [] { return walletPage(WalletKind::credit, std::nullopt, {"compact"}); });
    r.addScreen(QStringLiteral("wallet"), QStringLiteral("other"), QStringLiteral("noCardOfKind"), {}, [] {
        // Two lines of each kind make six, and the first two are credit cards. Unlike firstCard,
        // the wallet has cards but none for this page.
        QList<CreditLine> onlyCredit = generatedLines(2).mid(0, 2);
        return walletPage(WalletKind::other, onlyCredit, {"compact"});
    });
    r.addScreen(QStringLiteral("wallet"), QStringLiteral("credit"), QStringLiteral("spotlight-rightToLeft"), {},
                [] { return walletPage(WalletKind::credit, generatedLines(6), {"spotlight"}); })
        .direction = Qt::RightToLeft;
}

const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::walletShots
