// The card inspector of a card with 10,000 transactions: the history's figures alone (months,
// period, search, order and groups), opening the inspector with all its figures and the history
// list, and one keystroke in its search field. Each must fit within a frame (16 ms).

#include "support/DocumentGenerator.h"

#include "currency/FxContext.h"
#include "features/cards/CardInspector.h"
#include "features/cards/DebitTransferSheet.h"
#include "model/calendar/Clock.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/categories/CategoryLooks.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "store/prices/PriceService.h"
#include "program/Composition.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace pennrook;
namespace cards = pennrook::model::cards;

namespace {

// The views reach the other areas' parts (card faces, the currency rule, the forms) through the
// registry, as in the application.
[[maybe_unused]] const bool kCardsAreasRegistered = pennrook::program::registerAreas().has_value();

// Both fixtures below hand this to their store. Every override is empty, so whatever the store
// asks for while a document is loaded does no work outside the store itself.
struct CardsNoEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const model::AppData&) override {}
};

// A household whose busiest credit card holds 10,000 transactions over four years.
struct Household {
    // Members are built in the order they stand here, and each one needs those above it: the
    // keychain takes the secrets, the client the keychain, and the store the client and the
    // folder's path. Reordering them would pass unbuilt objects on.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.cards.session")};
    // The client points at the loopback address, so a request would not leave this machine.
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    QTemporaryDir folder;
    store::AppDataStore store{client, std::make_shared<CardsNoEffects>(), folder.path()};
    store::PriceService prices{client, QString()};
    model::CreditLine card;

    Household()
    {
        bench::DocumentShape shape;
        shape.cards = 4;
        shape.transactions = 20'000;
        model::AppData d = bench::generateDocument(shape);
        QList<model::CreditLine> lines = d.creditLines;
        // The search starts at index 0 whatever that line's type, so the first credit card found
        // replaces a line of another type even when it holds fewer transactions. Between credit
        // cards only a larger count wins, so a tie keeps the earlier one.
        qsizetype busiest = 0;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].type == model::CreditLineType::creditCard &&
                (lines[busiest].type != model::CreditLineType::creditCard ||
                 lines[i].transactions.size() > lines[busiest].transactions.size()))
                busiest = i;
        // Topped up (or cut) to exactly 10,000 from its own transactions, with fresh ids.
        const model::TransactionList all = lines[busiest].transactions;
        QList<model::Transaction> exact;
        // The index wraps round the card's own records: with 6,000 of them, i = 6,000 copies
        // record 0 again, and with more than 10,000 the rest are left out. The emptiness test also
        // keeps the modulo from dividing by zero.
        for (int i = 0; i < 10'000 && !all.isEmpty(); ++i) {
            model::Transaction t = all[i % all.size()];
            // A wrapped record would otherwise repeat the id of the one it was copied from.
            t.id = QStringLiteral("bench-%1").arg(i);
            exact.append(t);
        }
        lines[busiest].transactions = model::TransactionList(std::move(exact));
        // Taken after the replacement, so the card given to the inspector and the one in the
        // store's document hold the same 10,000 records.
        card = lines[busiest];
        store.replaceState(d.withCreditLines(lines));
    }

    // The context holds bare pointers into this household, which must therefore outlive every
    // inspector made from it.
    features::CurrencyViewContext context()
    {
        features::CurrencyViewContext c;
        c.store = &store;
        c.priceService = &prices;
        return c;
    }
};

Household& household()
{
    // Built on the first call and shared by the card benchmarks, because the library may run one
    // benchmark function several times while it settles the iteration count. It is never deleted,
    // so no destructor of it runs during program exit.
    static Household* const h = new Household;
    return *h;
}

void BM_HistoryFigures(benchmark::State& state)
{
    const model::CreditLine& card = household().card;
    // Fetched once before the loop, so the figures are timed against one fixed set of rates and
    // taking the snapshot is not timed.
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    for (auto _ : state) {
        const double unbilled = cards::unbilledAmount(card, *rates);
        const QStringList months = cards::historyMonths(card);
        const QString period = cards::selectedHistoryMonth(cards::kAllTime, months, QStringLiteral("2025-03"));
        const auto found = cards::historyView(card, period, QStringLiteral(" coffee "), locale::AppLanguage::en, {}, model::HistorySort::dateDesc,
                                              model::HistoryGrouping::byDate);
        // The empty search text leaves the whole period in the list, so this call orders and
        // groups far more rows than the search above can.
        const auto all = cards::historyView(card, period, QString(), locale::AppLanguage::en, {}, model::HistorySort::amountDesc,
                                            model::HistoryGrouping::category);
        double totals = 0;
        // This adds up the lengths of the formatted texts, not money. It makes every group's text
        // be built and its result be used.
        for (const auto& g : all.groups) totals += cards::signedAmountText(all.records, g.rows, card, *rates).size();
        benchmark::DoNotOptimize(unbilled);
        benchmark::DoNotOptimize(found.groups.size() + all.groups.size() + totals);
    }
    state.counters["transactions"] = double(card.transactions.size());
}
BENCHMARK(BM_HistoryFigures)->Unit(benchmark::kMillisecond);

// The inspector opened on the card with its history over all time, laid out at a window's size.
void BM_InspectorOpen(benchmark::State& state)
{
    // Fetched before the loop, so that generating the document is not counted as opening time.
    Household& h = household();
    for (auto _ : state) {
        // A new inspector for each iteration: its construction and, at the end of the loop body,
        // its destruction are both within the time shown.
        features::CardInspector inspector(h.context(), h.card);
        inspector.setMonth(cards::kAllTime);
        inspector.resize(720, 1100);
        inspector.ensurePolished();
        // The inspector is never shown and no event loop runs here, so events posted while it was
        // built and resized are delivered by hand to count towards the opening.
        QApplication::sendPostedEvents();
        benchmark::DoNotOptimize(inspector.historyModel()->rowCount());
    }
}
BENCHMARK(BM_InspectorOpen)->Unit(benchmark::kMillisecond);

// One keystroke in the search field over all time: the list is filtered, ordered and grouped again.
void BM_InspectorSearchKeystroke(benchmark::State& state)
{
    Household& h = household();
    // One inspector serves the whole run, so only the change of search text is timed, not the
    // opening.
    features::CardInspector inspector(h.context(), h.card);
    inspector.setMonth(cards::kAllTime);
    inspector.toggleSearch();
    bool flip = false;
    for (auto _ : state) {
        // The text alternates, "cof" first and then "co", so no call repeats the text already in
        // the field and each one is a real change.
        inspector.setSearch(flip ? QStringLiteral("co") : QStringLiteral("cof"));
        flip = !flip;
        benchmark::DoNotOptimize(inspector.historyModel()->rowCount());
    }
}
BENCHMARK(BM_InspectorSearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Twenty wallets of 5,000 transactions each; a keystroke in the transfer sheet's amount field.
struct Wallets {
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.wallets.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    QTemporaryDir folder;
    store::AppDataStore store{client, std::make_shared<CardsNoEffects>(), folder.path()};
    store::PriceService prices{client, QString()};
    // Kept beside the store's copy because the sheet is given the list of wallets directly.
    QList<model::CreditLine> lines;

    Wallets()
    {
        const QDate first(2022, 1, 1);
        for (int w = 0; w < 20; ++w) {
            model::CreditLine l;
            l.id = QStringLiteral("wallet-%1").arg(w);
            l.type = model::CreditLineType::debitCard;
            l.bankName = QStringLiteral("Bank %1").arg(w);
            l.productName = QStringLiteral("Account");
            l.totalLimit = 50'000'000;
            l.dueDay = 1;
            l.createdAt = QStringLiteral("2022-01-01T00:00:00Z");
            // Wallets 4, 9, 14 and 19 are in dollars and carry a limit in that currency; the other
            // sixteen leave the currency unset.
            if (w % 5 == 4) {
                l.currency = QStringLiteral("USD");
                l.currencyLimit = 3'000;
            }
            for (int i = 0; i < 5'000; ++i) {
                model::Transaction t;
                t.id = l.id + QStringLiteral("-%1").arg(i);
                // Five transactions fall on each of 1,000 days, from 2022-01-01 to 2024-09-26. The
                // list is not in date order: i = 999 is the last day and i = 1,000 is the first
                // again.
                t.date = model::calendar::dayKey(first.addDays(i % 1'000));
                // Each wallet gets 715 amounts of -250,000 and 4,285 of 37,500, which add up to
                // -18,062,500.
                t.amount = i % 7 == 0 ? -250'000 : 37'500;
                t.description = QStringLiteral("Purchase");
                l.transactions.append(t);
            }
            lines.append(l);
        }
        store.replaceState(model::AppData::empty().withCreditLines(lines));
    }
    features::CurrencyViewContext context()
    {
        features::CurrencyViewContext c;
        c.store = &store;
        c.priceService = &prices;
        return c;
    }
};

void BM_TransferSheetKeystroke(benchmark::State& state)
{
    // The 100,000 transactions are built once, however often the library calls this function. The
    // wallets are never deleted, so the pointers in the sheet's context stay valid.
    static Wallets* const wallets = new Wallets;
    features::DebitTransferSheet sheet(wallets->context(), wallets->lines, wallets->lines.first().id, std::nullopt, std::nullopt);
    int n = 0;
    for (auto _ : state) {
        // The amount runs from 1,000 to 50,999 and then starts over, so each keystroke differs
        // from the one before it.
        sheet.setAmountText(QString::number(1'000 + (n++ % 50'000)));
        benchmark::DoNotOptimize(sheet.canSave());
    }
}
BENCHMARK(BM_TransferSheetKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
