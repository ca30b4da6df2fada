// The purchase-lot form's figures: the typed price and units, the lot's rate and total, when it
// may save, what it starts with and the lot it saves.

#include "model/TestDocuments.h"
#include "model/assets/LotForm.h"
#include "model/assets/AssetTransferLots.h"
#include "model/document/RecordPatch.h"
#include "support/RecordPatchCases.h"
#include "locale/AssetPhrases.h"

#include <gtest/gtest.h>

namespace lotFormTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;
using pennrook::currency::MoneyDisplay;

namespace {

const MoneyDisplay kRupiah{QStringLiteral("IDR"), 1.0, true, false};
const MoneyDisplay kDollars{QStringLiteral("USD"), 1.0 / 16'000, true, true};

LotFormContext form(const char* currency, std::optional<double> held = 8, const char* symbol = "stock:BBCA",
                    const MoneyDisplay& display = kRupiah)
{
    LotFormContext f;
    f.asset = testdocs::asset(QStringLiteral("a"), QStringLiteral("stock"), 1);
    f.asset.name = QStringLiteral("BBCA");
    f.asset.instrument = AssetInstrument{};
    f.asset.instrument->symbol = QString::fromLatin1(symbol);
    f.asset.units = held;
    f.currency = QString::fromLatin1(currency);
    f.display = display;
    return f;
}

LotDraft draft(AssetLotKind kind, const char* units, const char* price, const char* wallet = "", const char* fee = "")
{
    LotDraft d;
    d.kind = kind;
    d.unitsText = QString::fromLatin1(units);
    d.priceText = QString::fromLatin1(price);
    d.walletId = QString::fromLatin1(wallet);
    d.feeText = QString::fromLatin1(fee);
    d.date = QDate(2025, 3, 10);
    return d;
}

AssetLot stored(AssetLotKind type, double units)
{
    AssetLot l;
    l.id = QStringLiteral("lot-1");
    l.date = QStringLiteral("2025-02-01");
    l.type = type;
    l.units = units;
    l.price = 1'000;
    return l;
}

}  // namespace

TEST(LotForm, WhenASaveIsAllowed)
{
    constexpr auto buy = AssetLotKind::buy;
    constexpr auto sell = AssetLotKind::sell;
    LotFormContext editingSale = form("IDR");
    editingSale.lot = stored(sell, 5);
    LotFormContext editingBuy = form("IDR");
    editingBuy.lot = stored(buy, 5);
    const struct {
        const char* name;
        LotFormContext form;
        LotDraft draft;
        bool canSave;
    } cases[] = {
        // Units and prices read as every typed number does: "," groups thousands.
        {"plain buy", form("IDR"), draft(buy, "1.5", "1000"), true},
        {"decimal comma", form("IDR"), draft(buy, "1,5", "1000"), false},
        {"spaced units", form("IDR"), draft(buy, "1 000", "1000"), false},
        {"grouped units", form("IDR"), draft(buy, "1.000,5", "1000"), true},
        {"tab first", form("IDR"), draft(buy, "\t5", "1000"), true},
        {"exponent", form("IDR"), draft(buy, "1e3", "1000"), false},
        {"fee below zero", form("IDR"), draft(buy, "5", "1000", "", "-1"), false},
        {"infinite units", form("IDR"), draft(buy, "inf", "1000"), false},
        {"no units", form("IDR"), draft(buy, "0", "1000"), false},
        {"no price", form("IDR"), draft(buy, "5", ""), false},
        {"price written with Indonesian marks", form("IDR"), draft(buy, "5", "1.250,5"), true},
        {"price with a decimal comma", form("IDR"), draft(buy, "5", "12,5"), false},
        {"sale beyond the holding into a wallet", form("IDR"), draft(sell, "10", "1000", "wallet"), false},
        {"the same sale to another account", form("IDR"), draft(sell, "10", "1000"), true},
        {"sale of a holding without units", form("IDR", std::nullopt), draft(sell, "1", "1000", "wallet"), false},
        {"a purchase into a wallet is not limited", form("IDR"), draft(buy, "100", "1000", "wallet"), true},
        {"an edited sale gives its units back", editingSale, draft(sell, "13", "1000", "wallet"), true},
        {"and no more", editingSale, draft(sell, "13.5", "1000", "wallet"), false},
        {"an edited purchase turned sale", editingBuy, draft(sell, "3", "1000", "wallet"), true},
        {"beyond what is left", editingBuy, draft(sell, "4", "1000", "wallet"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(lotCanSave(c.form, c.draft), c.canSave) << c.name;
}

TEST(LotForm, TotalAndTypedPrice)
{
    // The fee counts for a purchase and against a sale; a comma groups thousands, never 1,000 as 1.
    EXPECT_DOUBLE_EQ(lotTotal(form("IDR"), draft(AssetLotKind::sell, "10", "1000", "", "5000")), 5'000);
    EXPECT_DOUBLE_EQ(lotTotal(form("IDR"), draft(AssetLotKind::buy, "10", "1000", "", "5000")), 15'000);
    EXPECT_DOUBLE_EQ(lotPriceValue(form("IDR"), QStringLiteral("1,000")), 1'000);
    EXPECT_DOUBLE_EQ(lotPriceValue(form("IDR"), QStringLiteral("12,5")), 0);
    EXPECT_DOUBLE_EQ(lotPriceValue(form("IDR"), QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(lotTotal(form("IDR"), draft(AssetLotKind::buy, "x", "1000")), 0);

    // A rupiah-priced hand-priced fund takes its price in the display currency.
    const LotFormContext fund = form("IDR", 8, "fund:manual:9", kDollars);
    EXPECT_DOUBLE_EQ(lotPriceValue(fund, QStringLiteral("2")), 32'000);

    // The rate: rupiah 1; else the edited lot's, the service's, the asset's, 1.
    LotFormContext usd = form("USD");
    EXPECT_DOUBLE_EQ(lotFxRate(usd), 1);
    usd.asset.fxRate = 16'000;
    EXPECT_DOUBLE_EQ(lotFxRate(usd), 16'000);
    usd.valuationRate = 16'200;
    EXPECT_DOUBLE_EQ(lotFxRate(usd), 16'200);
    usd.lot = stored(AssetLotKind::buy, 1);
    usd.lot->fxRate = 15'000;
    EXPECT_DOUBLE_EQ(lotFxRate(usd), 15'000);
    LotFormContext idr = usd;
    idr.currency = QStringLiteral("IDR");
    EXPECT_DOUBLE_EQ(lotFxRate(idr), 1);
    EXPECT_DOUBLE_EQ(lotTotal(usd, draft(AssetLotKind::buy, "2", "10.5")), 2 * 10.5 * 15'000);
}

TEST(LotForm, SeedsFromTheLotAndBuildsTheSavedOne)
{
    LotFormContext edit = form("USD");
    AssetLot lot = stored(AssetLotKind::sell, 0.125);
    lot.price = 0.5;
    lot.fee = 1'500;
    lot.note = QStringLiteral("rebalance");
    lot.fromLineId = QStringLiteral("payroll");
    lot.fromTransactionId = QStringLiteral("tx-9");
    lot.fxRate = 15'900;
    edit.lot = lot;
    const LotDraft seeded = seedLotDraft(edit, QDate(2025, 3, 10));
    EXPECT_EQ(seeded.kind, AssetLotKind::sell);
    EXPECT_EQ(seeded.unitsText, QStringLiteral("0.125"));
    EXPECT_EQ(seeded.priceText, QStringLiteral("0.50"));
    EXPECT_EQ(seeded.date, QDate(2025, 2, 1));
    EXPECT_EQ(seeded.walletId, QStringLiteral("payroll"));
    EXPECT_TRUE(seeded.showsFee);
    EXPECT_TRUE(seeded.showsNote);

    LotDraft changed = seeded;
    changed.note = QStringLiteral("  \n");
    changed.feeText = QStringLiteral("0");
    const AssetLot saved = buildLot(edit, changed, QStringLiteral("unused"));
    EXPECT_EQ(saved.id, QStringLiteral("lot-1"));
    EXPECT_EQ(saved.date, QStringLiteral("2025-02-01"));
    EXPECT_EQ(saved.fromTransactionId, QStringLiteral("tx-9"));
    EXPECT_EQ(saved.fxRate, 15'900);  // an edited lot keeps its rate
    EXPECT_EQ(saved.note, std::nullopt);
    EXPECT_EQ(saved.fee, std::nullopt);

    // A new rupiah lot: today, no rate, the fee read in the display currency.
    const LotFormContext fresh = form("IDR");
    const LotDraft empty = seedLotDraft(fresh, QDate(2025, 3, 10));
    EXPECT_TRUE(empty.unitsText.isEmpty());
    EXPECT_TRUE(empty.priceText.isEmpty());
    EXPECT_EQ(empty.date, QDate(2025, 3, 10));
    const AssetLot made = buildLot(fresh, draft(AssetLotKind::buy, "10", "9250", "", "1,500"), QStringLiteral("new-id"));
    EXPECT_EQ(made.id, QStringLiteral("new-id"));
    EXPECT_EQ(made.fee, 1'500);
    EXPECT_EQ(made.fxRate, std::nullopt);
    EXPECT_EQ(made.fromLineId, std::nullopt);

    // A new lot in another currency records the rate it was bought at.
    LotFormContext usd = form("USD");
    usd.asset.fxRate = 16'000;
    EXPECT_EQ(buildLot(usd, draft(AssetLotKind::buy, "1", "10"), QStringLiteral("n")).fxRate, 16'000);
}

// A holding's units typed by hand give way to its first transaction saved without a card; the
// form says so with both figures before Save, and says nothing where the units stay as they are.
TEST(LotForm, SaysWhenTheFirstTransactionReplacesTypedUnits)
{
    LotFormContext covered = form("IDR", 300);
    covered.asset.lots = QList<AssetLot>{stored(AssetLotKind::buy, 300)};
    const struct {
        const char* what;
        LotFormContext form;
        LotDraft draft;
        const char* notice;  // none: no notice
    } cases[] = {
        {"bought", form("IDR", 500), draft(AssetLotKind::buy, "300", "9500"),
         "Units come from transactions from now on: the 500 shares entered by hand become 300 shares once this is saved."},
        {"sold", form("IDR", 500), draft(AssetLotKind::sell, "100", "9500"),
         "Units come from transactions from now on: the 500 shares entered by hand become 0 shares once this is saved."},
        {"paid from a card", form("IDR", 500), draft(AssetLotKind::buy, "300", "9500", "debit"), nullptr},
        {"units not typed yet", form("IDR", 500), draft(AssetLotKind::buy, "", "9500"), nullptr},
        {"nothing typed by hand", form("IDR", std::nullopt), draft(AssetLotKind::buy, "300", "9500"), nullptr},
        {"lots cover the holding", covered, draft(AssetLotKind::buy, "300", "9500"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto notice = lotUnitsNotice(c.form, c.draft, pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::en));
        if (c.notice) EXPECT_EQ(notice, QString::fromUtf8(c.notice));
        else EXPECT_FALSE(notice) << notice->toStdString();
    }
}

TEST(LotForm, EditableNumbers)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{2, "2"}, {-3, "-3"}, {0.5, "0.50"}, {1.25, "1.25"}, {0.125, "0.125"}, {1.23456789, "1.23456789"},
                 {1e15, "1000000000000000.00"}};
    for (const auto& c : cases) EXPECT_EQ(editableNumberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

namespace {

// A lot filled in every field the form and the document keep; `other` differs from it in each.
AssetLot filledLot(bool other)
{
    AssetLot l;
    l.id = QStringLiteral("lot-1");
    l.date = other ? QStringLiteral("2025-02-02") : QStringLiteral("2025-02-01");
    l.type = other ? AssetLotKind::sell : AssetLotKind::buy;
    l.units = other ? 1 : 2;
    l.price = other ? 1'200 : 1'000;
    l.fee = other ? 20 : 10;
    l.note = other ? QStringLiteral("rebalance") : QStringLiteral("first buy");
    l.fxRate = other ? 16'100 : 16'000;
    return l;
}

// The form's save: opened on `opened`, the one edit made or none, saved over a holding that holds
// `inDocument` now.
std::expected<AssetLot, SaveOverRecordError> savedLot(const AssetLot& opened, const AssetLot& inDocument, bool withEdit)
{
    LotFormContext f = form("IDR", 8);
    f.asset.lots = QList<AssetLot>{opened};
    f.lot = opened;
    AppData d;
    d.assets = {f.asset};
    d.assets[0].lots = QList<AssetLot>{inDocument};
    const LotDraft opening = seedLotDraft(f, QDate(2025, 3, 10));
    LotDraft edited = opening;
    if (withEdit) edited.note = QStringLiteral("edited");
    const SaveOverRecord out = savingLotEdits(d, f.asset.id, opened.id, lotFormEdits(f, opening, edited), AssetChangeContext{});
    if (!out) return std::unexpected(out.error());
    EXPECT_EQ(out->assets.size(), 1);
    return out->assets[0].lots.value_or(QList<AssetLot>{}).value(0);
}

}  // namespace

// A lot changed on another device while its form was open keeps that change through the save,
// which changes only what the user changed.
TEST(LotForm, SavesOnlyWhatTheFormChanged)
{
    const AssetLot opened = filledLot(false);
    testsupport::expectSavesOnlyTheEdit(testsupport::FormSaveCheck<AssetLot>{
        .opened = opened,
        .other = filledLot(true),
        .save = [&](const AssetLot& inDocument, bool withEdit) { return savedLot(opened, inDocument, withEdit); },
        .edit = [](AssetLot& l) { l.note = QStringLiteral("edited"); },
        // The card movement of a lot is the save's own: it follows the card the lot names (and
        // drops one the document does not hold), so these rows are not the form's to keep.
        .fixed = {QStringLiteral("id"), QStringLiteral("fromLineId"), QStringLiteral("fromTransactionId")},
    });
}

TEST(LotForm, ALotOrHoldingDeletedWhileTheFormWasOpenIsNotBroughtBack)
{
    LotFormContext f = form("IDR", 8);
    f.lot = filledLot(false);
    f.asset.lots = QList<AssetLot>{*f.lot};
    const LotDraft opening = seedLotDraft(f, QDate(2025, 3, 10));
    LotDraft edited = opening;
    edited.note = QStringLiteral("edited");
    const RecordPatch<AssetLot> edits = lotFormEdits(f, opening, edited);
    AppData withoutLot;
    withoutLot.assets = {f.asset};
    withoutLot.assets[0].lots = QList<AssetLot>{};
    for (const AppData& d : {withoutLot, AppData{}}) {
        const SaveOverRecord out = savingLotEdits(d, f.asset.id, f.lot->id, edits, AssetChangeContext{});
        ASSERT_FALSE(out);
        EXPECT_EQ(out.error(), SaveOverRecordError::recordDeleted);
    }
}

}  // namespace lotFormTest
