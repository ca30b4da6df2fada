// The card inspector of a credit card, a debit card and a cash wallet, and the pay-early, limit and
// total sheets, drawn from a generated household with a few months of spending.

#include "gallery/Gallery.h"

#include "currency/FxContext.h"
#include "features/cards/CardInspector.h"
#include "features/cards/CardLimitSheet.h"
#include "features/cards/CardTotalSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/cards/PayEarlySheet.h"
#include "features/cards/StatementImportSheet.h"
#include "features/cards/StatementReviewList.h"
#include "gallery/pages/OfflineStore.h"
#include "locale/Localize.h"

#include <QtCore/QDate>

namespace pennrook::gallery::cardInspectorShots {

namespace {

using model::AppData;
using model::CreditLine;
using model::CreditLineType;
using model::Transaction;

// Builds a credit card, two debit accounts and a cash wallet with spending, and opens the card
// inspector and the card sheets over them. Dates here are counted back from the real day, read
// once at program start, so amounts repeat from run to run but dates and the month they fall in
// move. Two lasting fixtures hold the lines, the second with an extra wallet of a very long name.
// Sheets get copies of lines looked up by id, and entries that need typed text or an opened part
// do that in their prepare step, after the sheet is built.
const QDate kToday = QDate::currentDate();

QString day(int daysBack) { return kToday.addDays(-daysBack).toString(Qt::ISODate); }

// Ids join the line's id and n, as in bca-visa-t3, so n must not repeat within a line. The hour is
// n % 10 behind a fixed zero, which keeps the stamp well formed for larger n: 14 gives T04:15:00Z.
// Positive amounts are money spent; payments, refunds and income are negative.
Transaction spend(const QString& lineId, int n, int daysBack, const char* description, double amount,
                  std::optional<QString> category = std::nullopt)
{
    Transaction t;
    t.id = lineId + QStringLiteral("-t%1").arg(n);
    t.date = day(daysBack);
    t.createdAt = day(daysBack) + QStringLiteral("T0%1:15:00Z").arg(n % 10);
    t.description = QString::fromUtf8(description);
    t.amount = amount;
    t.category = std::move(category);
    return t;
}

// The id, the last four digits and the first transaction are relied on further down, by the
// lookups and by the statement review.
CreditLine creditCard()
{
    CreditLine l;
    l.id = QStringLiteral("bca-visa");
    l.type = CreditLineType::creditCard;
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Visa Platinum");
    l.last4 = QStringLiteral("4417");
    l.totalLimit = 25'000'000;
    // Both days are taken from dates around today, so the next due day is six days ahead and the
    // last statement nine days old whenever the gallery runs. On 10 March they are the 16th and
    // the 1st.
    l.dueDay = kToday.addDays(6).day();
    l.statementDay = kToday.addDays(-9).day();
    l.billedAfterDays = 3;
    l.theme = model::CardTheme::ink;
    l.createdAt = day(500);
    l.annualFee = 600'000;
    l.annualFeeDueMonth = 8;
    l.annualFeeDueDay = 14;
    l.annualFeeWaiverThreshold = 60'000'000;
    l.annualFeeWaiverPeriodStart = day(200);
    model::PointsProgram points;
    points.enabled = true;
    points.pointsPerAmount = 2'500;
    points.rupiahPerPoint = 2;
    l.pointsProgram = points;
    l.milesPrograms = QList<model::CardMilesProgram>{model::CardMilesProgram{QStringLiteral("m1"), QStringLiteral("krisflyer"), 3},
                                                     model::CardMilesProgram{QStringLiteral("m2"), QStringLiteral("hilton_honors"), 2}};
    const QString id = l.id;
    // Covers 52 days, so the history always reaches into earlier months. The payment and the
    // refund are negative, and the refund has no category, which the loop below turns into an
    // unset field.
    const std::tuple<int, const char*, double, const char*> rows[] = {
        {0, "Kopi Kenangan", 58'000, "foods_groceries"},        {1, "Grab", 42'500, "transportation"},
        {1, "Tokopedia", 1'249'000, "fashion_clothes"},     {2, "Netflix", 186'000, "subscriptions"},
        {4, "Superindo", 734'200, "foods_groceries"},      {6, "Pertamina", 350'000, "transportation"},
        {9, "Full Payment", -4'120'000, "credit_card_payment"}, {12, "Sushi Tei", 612'000, "foods_groceries"},
        {18, "Uniqlo", 899'000, "fashion_clothes"},         {27, "Coffee Shop", 64'000, "foods_groceries"},
        {33, "Garuda Indonesia", 3'480'000, "travel_entertainment"}, {41, "PLN", 525'000, "housing_utilities"},
        {46, "Refund Tokopedia", -249'000, nullptr}, {52, "Kopi Kenangan", 52'000, "foods_groceries"},
    };
    int n = 0;
    for (const auto& [back, text, amount, category] : rows)
        l.transactions.append(spend(id, ++n, back, text, amount,
                                    category ? std::optional<QString>(QString::fromUtf8(category)) : std::nullopt));
    // Continues the numbering, so it is t15 after the 14 rows. It is appended last although it is
    // three days old, so the list is not in date order. 1,625,000 for 100 dollars is 16,250 a
    // dollar, the rate the fixture sets.
    Transaction foreign = spend(id, ++n, 3, "Amazon", 1'625'000, QStringLiteral("fashion_clothes"));
    foreign.foreignCurrency = QStringLiteral("usd");
    foreign.foreignAmount = 100;
    l.transactions.append(foreign);
    return l;
}

// Salary is negative here because money coming in lowers the sum of what was spent. The transfer
// of 1,000,000 two days ago has its other half in the cash wallet, with the same day and the
// opposite sign.
CreditLine debitCard()
{
    CreditLine l;
    l.id = QStringLiteral("mandiri");
    l.type = CreditLineType::debitCard;
    l.bankName = QStringLiteral("Mandiri");
    l.productName = QStringLiteral("Tabungan");
    l.last4 = QStringLiteral("0921");
    l.totalLimit = 38'000'000;
    l.dueDay = 1;
    l.theme = model::CardTheme::slate;
    l.createdAt = day(400);
    const std::tuple<int, const char*, double, const char*> rows[] = {
        {0, "Indomaret", 86'500, "foods_groceries"},  {2, "Transfer to Cash", 1'000'000, nullptr},
        {3, "Salary", -18'500'000, "salary"},   {5, "BPJS", 150'000, "healthcare_insurance"},
        {8, "Gojek", 27'000, "transportation"},      {20, "Rent", 4'500'000, "housing_utilities"},
        {33, "Salary", -18'500'000, "salary"},
    };
    int n = 0;
    for (const auto& [back, text, amount, category] : rows)
        l.transactions.append(spend(l.id, ++n, back, text, amount,
                                    category ? std::optional<QString>(QString::fromUtf8(category)) : std::nullopt));
    return l;
}

// A cash wallet is a debit card line with cashWallet set, not a type of its own.
CreditLine cashWallet()
{
    CreditLine l;
    l.id = QStringLiteral("cash");
    l.type = CreditLineType::debitCard;
    // Sets this line apart from the other debit card lines, whose type it shares.
    l.cashWallet = true;
    l.bankName = QStringLiteral("Cash");
    l.productName = QStringLiteral("Wallet");
    l.totalLimit = 400'000;
    l.dueDay = 1;
    l.theme = model::CardTheme::olive;
    l.createdAt = day(300);
    l.transactions = {spend(l.id, 1, 1, "Bakso Pak Min", 35'000, QStringLiteral("foods_groceries")),
                      spend(l.id, 2, 2, "Transfer from Mandiri Tabungan", -1'000'000),
                      spend(l.id, 3, 4, "Parking", 10'000, QStringLiteral("transportation"))};
    return l;
}

struct Fixture : OfflinePrices {
    // `withLongName`: one more wallet, named at great length in two scripts and with emoji, for the
    // pictures of sheets that must give such a name the room they have and no more.
    explicit Fixture(bool withLongName = false) : OfflinePrices(QStringLiteral("gallery.cards.session"))
    {
        // Starts as a copy of the debit card, then gets its own id, names and currency. The copied
        // transactions must go: their ids begin with "mandiri" and would appear twice in the
        // document. The limit of 32,500,000 is the 2,000 dollars at 16,250.
        CreditLine dollars = debitCard();
        dollars.id = QStringLiteral("jenius-usd");
        dollars.bankName = QStringLiteral("Jenius");
        dollars.productName = QStringLiteral("USD");
        dollars.currency = QStringLiteral("USD");
        dollars.totalLimit = 32'500'000;
        dollars.currencyLimit = 2'000;
        dollars.transactions.clear();
        QList<CreditLine> lines{creditCard(), debitCard(), dollars, cashWallet()};
        if (withLongName) {
            // Again a copy without its transactions, for the same reason. The repeats make names
            // far longer than a row can show, mixing left-to-right and right-to-left text.
            CreditLine longName = debitCard();
            longName.id = QStringLiteral("long-name");
            longName.bankName = QString::fromUtf8("Tabungan Keluarga 💳 حساب التوفير الرئيسي 🏦 ").repeated(40);
            longName.productName = QString::fromUtf8("✨").repeated(200);
            longName.transactions.clear();
            lines.append(longName);
        }
        AppData d = AppData::empty().withCreditLines(lines);
        store.replaceState(d);
        // The function gets the rates held so far and gives back a changed copy, so other
        // currencies keep theirs. The context is shared by the whole program, not owned by this
        // fixture.
        currency::FxContext::shared().update([](const currency::FxRates& held) {
            currency::FxRates r = held;
            r.todayDate = kToday.toString(Qt::ISODate);
            r.today.insert(QStringLiteral("USD"), 16'250);
            return r;
        });
    }

    // Gives back a copy, so a caller can alter it without touching the document. An unknown id
    // gives an empty line rather than an error, so a mistyped id shows as a blank card in the
    // picture.
    CreditLine line(const char* id) const
    {
        for (const CreditLine& l : store.state()->creditLines)
            if (l.id == QLatin1String(id)) return l;
        return {};
    }

    // The context of the forms that offer to add what the document lacks (a first category), which
    // they do through the model.
    features::CurrencyViewContext formContext()
    {
        features::CurrencyViewContext c = context();
        c.app = &lent;
        return c;
    }

    // Each of these three is built from the one before, so their order matters.
    server::SessionStore session{client};
    app::AppModel model{client, session, effects};
    program::ModelContext lent{model};  // the model's parts, as the registry hands them to the views
};

// Built on first use and kept until the program ends, which keeps the references held by sheets
// valid.
Fixture& fixture()
{
    static Fixture* const f = new Fixture;
    return *f;
}

// Kept apart from the usual fixture so that the long name appears only in the shot that asks for
// it.
Fixture& longNameFixture()
{
    static Fixture* const f = new Fixture(true);
    return *f;
}

// The fixed size is 40 narrower and 80 lower than the pane the screens are registered with.
QWidget* inspector(const char* id)
{
    auto* w = new features::CardInspector(fixture().context(), fixture().line(id));
    w->setFixedSize(720, 1100);
    return w;
}

void addCardInspectorShots(Registry& registry)
{
    const QSize pane(760, 1180);
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("inspector"), QStringLiteral("credit"), pane,
                       [] { return inspector("bca-visa"); });
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("inspector"), QStringLiteral("credit-by-category"), pane,
                   [] { return inspector("bca-visa"); })
        .prepare = [](QWidget* w) {
        // All time is chosen so that the groups take in the card's whole 52 days instead of one
        // month.
        auto* i = static_cast<features::CardInspector*>(w);
        i->setMonth(model::cards::kAllTime);
        i->setGrouping(model::HistoryGrouping::category);
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("inspector"), QStringLiteral("credit-search"), pane,
                   [] { return inspector("bca-visa"); })
        .prepare = [](QWidget* w) {
        // The search is opened before its text is set. The card has two charges from Kopi
        // Kenangan, one today and one 52 days ago.
        auto* i = static_cast<features::CardInspector*>(w);
        i->toggleSearch();
        i->setSearch(QStringLiteral("kopi"));
    };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("inspector"), QStringLiteral("debit"), pane,
                       [] { return inspector("mandiri"); });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("inspector"), QStringLiteral("cash"), pane,
                       [] { return inspector("cash"); });

    registry.addScreen(QStringLiteral("cards"), QStringLiteral("pay-early"), QStringLiteral("other"), QSize(), [] {
        const CreditLine card = fixture().line("bca-visa");
        // The three amounts are fixed figures, not worked out from the card's transactions, so
        // changing the sample rows does not change them.
        auto* sheet = new features::PayEarlySheet(fixture().context(), card, 4'320'000, 1'690'000, 17'400'000,
                                                  {fixture().line("mandiri"), fixture().line("cash")});
        sheet->setSource(QStringLiteral("other"));  // the other shots of this card remember theirs
        return sheet;
    });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("pay-early"), QStringLiteral("short"), QSize(), [] {
        const CreditLine card = fixture().line("bca-visa");
        CreditLine cash = fixture().line("cash");
        // The copy gets an id of its own, so a choice remembered for it stays separate from that
        // of the real wallet. setSource below has to name this new id, because it is the one in
        // the list passed to the sheet.
        cash.id = QStringLiteral("gallery-short-cash");
        auto* sheet = new features::PayEarlySheet(fixture().context(), card, 4'320'000, 0, 17'400'000, {cash});
        sheet->setSource(cash.id);
        return sheet;
    });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("pay-early"), QStringLiteral("debit"), QSize(), [] {
        const CreditLine card = fixture().line("bca-visa");
        auto* sheet = new features::PayEarlySheet(fixture().context(), card, 4'320'000, 1'690'000, 17'400'000,
                                                  {fixture().line("mandiri"), fixture().line("cash")});
        // Chosen outright, as in the other two pay-early shots, so that the picture does not
        // depend on the order in which they are drawn.
        sheet->setSource(QStringLiteral("mandiri"));
        return sheet;
    });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("limit"), QStringLiteral("default"), QSize(), [] {
        return new features::CardLimitSheet(fixture().context(), fixture().line("bca-visa"), 7'600'000, 25'000'000, std::nullopt, 1,
                                            12'450.5, std::nullopt);
    });
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("limit"), QStringLiteral("points"), QSize(),
                   [] {
                       // Differs from the default shot in the last argument, 85,000 where that one
                       // passes nothing; prepare then types a total above the card's 25,000,000
                       // and opens the points part.
                       return new features::CardLimitSheet(fixture().context(), fixture().line("bca-visa"), 7'600'000, 25'000'000,
                                                           std::nullopt, 1, 12'450.5, 85'000);
                   })
        .prepare = [](QWidget* w) {
        auto* s = static_cast<features::CardLimitSheet*>(w);
        s->setTotalText(QStringLiteral("30,000,000"));
        s->showPoints();
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("transfer"), QStringLiteral("transfer"), QSize(),
                   [] {
                       // The three arguments after the lines each name a line or nothing. This
                       // shot fills the first, the exchange the second and the top-up the third.
                       return new features::DebitTransferSheet(fixture().context(), {fixture().line("mandiri"), fixture().line("cash")},
                                                               QStringLiteral("mandiri"), std::nullopt, std::nullopt);
                   })
        .prepare = [](QWidget* w) { static_cast<features::DebitTransferSheet*>(w)->setAmountText(QStringLiteral("500,000")); };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("transfer"), QStringLiteral("exchange"), QSize(),
                   [] {
                       return new features::DebitTransferSheet(fixture().context(),
                                                               {fixture().line("mandiri"), fixture().line("jenius-usd"), fixture().line("cash")},
                                                               std::nullopt, QStringLiteral("mandiri"), std::nullopt);
                   })
        .prepare = [](QWidget* w) {
        // 1,580,000 received for 100 makes 15,800 each, a little under the 16,250 held by the
        // fixture, so the picture shows a typed amount and not a converted one.
        auto* s = static_cast<features::DebitTransferSheet*>(w);
        s->setAmountText(QStringLiteral("100"));
        s->setReceivedText(QStringLiteral("1,580,000"));
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("transfer"), QStringLiteral("long-names"), QSize(),
                   [] {
                       // Context and lines have to come from the same fixture, since the usual one
                       // has no line called "long-name".
                       Fixture& f = longNameFixture();
                       return new features::DebitTransferSheet(f.context(), {f.line("long-name"), f.line("mandiri")},
                                                               QStringLiteral("long-name"), std::nullopt, std::nullopt);
                   })
        .prepare = [](QWidget* w) { static_cast<features::DebitTransferSheet*>(w)->setAmountText(QStringLiteral("250,000")); };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("transfer"), QStringLiteral("top-up"), QSize(), [] {
        return new features::DebitTransferSheet(fixture().context(), {fixture().line("mandiri"), fixture().line("cash")}, std::nullopt,
                                                std::nullopt, QStringLiteral("cash"));
    });
    // Takes the place of a real save: it ignores the total and finishes at once with a default
    // result, so the total sheets leave the store alone. It is copied into the functions below
    // because this local ends with the registration.
    const auto noSave = [](double) -> QCoro::Task<app::RecordSaveResult> { co_return app::RecordSaveResult{}; };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("total"), QStringLiteral("balance"), QSize(), [noSave] {
        // The negative balance is why the total is of the signed kind.
        return new features::CardTotalSheet(locale::localize(u"cards.editBalanceTitle"), QStringLiteral("Mandiri Tabungan"),
                                            locale::localize(u"cards.balanceField"), locale::localize(u"cards.balanceAdjustHint"),
                                            -75'000, model::cards::TotalKind::signedMoney, 1.0, fixture().line("mandiri"), noSave);
    });
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("total"), QStringLiteral("points"), QSize(), [noSave] {
        // A total of points is not money, so neither a rate nor a line is passed; the half point
        // shows how a fraction is written.
        return new features::CardTotalSheet(locale::localize(u"cards.editPointsTitle"), QStringLiteral("BCA Visa Platinum"),
                                            locale::localize(u"cards.totalPointsField"), locale::localize(u"cards.pointsAdjustHint"),
                                            12'345.5, model::cards::TotalKind::points, std::nullopt, std::nullopt, noSave);
    });
}

void addCardTransactionShots(Registry& registry)
{
    // Shared by the entries below, which hold a copy. They all pass false for isPayment, the
    // edited payment included: there the transaction itself carries the payment, by its negative
    // amount and its category. This form uses formContext(), the one with the app's parts set.
    const auto form = [](const char* id, std::optional<Transaction> existing, bool isPayment) {
        return new features::CardTransactionFormSheet(fixture().formContext(), fixture().line(id), std::move(existing),
                                                      isPayment, std::nullopt);
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("transaction"), QStringLiteral("charge"), QSize(),
                   [form] { return form("bca-visa", std::nullopt, false); })
        .prepare = [](QWidget* w) {
        // The fee and the reimbursed part are switched on before their amounts are typed. The
        // payback names a debit line by id, so "mandiri" has to stay in the fixture.
        auto* s = static_cast<features::CardTransactionFormSheet*>(w);
        s->setAmountText(QStringLiteral("100,000"));
        s->setDescription(QStringLiteral("Sushi Tei"));
        s->setShowAdminFee(true);
        s->setAdminFeeText(QStringLiteral("2,500"));
        s->setShowReimbursed(true);
        s->setReimbursedText(QStringLiteral("60,000"));
        s->setPaybackChoice(model::cards::PaybackChoice::debit(QStringLiteral("mandiri")));
        s->showPointsOptions();
    };
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("transaction"), QStringLiteral("foreign"), QSize(),
                   [form] { return form("bca-visa", std::nullopt, false); })
        .prepare = [](QWidget* w) {
        // The currency is picked before the charged amount is set. 1,610,000 for 100 dollars is
        // 16,100 a dollar, while the fixture's rate would give 1,625,000, so a typed charge can be
        // told from a converted one.
        auto* s = static_cast<features::CardTransactionFormSheet*>(w);
        s->setAmountText(QStringLiteral("100"));
        s->setDescription(QStringLiteral("Amazon"));
        s->pickCurrency(QStringLiteral("USD"));
        s->setChargedText(QStringLiteral("1,610,000"));
    };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("transaction"), QStringLiteral("edit-payment"), QSize(), [form] {
        // Repeats the payment of nine days ago under number 90, well clear of the card's t1 to
        // t15. It is made here and not taken from the store, so that the debit line that paid for
        // it can be added without changing the shared card.
        Transaction paid = spend(QStringLiteral("bca-visa"), 90, 9, "Full Payment", -4'120'000, QStringLiteral("credit_card_payment"));
        paid.fundedByDebitLineId = QStringLiteral("mandiri");
        return form("bca-visa", paid, false);
    });
    // Fills in the amount and leaves the description empty.
    registry
        .addScreen(QStringLiteral("cards"), QStringLiteral("transaction"), QStringLiteral("missing-description"), QSize(),
                   [form] { return form("mandiri", std::nullopt, false); })
        .prepare = [](QWidget* w) { static_cast<features::CardTransactionFormSheet*>(w)->setAmountText(QStringLiteral("86,500")); };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("import-statement"), QStringLiteral("upload"), QSize(), [] {
        // Built without a context, unlike the review below, which passes formContext().
        auto* sheet = new features::StatementImportSheet(fixture().line("bca-visa"));
        sheet->setShowPaste(true);
        return sheet;
    });
    // A file of another kind typed into the chooser: the upload step says why it is not read.
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("import-statement"), QStringLiteral("not-a-pdf"), QSize(), [] {
        auto* sheet = new features::StatementImportSheet(fixture().line("bca-visa"));
        sheet->loadPdf(QStringLiteral("/home/user/Downloads/transactions.csv"));
        return sheet;
    });
    // The review of a long statement of two cards, with a row already on the card and one being
    // edited.
    const auto review = [](bool editing) {
        return [editing] {
            CreditLine line = fixture().line("bca-visa");
            auto* sheet = new features::StatementImportSheet(fixture().formContext(), line);
            features::StatementImportSheet::Reading reading;
            const char* shops[] = {"GRAB*FOOD JAKARTA", "TOKOPEDIA", "INDOMARET CIPUTAT", "STARBUCKS PLAZA SENAYAN", "PERTAMINA 34.121",
                                   "GOJEK RIDE", "SHOPEE", "TRAVELOKA HOTEL", "ALFAMART", "NETFLIX.COM"};
            for (int i = 0; i < 200; ++i) {
                // One row in seven belongs to a second card, 9021, and the others to the card
                // being imported. The last four digits are read without a check because
                // creditCard() sets them.
                const QString card = i % 7 == 6 ? QStringLiteral("9021") : *line.last4;
                // Row 3 and then one row in 25 is a payment of 1,500,000. The others are spread
                // from 15,000 up to under 495,000 without any randomness: row 1 is 22,919 and row
                // 2 is 30,838.
                const double amount = i % 25 == 3 ? -1'500'000.0 : 15'000.0 + (i * 7'919) % 480'000;
                // Six rows share a day, from 40 days ago for row 0 to 7 days ago for row 199.
                reading.rows.append({day(40 - i / 6), QString::fromUtf8(i % 25 == 3 ? "PAYMENT THANK YOU" : shops[i % 10]), amount,
                                     QString(), card});
            }
            // Row 1 is replaced by the card's first transaction with the same date, description
            // and amount, so the review meets a row the card already has. It carries the card's
            // own last four digits to count for that card.
            if (!line.transactions.isEmpty()) {
                const Transaction& known = line.transactions.first();
                reading.rows[1] = {known.date, known.description, known.amount, QString(), *line.last4};
            }
            // Waits, with the event loop running, until the reading has been applied; the edits
            // below go to rows of the review model and need them to be there.
            QCoro::waitFor(sheet->applyReading(reading));
            if (editing) {
                // Changes two different rows, 0 and 2; row 2 is also the one that prepare opens in
                // the editor.
                sheet->reviewModel()->setCategory(0, QStringLiteral("foods_groceries"));
                sheet->reviewModel()->setAmountText(2, QStringLiteral("45.000"));
            }
            return sheet;
        };
    };
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("import-statement"), QStringLiteral("review-200"), QSize(), review(false));
    registry.addScreen(QStringLiteral("cards"), QStringLiteral("import-statement"), QStringLiteral("row-editor"), QSize(), review(true))
        .prepare = [](QWidget* w) {
        auto* sheet = static_cast<features::StatementImportSheet*>(w);
        features::StatementReviewList* list = sheet->reviewList();
        // The row is made current and then opened for editing. It is row 2, whose amount was just
        // changed to 45.000, so the editor opens on an edited row.
        list->setCurrentIndex(sheet->reviewModel()->index(2));
        list->edit(sheet->reviewModel()->index(2));
    };
}

// Objects in one file are constructed in the order they stand, so the inspector and sheet shots
// are passed on before the transaction shots. Both use the area name "cards", with different group
// names.
const Registration registration(addCardInspectorShots);
const Registration transactionShots(addCardTransactionShots);

}  // namespace

}  // namespace pennrook::gallery::cardInspectorShots
