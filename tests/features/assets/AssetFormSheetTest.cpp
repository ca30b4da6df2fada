// The asset form and the instrument picker as a user drives them: what each mode shows, what a
// save writes into the document, the lots of an edited holding, and the picker's search that waits
// for the typing to settle and never lets an older reply replace a newer one.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "locale/NumberText.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"

#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetLotRows.h"
#include "features/assets/InstrumentPickerSheet.h"
#include "features/assets/LotFormSheet.h"
#include "locale/AmountDisplayStore.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "ui/entry/EntryChips.h"
#include "features/assets/AssetDateButton.h"
#include "ui/page/AssetFaces.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryFields.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <memory>

namespace assetFormSheetTest {

using namespace featuretest;
using features::assets::AssetFormSheet;
using features::assets::InstrumentPickerSheet;
using model::AppData;
using model::Asset;
using model::InstrumentKind;
using Hit = model::assets::InstrumentHit;
using Hits = QList<Hit>;

namespace {

Hit hit(const char* symbol, const char* name, InstrumentKind kind = InstrumentKind::stockId)
{
    return Hit{QString::fromUtf8(symbol), kind, QString::fromUtf8(name), QStringLiteral("IDX"), {}, {}, 9250.0};
}

// A search whose replies the test releases one by one, in any order.
struct PendingSearch {
    QString query;
    QString kind;
    std::optional<Hits> reply;
    std::unique_ptr<QTimer> gate = std::make_unique<QTimer>();
};

QCoro::Task<std::optional<Hits>> gatedSearchReply(std::shared_ptr<PendingSearch> pending)
{
    co_await qCoro(pending->gate.get(), &QTimer::timeout);
    co_return pending->reply;
}

struct FakeSearch {
    QList<std::shared_ptr<PendingSearch>> requests;
    InstrumentPickerSheet::Search function()
    {
        return [this](QString query, QString kind) {
            auto pending = std::make_shared<PendingSearch>();
            pending->query = query;
            pending->kind = kind;
            pending->gate->setSingleShot(true);
            requests.append(pending);
            return gatedSearchReply(pending);
        };
    }
    static void answer(const std::shared_ptr<PendingSearch>& request, std::optional<Hits> reply)
    {
        request->reply = std::move(reply);
        request->gate->start(0);
        QTest::qWait(20);
    }
};

Asset followedStock()
{
    Asset a;
    a.id = QStringLiteral("bbca");
    a.name = QStringLiteral("BCA <b>shares</b>");
    a.category = QStringLiteral("stock");
    a.value = 925'000;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.instrument = model::AssetInstrument{InstrumentKind::stockId, QStringLiteral("BBCA.JK"), QStringLiteral("Bank Central Asia")};
    a.units = 100;
    a.pricing = model::AssetPricingMode::automatic;
    for (const auto& [id, date] : {std::pair{"l1", "2024-05-01"}, std::pair{"l2", "2024-06-15"}, std::pair{"l3", "2024-05-01"}}) {
        model::AssetLot lot;
        lot.id = QString::fromLatin1(id);
        lot.date = QString::fromLatin1(date);
        lot.units = 50;
        lot.price = 9000;
        if (!a.lots) a.lots = QList<model::AssetLot>{};
        a.lots->append(lot);
    }
    return a;
}

class AssetFormViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
    }
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    template <class T>
    static T* child(QWidget* sheet, const char* name)
    {
        return sheet->findChild<T*>(QString::fromLatin1(name));
    }
};

}  // namespace

// The form's save cases as a user types them: a new manual value, a currency holding at a typed
// rate, and the refusals without a name or without an amount.
TEST_F(AssetFormViews, ANewAssetIsSavedOnlyOnceItHasANameAndAnAmount)
{
    struct Case {
        const char* name;
        const char* value;
        const char* currency;
        const char* rate;
        bool saves;
        double stored;
    };
    const Case cases[] = {
        {"Tabungan", "1500000", "IDR", "", true, 1'500'000},
        {"Dollars", "10", "USD", "16000", true, 160'000},
        {"   ", "1500000", "IDR", "", false, 0},
        {"Tabungan", "", "IDR", "", false, 0},
        {"Euro", "10", "EUR", "", false, 0},  // no quote and no typed rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.currency);
        install(AppData::empty());
        AssetFormSheet sheet(areaContext(), store(), std::nullopt);
        sheet.show();
        if (QLatin1String(c.currency) != QLatin1String("IDR")) {
            sheet.setCurrency(QString::fromLatin1(c.currency));
            QCoreApplication::processEvents();
            auto* rate = child<features::AssetDecimalRow>(&sheet, "assetRate");
            ASSERT_TRUE(rate);
            type(rate->field(), QString::fromLatin1(c.rate));
            EXPECT_EQ(rate->label(), QStringLiteral("Rate (1 %1)").arg(QString::fromLatin1(c.currency)));
        }
        type(child<ui::EntryHeroAmount>(&sheet, "assetValue")->field(), QString::fromLatin1(c.value));
        type(child<ui::EntryNameField>(&sheet, "assetName")->field(), QString::fromUtf8(c.name));
        EXPECT_EQ(sheet.canSave(), c.saves);
        sheet.save();
        if (!c.saves) {
            EXPECT_TRUE(store().state()->assets.isEmpty());
            continue;
        }
        ASSERT_TRUE(eventually([&] { return !store().state()->assets.isEmpty(); }));
        const Asset& saved = store().state()->assets.first();
        EXPECT_EQ(saved.name, QString::fromUtf8(c.name));
        EXPECT_EQ(saved.value, c.stored);
        EXPECT_EQ(saved.instrument.has_value(), QLatin1String(c.currency) != QLatin1String("IDR"));
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
}

// A click on a category chip chooses it where it stands: the row keeps its order, so the pointer
// stays over the chip the user chose.
TEST_F(AssetFormViews, AChosenCategoryChipKeepsItsPlace)
{
    install(AppData::empty());
    AssetFormSheet sheet(areaContext(), store(), std::nullopt);
    sheet.show();
    QCoreApplication::processEvents();
    const auto chipKeys = [&] {
        QStringList keys;  // in the order the row lays its chips out
        QLayout* row = child<QWidget>(&sheet, "assetCategories")->layout();
        for (int i = 0; row && i < row->count(); ++i)
            if (auto* chip = qobject_cast<ui::EntrySelectChip*>(row->itemAt(i)->widget())) keys.append(chip->objectName());
        return keys;
    };
    const QStringList before = chipKeys();
    ASSERT_EQ(before.size(), 6);
    auto* last = child<ui::EntrySelectChip>(&sheet, before.last().toLatin1().constData());
    ASSERT_TRUE(last);
    QTest::mouseClick(last, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return sheet.draft().category == before.last().mid(QStringLiteral("assetCategory.").size()); }));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chipKeys(), before);
}

TEST_F(AssetFormViews, ACurrencyWithoutARateSaysSoUntilOneIsTyped)
{
    install(AppData::empty());
    AssetFormSheet sheet(areaContext(), store(), std::nullopt);
    sheet.show();
    sheet.setCurrency(QStringLiteral("USD"));
    QCoreApplication::processEvents();
    type(child<ui::EntryHeroAmount>(&sheet, "assetValue")->field(), QStringLiteral("10"));
    EXPECT_EQ(sheet.hintText(), QStringLiteral("No daily rate for USD. Add your own."));
    // A rate reads as every typed number does: "16,5" is refused with the reason, "16.5" is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the sections before the currency changed
    auto* issue = child<ui::EntryIssueLine>(&sheet, "assetIssue");
    type(child<features::AssetDecimalRow>(&sheet, "assetRate")->field(), QStringLiteral("16,5"));
    EXPECT_FALSE(sheet.canSave());
    EXPECT_FALSE(issue->isHidden());
    EXPECT_TRUE(issue->text().endsWith(locale::amountIssueText(locale::AmountIssue::grouping,
                                                                locale::AmountRule::number(1e15, false))));
    type(child<features::AssetDecimalRow>(&sheet, "assetRate")->field(), QStringLiteral("16.5"));
    EXPECT_TRUE(issue->isHidden());
    EXPECT_EQ(sheet.hintText(), QStringLiteral("\u2248 ") + currency::formatMoney(165));
    type(child<features::AssetDecimalRow>(&sheet, "assetRate")->field(), QStringLiteral("16000"));
    EXPECT_EQ(sheet.hintText(), QStringLiteral("\u2248 ") + currency::formatMoney(160'000));

    // The rate field keeps what was typed, never a part of it read as another number.
    auto* rate = child<features::AssetDecimalRow>(&sheet, "assetRate");
    type(rate->field(), QStringLiteral("Rp 1.500.000x"));
    EXPECT_EQ(rate->text(), QStringLiteral("Rp 1.500.000x"));
    EXPECT_FALSE(issue->isHidden());
    EXPECT_FALSE(sheet.canSave());
}

// Editing a followed holding: it opens in market mode with its lots newest first; switched to a
// typed value and saved, it keeps what it follows and its lots.
TEST_F(AssetFormViews, AnEditedHoldingKeepsItsLots)
{
    const Asset stock = followedStock();
    install(AppData::empty().withAssets({stock}));
    AssetFormSheet sheet(areaContext(), store(), stock);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.draft().automatic);
    EXPECT_EQ(sheet.lotDates(), (QStringList{"2024-06-15", "2024-05-01", "2024-05-01"}));
    EXPECT_TRUE(child<QWidget>(&sheet, "assetAddLot"));
    // The lots are the detail sheet's rows, newest first.
    auto* lots = child<features::assets::AssetLotRows>(&sheet, "assetLots");
    ASSERT_TRUE(lots);
    ASSERT_EQ(lots->rows().size(), 3);
    EXPECT_TRUE(lots->rows()[0].title.contains(QStringLiteral("2024")));
    // A name that came from the document (a partner may have set it) is plain text in its field.
    EXPECT_EQ(child<ui::EntryNameField>(&sheet, "assetName")->text(), stock.name);

    sheet.selectMode(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child<QWidget>(&sheet, "assetStopsAutomatic"));
    type(child<ui::EntryHeroAmount>(&sheet, "assetValue")->field(), QStringLiteral("1000000"));
    ASSERT_TRUE(sheet.canSave());
    sheet.save();
    ASSERT_TRUE(eventually([&] { return store().state()->assets.first().value == 1'000'000; }));
    const Asset& saved = store().state()->assets.first();
    EXPECT_EQ(saved.pricing, model::AssetPricingMode::manual);
    EXPECT_EQ(saved.instrument, stock.instrument);
    EXPECT_EQ(saved.lots, stock.lots);
    EXPECT_EQ(store().state()->assets.size(), 1);
}

// A holding deleted while its form was open (here or on a partner's computer) is not brought back:
// the save stores nothing, and the sheet stays open saying why.
TEST_F(AssetFormViews, SavingADeletedHoldingSaysSoAndSavesNothing)
{
    const Asset stock = followedStock();
    install(AppData::empty().withAssets({stock}));
    AssetFormSheet sheet(areaContext(), store(), stock);
    sheet.show();
    QCoreApplication::processEvents();
    install(AppData::empty());
    type(child<ui::EntryNameField>(&sheet, "assetName")->field(), QStringLiteral("Bank shares"));
    ASSERT_TRUE(sheet.canSave());
    sheet.save();
    auto* issue = child<ui::EntryIssueLine>(&sheet, "assetIssue");
    ASSERT_TRUE(issue);
    ASSERT_TRUE(eventually([&] { return issue->text() == locale::localize(u"forms.recordDeleted"); }));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(store().state()->assets.isEmpty());
}

// A holding typed with 500 shares gets its first transaction, a buy of 300 from another account:
// the lot form says, before Save, that the typed shares give way to the transactions, and the
// holding then holds what it says.
TEST_F(AssetFormViews, TheFirstTransactionOfATypedHoldingSaysItReplacesTheTypedShares)
{
    Asset stock = followedStock();
    stock.lots.reset();
    stock.units = 500;
    install(AppData::empty().withAssets({stock}));
    AssetFormSheet sheet(areaContext(), store(), stock);
    sheet.show();
    QCoreApplication::processEvents();
    auto* add = child<QAbstractButton>(&sheet, "assetAddLot");
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    auto* lotForm = sheet.findChild<features::assets::LotFormSheet*>();
    ASSERT_TRUE(lotForm);
    auto* notice = child<ui::EntryHint>(lotForm, "lotUnitsNotice");
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isVisibleTo(lotForm));  // nothing typed, nothing to say yet

    type(lotForm->unitsRow()->field(), QStringLiteral("300"));
    type(lotForm->priceRow()->field(), QStringLiteral("9500"));
    EXPECT_TRUE(notice->isVisibleTo(lotForm));
    EXPECT_EQ(notice->text(),
              "Units come from transactions from now on: the 500 shares entered by hand become 300 shares once this is saved.");
    ASSERT_TRUE(lotForm->canSave());
    lotForm->save();
    ASSERT_TRUE(eventually([&] { return store().state()->assets.first().lots.has_value(); }));
    EXPECT_EQ(store().state()->assets.first().units, 300);
}

// Each transaction added from the holding's form is a new lot of its own: a form with nothing to
// delete, a lot with an identity of its own, and the second never taking the first one's place.
TEST_F(AssetFormViews, EachTransactionAddedFromTheFormIsANewLot)
{
    Asset stock = followedStock();
    stock.lots.reset();
    stock.units = 0;
    install(AppData::empty().withAssets({stock}));
    AssetFormSheet sheet(areaContext(), store(), stock);
    sheet.show();
    QCoreApplication::processEvents();
    for (const char* units : {"10", "20"}) {
        SCOPED_TRACE(units);
        auto* add = child<QAbstractButton>(&sheet, "assetAddLot");
        ASSERT_TRUE(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QPointer<features::assets::LotFormSheet> lotForm = sheet.findChild<features::assets::LotFormSheet*>();
        ASSERT_TRUE(lotForm);
        EXPECT_FALSE(lotForm->deleteButton());
        type(lotForm->unitsRow()->field(), QString::fromLatin1(units));
        type(lotForm->priceRow()->field(), QStringLiteral("9500"));
        ASSERT_TRUE(lotForm->canSave());
        lotForm->save();
        ASSERT_TRUE(eventually([&] { return !lotForm; }));
    }
    const Asset& saved = store().state()->assets.first();
    ASSERT_TRUE(saved.lots);
    ASSERT_EQ(saved.lots->size(), 2);
    EXPECT_FALSE(saved.lots->at(0).id.isEmpty());
    EXPECT_NE(saved.lots->at(0).id, saved.lots->at(1).id);
    EXPECT_EQ(saved.units, 30);
}

TEST_F(AssetFormViews, APickedHitFillsTheMarketSection)
{
    install(AppData::empty());
    AssetFormSheet sheet(areaContext(), store(), std::nullopt, model::assets::AssetAddTarget{QStringLiteral("savings"), true, InstrumentKind::bond});
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(child<ui::EntryToken>(&sheet, "assetInstrument")->title(), locale::localize(u"price.pickInstrument"));
    EXPECT_EQ(sheet.captionText(), locale::localize(u"assets.marketHint"));
    EXPECT_FALSE(sheet.canSave());

    sheet.applyPickedHit(Hit{QStringLiteral("ORI025"), InstrumentKind::bond, QStringLiteral("ORI025"), {}, {}, {}, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.draft().category, QStringLiteral("bonds"));
    EXPECT_TRUE(child<QWidget>(&sheet, "assetPrincipal"));
    EXPECT_TRUE(child<QWidget>(&sheet, "assetCoupon"));
    // The coupon's rate is a rate per year.
    ASSERT_TRUE(child<ui::EntryRow>(&sheet, "assetRatePct"));
    EXPECT_EQ(child<ui::EntryRow>(&sheet, "assetRatePct")->label(), QStringLiteral("Annual rate (%)"));
    EXPECT_FALSE(child<QWidget>(&sheet, "assetAddLot"));  // nothing stored yet
    // The start date is a date button: a picked day is written at once and closes its calendar.
    auto* start = child<features::AssetDateButton>(&sheet, "assetStartDate");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->date(), QDate(2025, 3, 10));
    EXPECT_EQ(start->dateText(), locale::formatDate(3, 10, 2025));
    start->click();
    ASSERT_TRUE(start->isOpen());
    auto* calendar = start->popup()->findChild<ui::EntryCalendar*>();
    ASSERT_TRUE(calendar);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2025, 3, 3)).center().toPoint());
    EXPECT_EQ(sheet.draft().startDate, QDate(2025, 3, 3));
    EXPECT_EQ(start->dateText(), locale::formatDate(3, 3, 2025));
    EXPECT_FALSE(start->isOpen());
    type(child<ui::EntryMoneyRow>(&sheet, "assetPrincipal")->field(), QStringLiteral("10000000"));
    EXPECT_TRUE(sheet.captionText().startsWith(locale::localize(u"price.principal")));
    EXPECT_EQ(sheet.footnoteText(), locale::localize(u"assets.marketFootnote"));
    ASSERT_TRUE(sheet.canSave());
    sheet.save();
    ASSERT_TRUE(eventually([&] { return !store().state()->assets.isEmpty(); }));
    EXPECT_EQ(store().state()->assets.first().units, 10'000'000.0);
}

// The picker waits for the typing to settle, needs two characters for the broad kinds, and drops a
// reply for a query that changed meanwhile.
TEST_F(AssetFormViews, ThePickerSearchesOnceTheTypingSettlesAndDropsAStaleReply)
{
    FakeSearch search;
    InstrumentPickerSheet picker(true, std::nullopt, search.function());
    picker.show();
    EXPECT_EQ(picker.hintText(), locale::localize(u"mac.typeNameTickerLikeBbca"));

    picker.setQuery(QStringLiteral(" B "));
    QTest::qWait(InstrumentPickerSheet::kDebounceMs + 100);
    EXPECT_TRUE(search.requests.isEmpty());  // one character

    picker.setQuery(QStringLiteral("BB"));
    picker.setQuery(QStringLiteral("BBC"));
    ASSERT_TRUE(eventually([&] { return search.requests.size() == 1; }));
    EXPECT_EQ(search.requests[0]->query, QStringLiteral("BBC"));
    EXPECT_EQ(search.requests[0]->kind, QStringLiteral("all"));
    EXPECT_EQ(picker.hintText(), locale::localize(u"price.searching"));

    // The query changes while the first reply is on its way; that reply arrives last-but-one.
    picker.setQuery(QStringLiteral("BBRI"));
    ASSERT_TRUE(eventually([&] { return search.requests.size() == 2; }));
    FakeSearch::answer(search.requests[1], Hits{hit("BBRI.JK", "Bank Rakyat Indonesia")});
    FakeSearch::answer(search.requests[0], Hits{hit("BBCA.JK", "Bank Central Asia")});
    ASSERT_EQ(picker.hits().size(), 1);
    EXPECT_EQ(picker.hits()[0].symbol, QStringLiteral("BBRI.JK"));
    EXPECT_TRUE(picker.hintText().isEmpty());

    // A failure clears the list; a kind change searches again with that kind.
    picker.setKind(InstrumentKind::gold);
    ASSERT_TRUE(eventually([&] { return search.requests.size() == 3; }));
    EXPECT_EQ(search.requests[2]->kind, QStringLiteral("gold"));
    FakeSearch::answer(search.requests[2], std::nullopt);
    EXPECT_TRUE(picker.failed());
    EXPECT_EQ(picker.hintText(), locale::localize(u"price.searchFailed"));
    EXPECT_EQ(picker.kindToken()->title(), locale::localize(u"price.kindGold"));
}

TEST_F(AssetFormViews, ChoosingAHitReportsItOnceAndClosesThePicker)
{
    FakeSearch search;
    InstrumentPickerSheet picker(true, InstrumentKind::fund, search.function());
    picker.show();
    EXPECT_EQ(picker.kindToken()->title(), locale::localize(u"price.kindFund"));
    picker.setQuery(QStringLiteral("sucor"));
    ASSERT_TRUE(eventually([&] { return search.requests.size() == 1; }));
    EXPECT_EQ(search.requests[0]->kind, QStringLiteral("fund"));
    FakeSearch::answer(search.requests[0], Hits{hit("fund:manual", "<i>Typed</i> fund", InstrumentKind::fund)});

    QList<Hit> picked;
    QObject::connect(&picker, &InstrumentPickerSheet::picked, [&](const Hit& h) { picked.append(h); });
    auto* row = picker.findChild<QAbstractButton*>(QStringLiteral("instrumentHit"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].symbol, QStringLiteral("fund:manual"));
    EXPECT_FALSE(picker.isVisible());

    // Signed out of searching (demonstration data): only the hint, and never a request.
    FakeSearch none;
    InstrumentPickerSheet demo(false, std::nullopt, none.function());
    demo.setQuery(QStringLiteral("BBCA"));
    QTest::qWait(InstrumentPickerSheet::kDebounceMs + 100);
    EXPECT_TRUE(none.requests.isEmpty());
    EXPECT_EQ(demo.hintText(), locale::localize(u"mac.searchingMarketPricesNeedsSigned"));
}

}  // namespace assetFormSheetTest
