/*
 * Drives the currency picker, the holdings and detail sheets and the exchange rate sheet through
 * calls and mouse clicks, and checks the rows, texts and signals they give back. The fixture puts
 * a small document into a store and gives the price service and the rates the same dollar and yen
 * figures, so expected amounts can be worked out by hand. Each view gets these parts through
 * viewContext(), and replacing the store's state under an open view tests that it follows. The
 * display currency and the shared quotes live outside the fixture, so the one is set before each
 * test and the other emptied after it.
 */
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "features/currency/CurrencyDetailSheet.h"
#include "features/currency/CurrencyHoldingsSheet.h"
#include "features/currency/CurrencyPicker.h"
#include "features/currency/CurrencyRows.h"
#include "features/currency/ExchangeRateSheet.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "store/prices/PriceService.h"
#include "support/TempHome.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>

#include <gtest/gtest.h>

namespace currencyViewsTest {

using namespace pennrook;
using features::PickerEntry;
using model::AppData;

namespace {

// A store's effects that reach nothing: these pictures and checks need none of the shared services.
struct NoEffects final : pennrook::store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<pennrook::model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const pennrook::model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const pennrook::model::AppData&) override {}
};

// The price is rupiah for one unit of the currency, so fx("USD", 16000) means $1 = Rp16,000. The
// symbol must have the same "fx:" form as the key it is stored under and as the holdings'
// instruments.
model::assets::Quote fx(const char* code, double idr)
{
    model::assets::Quote q;
    q.symbol = QStringLiteral("fx:") + QString::fromUtf8(code);
    q.kind = model::InstrumentKind::fx;
    q.source = QStringLiteral("test");
    q.price = idr;
    q.currency = QStringLiteral("IDR");
    q.status = QStringLiteral("ok");
    return q;
}

// One limit is in the main currency and the optional other in the wallet's own: jenius has
// 16,000,000 and 1,000, which agree at 16,000 to the dollar. A wallet without a currency counts as
// main currency money.
model::CreditLine wallet(const char* id, std::optional<QString> currency, double limit, std::optional<double> currencyLimit = {})
{
    model::CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = model::CreditLineType::debitCard;
    l.bankName = QString::fromUtf8(id);
    l.currency = std::move(currency);
    l.totalLimit = limit;
    l.currencyLimit = currencyLimit;
    l.createdAt = QStringLiteral("2025-01-01");
    return l;
}

// The value is in rupiah and is not worked out here, so the caller must pass one that fits the
// units: 10,000 yen at 107 is 1,070,000. The name starts out the same as the id.
model::Asset cash(const char* id, const char* code, double units, double value)
{
    model::Asset a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.category = QStringLiteral("cash");
    a.value = value;
    a.instrument = model::AssetInstrument{model::InstrumentKind::fx, QStringLiteral("fx:") + QString::fromUtf8(code), {}, {}, {}, {}, {}, {}};
    a.units = units;
    a.pricing = model::AssetPricingMode::automatic;
    return a;
}

// A document in a store that never reaches a server, with rates and quotes of its own.
class CurrencyViews : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store.replaceState(AppData::empty()
                               .withCreditLines({wallet("bca", std::nullopt, 5'000'000), wallet("jenius", QStringLiteral("USD"), 16'000'000, 1000)})
                               .withAssets({cash("yen", "JPY", 10'000, 1'070'000)}));
        prices.setQuotes({{QStringLiteral("fx:USD"), fx("USD", 16000)}, {QStringLiteral("fx:JPY"), fx("JPY", 107)}});
        // The update receives the rates held so far and returns a changed copy, so fields not set
        // here keep their values. The rates are dated with the current day to stand as today's.
        context.update([](const currency::FxRates& held) {
            currency::FxRates r = held;
            r.today = {{QStringLiteral("USD"), 16000}, {QStringLiteral("JPY"), 107}};
            r.todayDate = currency::FxRates::dayKey(QDateTime::currentDateTime());
            return r;
        });
    }
    // The shared object outlives the fixture, so quotes left in it would carry over into the next
    // test.
    void TearDown() override { currency::FxQuotes::shared().setQuotes({}); }

    // The context holds bare pointers to the fixture's members; a view made from it must be gone
    // before the fixture is.
    features::CurrencyViewContext viewContext()
    {
        features::CurrencyViewContext c;
        c.store = &store;
        c.priceService = &prices;
        c.fxContext = &context;
        return c;
    }

    // The order of these members matters, since they are built from top to bottom: the keychain
    // takes the secrets, the client takes the keychain, and the store and the price service take
    // the client. The store also needs the folder's path.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.views.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    QTemporaryDir folder;
    store::AppDataStore store{client, std::make_shared<NoEffects>(), folder.path()};
    store::PriceService prices{client, QString()};
    currency::FxContext context;
};

// Headers and the empty entry are left out, so a position in this list is not a position in the
// model: the first code here is entry 1 there, after the header.
QStringList rowCodes(const QList<PickerEntry>& entries)
{
    QStringList codes;
    for (const auto& e : entries)
        if (e.kind == PickerEntry::Kind::row) codes.append(e.code);
    return codes;
}

}  // namespace

TEST_F(CurrencyViews, PickerSectionsSearchAndPicking)
{
    features::CurrencyPicker picker(QStringLiteral("USD"), viewContext(), false);
    const auto& entries = picker.listModel()->entries();
    ASSERT_EQ(entries.first().kind, PickerEntry::Kind::header);
    EXPECT_EQ(entries.first().text, QStringLiteral("Your currencies"));
    // Your currencies (the main one first) and then all 154; no suggestions once a second is in use.
    EXPECT_EQ(rowCodes(entries).mid(0, 2), (QStringList{"IDR", "USD"}));
    // Currencies in use are listed again in the full list, hence 156 rows rather than 154.
    EXPECT_EQ(rowCodes(entries).size(), 2 + 154);
    // The dollar has two rows; the search stops at the first, the one among the user's own
    // currencies.
    const auto usd = std::find_if(entries.cbegin(), entries.cend(), [](const PickerEntry& e) { return e.code == u"USD"; });
    EXPECT_TRUE(usd->selected);
    EXPECT_EQ(usd->rate.text, QStringLiteral("$1 = Rp16,000"));
    EXPECT_TRUE(entries[1].isMain);

    picker.setSearch(QStringLiteral("yen"));
    EXPECT_EQ(rowCodes(picker.listModel()->entries()), QStringList{"JPY"});
    EXPECT_EQ(picker.listModel()->entries().first().kind, PickerEntry::Kind::row);  // no headers while searching
    picker.setSearch(QStringLiteral("$"));
    // No match gives one entry that stands for the empty result, not a list of size zero.
    ASSERT_EQ(picker.listModel()->entries().size(), 1);
    EXPECT_EQ(picker.listModel()->entries().first().kind, PickerEntry::Kind::empty);

    picker.setSearch(QStringLiteral("yen"));
    // The picker is sized and shown before a row's rectangle is asked for, because the click needs
    // the laid out position. Row 0 is the yen itself, as a search has no headers.
    picker.resize(picker.sizeHint());
    picker.show();
    QSignalSpy picked(&picker, &features::CurrencyPicker::picked);
    QListView* list = picker.list();
    const QRect row = list->visualRect(picker.listModel()->index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().first().toString(), QStringLiteral("JPY"));
    EXPECT_TRUE(picker.isVisible());  // the caller closes it if it wants to

    // With nothing else in use: the main currency alone, then the suggestions without it.
    store.replaceState(AppData::empty());
    // Clearing the search brings the sections back, now built from the empty document.
    picker.setSearch(QString());
    const auto alone = picker.listModel()->entries();
    EXPECT_EQ(rowCodes(alone).mid(0, 8), (QStringList{"IDR", "USD", "EUR", "GBP", "SGD", "THB", "JPY", "AUD"}));
}

TEST_F(CurrencyViews, HoldingsCardsOpenAndLeadToTheirSheets)
{
    features::CurrencyHoldingsSheet sheet(viewContext(), model::currency::HoldingsHistoryPeriod::monthly);
    const auto totals = sheet.totals();
    // Rupiah from bca, dollars from jenius and yen from the cash asset. The main currency leads
    // although its 5,000,000 is worth less than the dollars' 16,000,000.
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals[0].currency, QStringLiteral("IDR"));
    EXPECT_EQ(totals[1].currency, QStringLiteral("USD"));
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("holdingsShareBar")));
    // The last card always shows its detail; IDR is never offered a rate of its own.
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("changeRate-JPY")));
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("changeRate-USD")));
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("rateChangeRow")));  // no history reaches back

    sheet.toggleCard(QStringLiteral("USD"));
    EXPECT_EQ(sheet.selectedCode(), QStringLiteral("USD"));
    // Widgets given up with deleteLater() stay findable until their delete events run, and no
    // event loop runs here. Delivering those events makes sure that findChild() meets the rebuilt
    // card and not a leftover.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* change = sheet.findChild<QAbstractButton*>(QStringLiteral("changeRate-USD"));
    ASSERT_TRUE(change);
    QTest::mouseClick(change, Qt::LeftButton);
    ASSERT_TRUE(sheet.rateSheet());
    EXPECT_EQ(sheet.rateSheet()->currency(), QStringLiteral("USD"));
    sheet.rateSheet()->close();

    auto* details = sheet.findChild<QAbstractButton*>(QStringLiteral("viewDetails-USD"));
    ASSERT_TRUE(details);
    QTest::mouseClick(details, Qt::LeftButton);
    ASSERT_TRUE(sheet.detailSheet());
    EXPECT_EQ(sheet.detailSheet()->code(), QStringLiteral("USD"));
    // The detail shows the wallet's own 1,000 dollars, not its 16,000,000 in the main currency.
    EXPECT_EQ(sheet.detailSheet()->heroText(), QStringLiteral("$1,000.00"));

    // Toggling the open card closes it, so no code is selected any more.
    sheet.toggleCard(QStringLiteral("USD"));
    EXPECT_FALSE(sheet.selectedCode());
    sheet.toggleCard(QStringLiteral("CHF"));  // not held: no card opens
    EXPECT_FALSE(sheet.selectedCode());
}

TEST_F(CurrencyViews, DetailRowsAndAssetTaps)
{
    features::CurrencyDetailSheet sheet(viewContext(), QStringLiteral("JPY"));
    EXPECT_EQ(sheet.heroText(), QStringLiteral("¥10,000"));
    // The caption is the holding in the main currency: 10,000 × 107.
    EXPECT_EQ(sheet.heroCaption(), QStringLiteral("≈ 1,070,000"));
    const auto rows = sheet.rows();
    ASSERT_EQ(rows.size(), 1);
    QSignalSpy tapped(&sheet, &features::CurrencyDetailSheet::assetTapped);
    sheet.show();
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    EXPECT_EQ(tapped.size(), 1);

    // Names come from the user's data and the price server: always shown as written, never as markup.
    model::Asset marked = cash("marked", "JPY", 1, 107);
    marked.name = QStringLiteral("<b>Yen</b> & <img src=x>");
    store.replaceState(store.state()->withAssets({marked}));
    // The open sheet follows the new document, so the rows are asked for again; the list taken
    // earlier belongs to the old one.
    ASSERT_EQ(sheet.rows().size(), 1);
    EXPECT_EQ(sheet.rows().first()->content().title, marked.name);
    EXPECT_EQ(sheet.rows().first()->accessibleName(), marked.name);
    // A QLabel by default guesses whether its text is markup and would render these tags. Having
    // none in the sheet keeps names away from that guess.
    EXPECT_TRUE(sheet.findChildren<QLabel*>().isEmpty());

    features::CurrencyDetailSheet main(viewContext(), QStringLiteral("IDR"));
    EXPECT_EQ(main.heroCaption(), QStringLiteral("Main currency"));
    ASSERT_EQ(main.rows().size(), 1);
    EXPECT_FALSE(main.rows().first()->isEnabled());  // wallet rows are for reading only
}

TEST_F(CurrencyViews, ExchangeRateSheetDirectionAndInput)
{
    // The code may be given in lower case; the texts below still come out for USD.
    features::ExchangeRateSheet usd(viewContext(), QStringLiteral("usd"));
    EXPECT_FALSE(usd.ownRate());
    EXPECT_FALSE(usd.isInverse());
    EXPECT_EQ(usd.dailyRateText(), QStringLiteral("$1 = Rp16,000"));
    EXPECT_TRUE(usd.canSave());  // back to the daily rate is possible
    usd.setOwnRate(true);
    // With the own rate switched on and nothing typed there is no rate to save.
    EXPECT_FALSE(usd.canSave());
    usd.setRateText(QStringLiteral("16300"));
    EXPECT_TRUE(usd.canSave());
    EXPECT_EQ(usd.parsedRate(), 16300);
    EXPECT_EQ(usd.hintText(), QStringLiteral("Used for the money you hold in USD."));
    usd.setRateText(QStringLiteral("16 300"));
    // A space inside the number makes it unreadable; it is not dropped to give 16,300.
    EXPECT_FALSE(usd.canSave());

    features::ExchangeRateSheet won(viewContext(), QStringLiteral("KRW"));
    EXPECT_EQ(won.dailyRateText(), QStringLiteral("No daily rate"));
    // The fixture has neither a quote nor a rate for KRW, so there is no daily rate to go back to,
    // and saving has to wait for an own rate.
    EXPECT_FALSE(won.canSave());
    EXPECT_EQ(won.hintText(), QStringLiteral("No daily rate for KRW. Add your own."));
}

}  // namespace currencyViewsTest
