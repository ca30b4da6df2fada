// The loyalty balances sheet: the rows it lists, what one save writes (all changed rows at once or
// none), typed rows surviving a change of the document, and deleting a hand-kept balance.

#include "features/rewards/RewardsTestSupport.h"
#include "ui/entry/EntryHints.h"

#include "features/rewards/LoyaltyBadgeView.h"
#include "features/rewards/LoyaltyBalancesSheet.h"
#include "features/rewards/RewardSheetParts.h"
#include "features/rewards/RewardSheets.h"
#include "support/TypedAmounts.h"

#include "ui/DesignTokens.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>

namespace loyaltyBalancesSheetTest {

using namespace rewardstest;
using features::rewards::LoyaltyBalancesSheet;

// Drives the sheet through its row fields and its save call, then compares the fixture's store
// with what the fields show. A test installs a document, opens the sheet on it, types into rows by
// programme id and waits for the saved signal. The sheet reads the same store the tests install
// into, so a new document also reaches a sheet that is already open.
class LoyaltyBalancesSheetTest : public RewardsSheetTest {
protected:
    // Without actions the fixture's model does the writing. Passing others replaces it in both
    // action arguments while the sheet still reads the fixture's store, which lets a test refuse a
    // save and then check that the store is untouched. The install comes first so that the sheet
    // is built from d.
    LoyaltyBalancesSheet* open(const model::AppData& d, app::AppActions* actions = nullptr)
    {
        install(d);
        auto* sheet = static_cast<LoyaltyBalancesSheet*>(
            features::rewards::makeLoyaltyBalancesSheet(actions ? *actions : *model, actions ? *actions : *model, store(), nullptr));
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    // Goes through key events because setText would bypass what the field does with typed input,
    // such as grouping digits and dropping letters. The failed assertion on an unknown programme
    // leaves only this helper; the calling test carries on.
    void type(LoyaltyBalancesSheet* sheet, const char* programme, const char* text)
    {
        QLineEdit* field = sheet->field(QString::fromUtf8(programme));
        ASSERT_NE(field, nullptr) << programme;
        field->selectAll();
        // Deletes the selected old text first, so the row starts empty and nothing of the earlier
        // value mixes with the new one.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(text));
    }
    bool saveAndWait(LoyaltyBalancesSheet* sheet)
    {
        bool done = false;
        bool ok = false;
        // Connected before save() is called, so a result signalled during that call is not missed.
        // If no signal comes, the wait fails the test and the result stays false.
        QObject::connect(sheet, &LoyaltyBalancesSheet::saved, [&](bool result) {
            done = true;
            ok = result;
        });
        sheet->save();
        EXPECT_TRUE(testsupport::eventually([&] { return done; }));
        return ok;
    }
    QStringList menuItems(LoyaltyBalancesSheet* sheet, const char* programme)
    {
        QStringList items;
        // A row without a menu gives an empty list. The texts are copied out before the menu is
        // handed to the event loop for deletion.
        if (QMenu* menu = sheet->rowMenu(QString::fromUtf8(programme))) {
            for (QAction* a : menu->actions()) items << a->text();
            menu->deleteLater();
        }
        return items;
    }
};

TEST_F(LoyaltyBalancesSheetTest, ListsProgrammesInUseAndEveryHotel)
{
    LoyaltyBalancesSheet* sheet = open(model::AppData{});
    EXPECT_TRUE(sheet->showsAirlineEmpty());
    // With an empty document the airline part is empty, yet the hotel programmes are listed, in
    // this order.
    EXPECT_EQ(sheet->rowIds(), (QStringList{"marriott_bonvoy", "accor_live_limitless", "hilton_honors", "ihg_one_rewards"}));
    EXPECT_EQ(sheet->totals()->leftFigure(), "0");
    EXPECT_EQ(menuItems(sheet, "hilton_honors"), (QStringList{QStringLiteral("Edit\u2026")}));
    sheet->close();

    // The cards' programmes list their airlines; a typed balance shows in its row and the totals.
    model::AppData d = rewardsHousehold();
    d = model::rewards::setLoyaltyBalance(d, QStringLiteral("hilton_honors"), QStringLiteral("2025-03-01"), 1'234.5);
    sheet = open(d);
    EXPECT_FALSE(sheet->showsAirlineEmpty());
    EXPECT_EQ(sheet->rowIds().mid(0, 3), (QStringList{"krisflyer", "garudamiles", "asiamiles"}));
    EXPECT_EQ(sheet->field(QStringLiteral("hilton_honors"))->text(), "1,234.5");
    EXPECT_EQ(sheet->field(QStringLiteral("krisflyer"))->text(), "");
    EXPECT_EQ(sheet->totals()->rightFigure(), "1,234.5");
    // Delete is offered only now that a balance is stored; on the empty document the same row had
    // just the edit item.
    EXPECT_EQ(menuItems(sheet, "hilton_honors"), (QStringList{QStringLiteral("Edit\u2026"), "Delete"}));
}

// Every row carries its programme's badge: the programme's code in its colour; a programme the app
// does not know is marked neutrally.
TEST_F(LoyaltyBalancesSheetTest, EachRowShowsItsProgrammesBadge)
{
    using features::rewards::LoyaltyBadgeView;
    const auto& palette = ui::DesignTokens::chartPalette();
    struct Case {
        const char* programme;
        const char* text;
        ui::AdaptiveColor color;
    };
    const Case cases[] = {
        {"krisflyer", "SQ", palette[3]},       {"garudamiles", "GA", palette[2]},
        {"asiamiles", "CX", palette[2]},       {"marriott_bonvoy", "MB", palette[1]},
        {"accor_live_limitless", "ALL", palette[4]}, {"ihg_one_rewards", "IHG", palette[5]},
    };
    LoyaltyBalancesSheet* sheet = open(rewardsHousehold());
    // Keyed by programme id, so a row without a badge leaves the count short. That also covers
    // hilton_honors, which the table of cases does not list.
    QHash<QString, const LoyaltyBadgeView*> badges;
    for (const LoyaltyBadgeView* badge : sheet->findChildren<LoyaltyBadgeView*>()) badges.insert(badge->programId(), badge);
    EXPECT_EQ(badges.size(), sheet->rowIds().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programme);
        const LoyaltyBadgeView* badge = badges.value(QString::fromUtf8(c.programme));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(badge->color(), c.color);
        EXPECT_EQ(badge->size(), QSize(32, 32));
    }
    const LoyaltyBadgeView unknown(QStringLiteral("not-a-programme"), 22);
    EXPECT_EQ(unknown.text(), QString(QChar(0x2726)));
    EXPECT_EQ(unknown.color(), ui::DesignTokens::inkSecondary());
}

TEST_F(LoyaltyBalancesSheetTest, ASaveWritesEveryChangedRowOrNone)
{
    // Refused: nothing is written, the sheet stays open with both typed texts.
    LoyaltyBalancesSheet* sheet = open(rewardsHousehold(), &refusing());
    type(sheet, "krisflyer", "10");
    type(sheet, "hilton_honors", "2500");
    EXPECT_FALSE(saveAndWait(sheet));
    EXPECT_TRUE(sheet->isVisible());
    // Two rows were typed, so an empty list shows that neither was written, not merely that the
    // save reported failure.
    EXPECT_TRUE(store().state()->rewardRedemptions.isEmpty());
    EXPECT_EQ(sheet->field(QStringLiteral("krisflyer"))->text(), "10");
    EXPECT_EQ(sheet->field(QStringLiteral("hilton_honors"))->text(), "2,500");
    sheet->close();

    // What one change moves the document's revision by.
    const qint64 start = store().stateRevision();
    // Measured on avios, a programme the rows below do not touch, so the step is known before the
    // save of two rows is compared with it.
    ASSERT_TRUE(testsupport::run(model->setLoyaltyBalance(QStringLiteral("avios"), 1)));
    const qint64 oneChange = store().stateRevision() - start;

    sheet = open(*store().state());
    // Typed as it is kept: grouped as it goes, a third decimal, a second point and letters do not
    // take, and the whole part stops at 15 digits.
    const struct {
        const char* typed;
        const char* shown;
    } typings[] = {
        {"12345.678", "12,345.67"},
        {"1a2b3.4.5", "123.45"},
        {"00012", "12"},
        {"12345678901234567", "123,456,789,012,345"},
    };
    // Each typing replaces the last one and nothing is saved in between. For "1a2b3.4.5" the
    // letters drop out to give 123, the first point is taken, the second is not, and the 5 lands
    // as the second decimal: 123.45.
    for (const auto& t : typings) {
        type(sheet, "krisflyer", t.typed);
        EXPECT_EQ(sheet->field(QStringLiteral("krisflyer"))->text(), t.shown) << t.typed;
        EXPECT_TRUE(sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("balancesIssue"))->isHidden()) << t.typed;
    }
    type(sheet, "krisflyer", "12345.678");
    type(sheet, "hilton_honors", "2500");
    const qint64 before = store().stateRevision();
    EXPECT_TRUE(saveAndWait(sheet));
    // Two rows changed but the revision moved by the step of a single change, so both went in as
    // one write.
    EXPECT_EQ(store().stateRevision() - before, oneChange);
    EXPECT_EQ(balance("krisflyer"), 12'345.67);
    EXPECT_EQ(balance("hilton_honors"), 2'500);

    // Nothing changed: closes without writing.
    sheet = open(*store().state());
    const qint64 unchanged = store().stateRevision();
    // A save with nothing to write still reports success; the revision shows that no write took
    // place.
    EXPECT_TRUE(saveAndWait(sheet));
    EXPECT_EQ(store().stateRevision(), unchanged);
}

// A balance of 10,000 or more typed key by key, mended in the middle or pasted, in a row of the
// sheet and in the editor of one balance: what is kept and read is the text the field shows.
TEST_F(LoyaltyBalancesSheetTest, ABalanceTypedKeyByKeyIsTheOneKept)
{
    for (const auto& c : testsupport::typedAmounts()) {
        SCOPED_TRACE(c.what);
        // A fresh sheet for each case, closed without saving, so one case's edits cannot reach the
        // next.
        LoyaltyBalancesSheet* sheet = open(rewardsHousehold());
        QLineEdit* row = sheet->field(QStringLiteral("krisflyer"));
        ASSERT_NE(row, nullptr);
        row->setFocus();
        c.type(row);
        EXPECT_EQ(row->text(), QString::fromUtf8(c.shown));
        // The list holds the edited row alone, with the number read back from its text.
        EXPECT_EQ(sheet->edits().changes(), (QList<std::pair<QString, double>>{{QStringLiteral("krisflyer"), c.value}}));
        EXPECT_TRUE(sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("balancesIssue"))->isHidden());
        EXPECT_TRUE(sheet->canSave());
        sheet->close();

        // Created without a parent, so the pointer owns the editor and destroys it at the end of
        // each case.
        std::unique_ptr<QDialog> editor(
            features::rewards::makeLoyaltyBalanceEditor(*model, *model, store(), QStringLiteral("krisflyer"), nullptr));
        ASSERT_NE(editor, nullptr);
        editor->show();
        auto* one = static_cast<features::rewards::LoyaltyBalanceEditor*>(editor.get());
        QLineEdit* field = one->field();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        c.type(field);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(editor->findChild<ui::EntryIssueLine*>(QStringLiteral("balanceEditorIssue"))->isHidden());
        EXPECT_TRUE(one->canSave());
    }
}

TEST_F(LoyaltyBalancesSheetTest, TypedRowsSurviveAChangeOfTheDocument)
{
    LoyaltyBalancesSheet* sheet = open(rewardsHousehold());
    type(sheet, "krisflyer", "10");
    // The nested calls build one document holding both balances, so the open sheet sees a single
    // change: 99 for the row being typed in and 40 for an untouched one.
    install(model::rewards::setLoyaltyBalance(
        model::rewards::setLoyaltyBalance(*store().state(), QStringLiteral("krisflyer"), QStringLiteral("2025-03-02"), 99),
        QStringLiteral("garudamiles"), QStringLiteral("2025-03-02"), 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->field(QStringLiteral("krisflyer"))->text(), "10");
    EXPECT_EQ(sheet->field(QStringLiteral("garudamiles"))->text(), "40");
    // The untouched row took 40 from the document and does not count as an edit; only the typed
    // 10, kept over the stored 99, would be saved.
    EXPECT_EQ(sheet->edits().changes(), (QList<std::pair<QString, double>>{{QStringLiteral("krisflyer"), 10}}));

    // Deleting the hand-kept balance asks first.
    sheet->confirmDelete(QStringLiteral("garudamiles"));
    QDialog* box = nullptr;
    // The confirmation is looked up among the visible top-level message boxes, since confirmDelete
    // hands back no pointer to it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    ASSERT_NE(box, nullptr);
    auto* remove = box->findChild<QPushButton*>(QStringLiteral("confirmDelete"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    // Polled because the deletion may finish after the click returns. The balance goes from 40 to
    // 0, the value read for a programme with none stored.
    ASSERT_TRUE(testsupport::eventually([&] { return balance("garudamiles") == 0; }));
}

}  // namespace loyaltyBalancesSheetTest
