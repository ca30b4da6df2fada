// The wallet pages: which lines each page shows and in which state, the current card, requests to
// show a card, the grid's detail sheet and the spotlight's carousel; the motion of their amounts,
// selection and stats, and the by-bank grid built as it scrolls into view.

#include "app/AppModel.h"
#include "app/WalletPreferenceStore.h"
#include "program/ModelContext.h"
#include "features/cards/CardInspector.h"
#include "features/cards/WalletAmount.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletGrid.h"
#include "features/cards/WalletPage.h"
#include "features/cards/WalletPanels.h"
#include "features/cards/WalletStacks.h"
#include "ui/page/PageFrame.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "support/TempHome.h"
#include "ui/controls/GlassControls.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>

namespace walletPageTest {

using namespace pennrook;
using features::WalletPage;
using model::CreditLine;
using model::CreditLineType;
using model::cards::WalletKind;

namespace {

CreditLine card(const char* id, CreditLineType type, int transactions = 0, std::optional<bool> cash = std::nullopt)
{
    CreditLine l;
    l.id = QString::fromLatin1(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = QString::fromLatin1(id);
    l.totalLimit = 10'000'000;
    l.dueDay = 15;
    l.cashWallet = cash;
    l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    for (int i = 0; i < transactions; ++i) {
        model::Transaction t;
        t.id = l.id + QString::number(i);
        t.date = QStringLiteral("2025-03-0%1").arg(i % 9 + 1);
        t.amount = 10'000;
        l.transactions.append(t);
    }
    return l;
}

class WalletPages : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
        model = std::make_unique<app::AppModel>(client, session);
        context = std::make_unique<program::ModelContext>(*model);
    }
    void TearDown() override
    {
        pageArea.reset();
        pages.clear();
        context.reset();
        model.reset();
        // The demonstration stores go later, with the client and keychain they were made with.
        EXPECT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 15000));
        for (const QString& key : {app::WalletPreferenceKeys::display, app::WalletPreferenceKeys::style,
                                   app::WalletPreferenceKeys::statsHidden, app::WalletPreferenceKeys::sort})
            platform::UserDefaults::standard().remove(key);
    }
    // A demonstration store with `lines` (none: a store whose document has not arrived).
    void show(std::optional<QList<CreditLine>> lines)
    {
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path());
        store->setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
        if (lines) store->replaceState(model::AppData::empty().withCreditLines(*lines));
        model->showDemo(std::move(store));
    }
    WalletPage* page(WalletKind kind)
    {
        auto made = std::make_unique<WalletPage>(*model->store(), kind, *context);
        made->resize(1200, 900);
        made->show();
        pages.push_back(std::move(made));
        return pages.back().get();
    }
    static void settle() { QTest::qWait(5); }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.wallet.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
    std::unique_ptr<program::ModelContext> context;
    std::unique_ptr<features::PageContainer> pageArea;
    std::vector<std::unique_ptr<WalletPage>> pages;
};

}  // namespace

TEST_F(WalletPages, EachPageShowsItsKindInItsState)
{
    show(std::nullopt);
    for (WalletKind kind : {WalletKind::credit, WalletKind::debit, WalletKind::other}) {
        WalletPage* p = page(kind);
        EXPECT_EQ(p->state(), WalletPage::State::firstCard);
        EXPECT_FALSE(p->sortMenu()->isVisibleTo(p));
        ASSERT_TRUE(p->findChild<features::FirstCardPlaceholder*>());
    }
    EXPECT_EQ(pages[2]->layoutSwitch(), nullptr);  // the other page has no layout switch

    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("amex", CreditLineType::creditCard, 1)});
    WalletPage* debit = page(WalletKind::debit);
    EXPECT_EQ(debit->state(), WalletPage::State::noCardOfKind);
    EXPECT_TRUE(debit->findChild<QWidget*>(QStringLiteral("addCard")));
    EXPECT_FALSE(debit->findChild<QWidget*>(QStringLiteral("addCash")));
    EXPECT_TRUE(debit->layoutSwitch()->isVisibleTo(debit));
    WalletPage* other = page(WalletKind::other);
    EXPECT_TRUE(other->findChild<QWidget*>(QStringLiteral("addCash")));

    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("bank", CreditLineType::debitCard),
                           card("cash", CreditLineType::debitCard, 0, true), card("later", CreditLineType::paylater),
                           card("loan", CreditLineType::kta)});
    WalletPage* credit = page(WalletKind::credit);
    EXPECT_EQ(credit->state(), WalletPage::State::stack);
    ASSERT_TRUE(credit->inspector());
    EXPECT_EQ(credit->inspector()->line().id, QStringLiteral("visa"));
    EXPECT_TRUE(credit->findChild<QWidget*>(QStringLiteral("wallet-card-visa")));
    EXPECT_EQ(page(WalletKind::debit)->lines().size(), 1);
    WalletPage* others = page(WalletKind::other);
    QStringList otherIds;
    for (const CreditLine& l : others->lines()) otherIds.append(l.id);
    // Cash held beside the pay-later and loan lines shows as its own row of the stats.
    ASSERT_TRUE(others->statsTile());
    EXPECT_TRUE(others->statsTile()->findChild<QWidget*>(QStringLiteral("cashRow")));
    EXPECT_FALSE(credit->statsTile()->findChild<QWidget*>(QStringLiteral("cashRow")));
    EXPECT_EQ(otherIds.size(), 3);
    EXPECT_TRUE(otherIds.contains(QStringLiteral("cash")));
    // A debit card and a cash wallet: money can move between them.
    EXPECT_NE(page(WalletKind::debit)->transferRow(), nullptr);
    show(QList<CreditLine>{card("bank", CreditLineType::debitCard)});
    EXPECT_EQ(page(WalletKind::debit)->transferRow(), nullptr);
}

// Hiding the stats swaps the tile for a row and masks every amount on the cards; the grid layout is
// kept only where there is a grid.
TEST_F(WalletPages, StatsHiddenMasksTheCardsAndTheOtherPageIgnoresTheGrid)
{
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("later", CreditLineType::paylater)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(credit->statsTile());
    credit->statsTile()->hideButton()->click();
    settle();
    EXPECT_TRUE(credit->preferences().statsHidden);
    EXPECT_EQ(credit->statsTile(), nullptr);
    ASSERT_TRUE(credit->showStatsRow());
    for (auto* tile : credit->findChildren<features::WalletCardTile*>()) EXPECT_FALSE(tile->remaining());
    credit->showStatsRow()->click();
    settle();
    EXPECT_TRUE(credit->statsTile());

    credit->setDisplay(model::cards::WalletDisplay::grid);
    EXPECT_EQ(credit->state(), WalletPage::State::grid);
    EXPECT_EQ(credit->inspector(), nullptr);
    WalletPage* other = page(WalletKind::other);
    EXPECT_EQ(other->state(), WalletPage::State::stack);
    EXPECT_EQ(other->preferences().display, model::cards::WalletDisplay::grid);  // left alone
    // Choosing a style brings the stack back for every page.
    other->setStyle(model::cards::CardStackStyle::expanded);
    EXPECT_EQ(app::loadWalletPreferences(platform::UserDefaults::standard()).display, model::cards::WalletDisplay::stack);
}

TEST_F(WalletPages, AskingForADebitCardOnTheCreditPageSwitchesPageAndSelectsIt)
{
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("bank", CreditLineType::debitCard),
                           card("savings", CreditLineType::debitCard, 3)});
    model->setPage(app::Page::creditCards);
    // The main window's page area, which makes the pages through the registry as in the program.
    pageArea = std::make_unique<features::PageContainer>(*context, *model->store());
    pageArea->resize(1300, 900);
    static_cast<QWidget&>(*pageArea).show();  // its own show() takes a page
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pageArea.get()));
    ASSERT_TRUE(qobject_cast<WalletPage*>(pageArea->currentPage()));

    model->setFocusCardID(QStringLiteral("bank"));
    EXPECT_EQ(model->page(), app::Page::debitCards);
    auto* debit = qobject_cast<WalletPage*>(pageArea->currentPage());
    ASSERT_TRUE(debit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->focusCardID(); }, 5000));
    EXPECT_EQ(debit->selectedLine()->id, QStringLiteral("bank"));  // not the most used one
    ASSERT_TRUE(debit->inspector());
    EXPECT_EQ(debit->inspector()->line().id, QStringLiteral("bank"));

    // A request for a card nobody has stays set and changes nothing.
    model->setFocusCardID(QStringLiteral("nobody"));
    settle();
    EXPECT_EQ(model->focusCardID(), QStringLiteral("nobody"));
    EXPECT_EQ(model->page(), app::Page::debitCards);
}

TEST_F(WalletPages, TheGridDetailClosesWhenASyncDeletesItsCard)
{
    platform::UserDefaults::standard().setString(app::WalletPreferenceKeys::display, QStringLiteral("grid"));
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("amex", CreditLineType::creditCard)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_EQ(credit->state(), WalletPage::State::grid);
    ASSERT_TRUE(credit->cardGrid());
    auto* amex = credit->cardGrid()->findChild<features::WalletGridCard*>(QStringLiteral("wallet-card-amex"));
    ASSERT_TRUE(amex);
    amex->click();
    settle();
    QPointer<QDialog> sheet = credit->sheet(WalletPage::Sheet::gridDetail);
    ASSERT_TRUE(sheet);
    auto* detail = qobject_cast<features::WalletGridDetail*>(sheet.data());
    ASSERT_TRUE(detail && detail->inspector());
    EXPECT_EQ(detail->inspector()->line().id, QStringLiteral("amex"));
    EXPECT_EQ(detail->size(), QSize(760, 660));

    // Another edit of the document keeps it open; losing the document altogether too.
    model::AppData doc = *model->store()->state();
    doc.creditLines[0].productName = QStringLiteral("Visa Gold");
    model->store()->replaceState(doc);
    EXPECT_TRUE(sheet && sheet->isVisible());
    model->store()->replaceState(std::nullopt);
    EXPECT_TRUE(sheet && sheet->isVisible());
    model->store()->replaceState(doc);
    // The pulled document no longer holds the card.
    doc.creditLines.removeAt(1);
    model->store()->replaceState(doc);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 5000));
}

TEST_F(WalletPages, TheCarouselStepsWithTheKeyboardAndAdoptsWhereADragComesToRest)
{
    platform::UserDefaults::standard().setString(app::WalletPreferenceKeys::style, QStringLiteral("spotlight"));
    // Most used first: a, b, c.
    show(QList<CreditLine>{card("c", CreditLineType::creditCard, 1), card("a", CreditLineType::creditCard, 3),
                           card("b", CreditLineType::creditCard, 2)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(credit->cardStack() && credit->cardStack()->spotlight());
    features::SpotlightCardStack* spotlight = credit->cardStack()->spotlight();
    features::SpotlightCarousel* carousel = spotlight->carousel();
    credit->select(QStringLiteral("a"));
    EXPECT_FALSE(spotlight->previousButton()->isEnabled());

    QTest::keyClick(carousel, Qt::Key_Left);  // at the first card: nothing before it
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("a"));
    QTest::keyClick(carousel, Qt::Key_Right);
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("b"));
    EXPECT_EQ(carousel->currentID(), QStringLiteral("b"));
    // The next button, reached with Tab and pressed with the space bar.
    spotlight->nextButton()->setFocus();
    QTest::keyClick(spotlight->nextButton(), Qt::Key_Space);
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("c"));
    EXPECT_FALSE(spotlight->nextButton()->isEnabled());

    // A drag that comes to rest on the first page selects it; resting where it is selects nothing.
    carousel->scrollArea()->horizontalScrollBar()->setValue(0);
    carousel->settleAfterGesture();
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("a"));
    carousel->settleAfterGesture();
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("a"));
}

// ---- motion

namespace {

struct ReduceMotion {
    explicit ReduceMotion(bool on) { locale::AmountDisplayStore::shared().setReduceMotion(on); }
    ~ReduceMotion() { locale::AmountDisplayStore::shared().setReduceMotion(false); }
};

// Moves an animation to its end, as its timer would.
void finish(QVariantAnimation* animation) { animation->setCurrentTime(animation->totalDuration()); }

}  // namespace

// An amount rolls only between two finite amounts, shown, with motion; otherwise the new text is
// there at once. A roll ends on the exact new text and leaves nothing running.
TEST(WalletAmountText, RollsBetweenFiniteAmountsOnScreenAndOtherwiseShowsAtOnce)
{
    // What an amount reads: six bullets while masked, whatever the value; a dash for what is not a
    // number, also in a card's own currency.
    const double inf = std::numeric_limits<double>::infinity();
    CreditLine dollars = card("usd", CreditLineType::creditCard);
    dollars.currency = QStringLiteral("USD");
    EXPECT_EQ(features::walletAmountText(std::numeric_limits<double>::quiet_NaN(), true), QStringLiteral("••••••"));
    EXPECT_EQ(features::walletAmountText(inf, false, &dollars), QStringLiteral("—"));
    EXPECT_EQ(features::walletAmountText(-inf, false), QStringLiteral("—"));

    QWidget shown;
    shown.show();
    QWidget notShown;
    struct Case {
        const char* name;
        QWidget* view;
        double from;
        double to;
        bool hidden;
        bool reduceMotion;
        bool rolls;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"finite to finite", &shown, 1'250'000, 1'750'000, false, false, true},
        {"reduced motion", &shown, 1'250'000, 1'750'000, false, true, false},
        {"masked", &shown, 1'250'000, 1'750'000, true, false, false},
        {"view not on screen", &notShown, 1'250'000, 1'750'000, false, false, false},
        {"to no number", &shown, 1'250'000, nan, false, false, false},
        {"from infinity", &shown, inf, 1'750'000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReduceMotion motion(c.reduceMotion);
        features::WalletAmount amount(c.view);
        amount.setValue(c.from);
        EXPECT_FALSE(amount.isRolling());  // nothing to roll from
        amount.setValue(c.to, c.hidden);
        const QString expected = features::walletAmountText(c.to, c.hidden);
        EXPECT_EQ(amount.text(), expected);  // the text changes at once either way
        EXPECT_EQ(amount.isRolling(), c.rolls);
        if (!c.rolls) continue;
        EXPECT_EQ(amount.timeline()->duration(), 180);
        amount.timeline()->setCurrentTime(90);
        EXPECT_TRUE(amount.isRolling());
        finish(amount.timeline());
        EXPECT_FALSE(amount.isRolling());
        EXPECT_EQ(amount.timeline()->state(), QAbstractAnimation::Stopped);
        EXPECT_EQ(amount.text(), expected);
    }
}

// The page builds its body afresh on every change: a changed total still rolls from the figure that
// was on screen, and only when motion is allowed.
TEST_F(WalletPages, ChangedFiguresRollOnTheStatsAndTheCards)
{
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credit));
    const auto totalAmount = [&] {
        auto* row = credit->statsTile()->findChild<features::WalletSummaryRow*>(QStringLiteral("totalRow"));
        return row ? row->amount() : nullptr;
    };
    ASSERT_TRUE(totalAmount());
    EXPECT_FALSE(totalAmount()->isRolling());  // first shown: nothing rolls
    const QString before = totalAmount()->text();

    model::AppData doc = *model->store()->state();
    doc.creditLines[0].totalLimit = 25'000'000;
    model->store()->replaceState(doc);
    ASSERT_TRUE(totalAmount());
    EXPECT_NE(totalAmount()->text(), before);
    EXPECT_TRUE(totalAmount()->isRolling());
    auto* tile = credit->findChild<features::WalletCardTile*>(QStringLiteral("wallet-card-visa"));
    ASSERT_TRUE(tile && tile->amount());
    EXPECT_TRUE(tile->amount()->isRolling());
    const QString after = totalAmount()->text();
    finish(totalAmount()->timeline());
    EXPECT_FALSE(totalAmount()->isRolling());
    EXPECT_EQ(totalAmount()->text(), after);

    // Redrawn for another reason: the same figure does not roll again.
    credit->select(QStringLiteral("visa"));
    EXPECT_FALSE(totalAmount()->isRolling());

    ReduceMotion reduced(true);
    doc.creditLines[0].totalLimit = 40'000'000;
    model->store()->replaceState(doc);
    EXPECT_FALSE(totalAmount()->isRolling());
    EXPECT_EQ(totalAmount()->text(), features::walletAmountText(40'000'000, false));
}

// A change of the document makes the page again only when it changes what the page shows: a
// transaction's description leaves the stack, the figures, the header and the inspector's blocks as
// they were (the inspector's history alone shows it, once); a category leaves the page but not the
// blocks (rewards follow it); an amount or a card's name leaves neither, and neither does a setting
// of how amounts show, which leaves the document as it was.
TEST_F(WalletPages, AChangeMakesThePageAgainOnlyWhenWhatItShowsChanged)
{
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 3)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credit));
    auto* inspector = credit->findChild<features::CardInspector*>();
    ASSERT_TRUE(inspector);
    QSignalSpy historyMade(inspector->historyModel(), &QAbstractItemModel::modelReset);
    const auto edited = [&](const std::function<void(model::AppData&)>& edit) {
        model::AppData doc = *model->store()->state();
        edit(doc);
        model->store()->replaceState(doc);
    };

    struct Case {
        const char* name;
        std::function<void()> change;
        int pageAgain;
        int blocksAgain;  // the inspector's
    };
    const Case cases[] = {
        {"description", [&] { edited([](auto& d) { d.creditLines[0].transactions.edit(1, [](auto& t) { t.description = QStringLiteral("Lunch"); }); }); }, 0, 0},
        {"amount", [&] { edited([](auto& d) { d.creditLines[0].transactions.edit(1, [](auto& t) { t.amount = 25'000; }); }); }, 1, 1},
        {"description and category", [&] { edited([](auto& d) { d.creditLines[0].transactions.edit(1, [](auto& t) {
             t.description = QStringLiteral("Dinner");
             t.category = QStringLiteral("dining");
         }); }); }, 0, 1},
        {"card name", [&] { edited([](auto& d) { d.creditLines[0].bankName = QStringLiteral("Harbor"); }); }, 1, 1},
        {"decimals", [] { auto& a = locale::AmountDisplayStore::shared(); a.setShowDecimals(!a.showDecimals()); }, 1, 1},
        {"decimals as they were", [] { auto& a = locale::AmountDisplayStore::shared(); a.setShowDecimals(!a.showDecimals()); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int refreshes = credit->refreshes();
        const int blocks = inspector->blocksMade();
        historyMade.clear();
        c.change();
        EXPECT_EQ(credit->refreshes(), refreshes + c.pageAgain);
        EXPECT_EQ(inspector->blocksMade(), blocks + c.blocksAgain);
        EXPECT_LE(historyMade.count(), 1);
    }
    // The inspector shows the new copy of its line all the same.
    EXPECT_EQ(inspector->line().transactions.at(1).description, QStringLiteral("Dinner"));
    EXPECT_EQ(inspector->line().transactions.at(1).amount, 25'000);
}

// A card's form asked for from a drawing made before a change that made nothing again opens on
// the card as the document holds it now.
TEST_F(WalletPages, ACardsFormOpensOnTheCardAsItIsNow)
{
    platform::UserDefaults::standard().setString(app::WalletPreferenceKeys::display, QStringLiteral("grid"));
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 1)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credit));
    ASSERT_TRUE(credit->cardGrid());
    const CreditLine drawn = model->store()->state()->creditLines[0];
    model::AppData doc = *model->store()->state();
    doc.creditLines[0].transactions.edit(0, [](auto& t) { t.description = QStringLiteral("Lunch"); });
    model->store()->replaceState(doc);

    Q_EMIT credit->cardGrid()->editRequested(drawn);
    ASSERT_TRUE(model->editingCard());
    EXPECT_EQ(model->editingCard()->transactions.at(0).description, QStringLiteral("Lunch"));
}

// Choosing another card: the spotlight's dots and list blend over (ease-out, 0.18 s) while the
// carousel springs to the card; with reduced motion both are there at once.
TEST_F(WalletPages, TheSpotlightBlendsToANewCardUnlessMotionIsReduced)
{
    platform::UserDefaults::standard().setString(app::WalletPreferenceKeys::style, QStringLiteral("spotlight"));
    show(QList<CreditLine>{card("a", CreditLineType::creditCard, 3), card("b", CreditLineType::creditCard, 2),
                           card("c", CreditLineType::creditCard, 1)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credit));
    features::SpotlightCardStack* spotlight = credit->cardStack()->spotlight();
    features::SpotlightCarousel* carousel = spotlight->carousel();
    const auto dotWidth = [&](const char* id) {
        auto* dot = spotlight->findChild<QWidget*>(QStringLiteral("dot-") + QLatin1String(id));
        return dot ? dot->width() : -1;
    };
    const auto offset = [&] { return carousel->scrollArea()->horizontalScrollBar()->value(); };

    credit->select(QStringLiteral("b"));
    QVariantAnimation* blend = spotlight->selectionBlend();
    ASSERT_EQ(blend->state(), QAbstractAnimation::Running);
    EXPECT_EQ(blend->duration(), 180);
    EXPECT_EQ(carousel->glide()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("b"));  // the state is already there
    EXPECT_DOUBLE_EQ(spotlight->emphasis(QStringLiteral("a")) + spotlight->emphasis(QStringLiteral("b")), 1.0);
    finish(blend);
    finish(carousel->glide());
    EXPECT_EQ(dotWidth("b"), 14);
    EXPECT_EQ(dotWidth("a"), 6);
    EXPECT_EQ(offset(), carousel->width());
    EXPECT_EQ(blend->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(carousel->glide()->state(), QAbstractAnimation::Stopped);

    // Motion reduced while both move: they jump to where they were going.
    credit->select(QStringLiteral("c"));
    ASSERT_EQ(blend->state(), QAbstractAnimation::Running);
    ReduceMotion reduced(true);
    EXPECT_EQ(blend->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(carousel->glide()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(dotWidth("c"), 14);
    EXPECT_EQ(dotWidth("b"), 6);
    EXPECT_EQ(offset(), 2 * carousel->width());

    credit->select(QStringLiteral("a"));
    EXPECT_EQ(spotlight->selectionBlend()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(carousel->glide()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(dotWidth("a"), 14);
    EXPECT_EQ(dotWidth("c"), 6);
    EXPECT_EQ(offset(), 0);
}

// Hiding the stats sends the tile up and out and showing them brings it down, with a spring; the
// preference changes at once, and the spring runs with reduced motion too.
TEST_F(WalletPages, TheStatsTileComesAndGoesWithASpringWhateverTheMotionSetting)
{
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credit));

    credit->statsTile()->hideButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return credit->preferences().statsHidden; }, 5000));
    QPointer<features::WalletStatsTransition> leaving = credit->statsTransition();
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(leaving->isEntering());
    EXPECT_EQ(credit->statsTile(), nullptr);
    ASSERT_TRUE(credit->showStatsRow());
    finish(leaving->timeline());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !leaving; }, 5000));  // gone once it is out

    credit->showStatsRow()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !credit->preferences().statsHidden; }, 5000));
    features::WalletStatsTransition* entering = credit->statsTransition();
    ASSERT_TRUE(entering && entering->isEntering());
    EXPECT_EQ(entering->content(), credit->statsTile());
    EXPECT_EQ(entering->timeline()->state(), QAbstractAnimation::Running);
    finish(entering->timeline());
    EXPECT_EQ(entering->timeline()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(entering->graphicsEffect(), nullptr);
    EXPECT_EQ(entering->sizeHint().height(), credit->statsTile()->sizeHint().height());

    ReduceMotion reduced(true);
    credit->statsTile()->hideButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return credit->preferences().statsHidden; }, 5000));
    QPointer<features::WalletStatsTransition> reducedLeaving = credit->statsTransition();
    ASSERT_TRUE(reducedLeaving);
    EXPECT_EQ(reducedLeaving->timeline()->state(), QAbstractAnimation::Running);
    finish(reducedLeaving->timeline());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reducedLeaving; }, 5000));
    credit->showStatsRow()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !credit->preferences().statsHidden; }, 5000));
    ASSERT_TRUE(credit->statsTransition() && credit->statsTransition()->isEntering());
    finish(credit->statsTransition()->timeline());
    ASSERT_TRUE(credit->statsTile());
}

// The by-bank grid lays out places for its small cards and builds a card only when its place
// scrolls into view.
TEST_F(WalletPages, TheByBankGridBuildsItsCardsAsTheyScrollIntoView)
{
    platform::UserDefaults::standard().setString(app::WalletPreferenceKeys::style, QStringLiteral("byBank"));
    QList<CreditLine> lines;
    for (int i = 0; i < 30; ++i) {
        CreditLine l = card(QStringLiteral("card%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                            CreditLineType::creditCard);
        l.bankName = QStringLiteral("Bank %1").arg(i, 2, 10, QLatin1Char('0'));  // one bank each: a tall stack
        lines.append(l);
    }
    show(lines);
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credit));
    const auto built = [&](const char* id) { return credit->findChild<QWidget*>(QLatin1String("wallet-card-") + QLatin1String(id)); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return built("card00"); }, 5000));
    EXPECT_FALSE(built("card29"));
    EXPECT_LT(credit->cardStack()->cards().size(), 30);
    EXPECT_TRUE(credit->findChild<QWidget*>(QStringLiteral("wallet-place-card29")));  // its place is laid out

    QScrollBar* scroll = credit->scrollArea()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return built("card29"); }, 5000));
}

// The first-card invitation is read whole: where it runs long (Russian) it takes a second line
// under the title instead of being cut.
TEST(FirstCardPlaceholder, TheInvitationWrapsWhereItRunsLong)
{
    // The bands of dark ink inside the card's dashed edge, top to bottom: the plus sign, the title
    // and each line of the invitation.
    const auto textBands = [](features::FirstCardPlaceholder& placeholder) {
        QImage image(placeholder.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        placeholder.render(&image);
        int bands = 0;
        int blankRows = 3;  // a band ends after three blank rows (the dots over a letter are its own)
        for (int y = 12; y < image.height() - 12; ++y) {
            bool ink = false;
            for (int x = 30; x < image.width() - 30 && !ink; ++x) ink = qGray(image.pixel(x, y)) < 170;
            if (ink && blankRows >= 3) ++bands;
            blankRows = ink ? 0 : blankRows + 1;
        }
        return bands;
    };
    for (const auto& [language, lines] : {std::pair{locale::AppLanguage::en, 1}, std::pair{locale::AppLanguage::ru, 2}}) {
        locale::LanguageStore::shared().setLanguage(language);
        features::FirstCardPlaceholder placeholder;
        placeholder.resize(400, placeholder.heightForWidth(400));
        EXPECT_EQ(textBands(placeholder), 2 + lines) << int(language);
    }
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
}

}  // namespace walletPageTest
