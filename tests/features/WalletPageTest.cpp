// The wallet pages: which lines each page shows and in which state, the current card, requests to
// show a card, the grid's detail sheet and the spotlight's carousel.

#include "app/AppModel.h"
#include "features/cards/CardInspector.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletGrid.h"
#include "features/cards/WalletPage.h"
#include "features/cards/WalletPanels.h"
#include "features/cards/WalletStacks.h"
#include "features/shell/MainWindow.h"
#include "features/shell/PageFrame.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "support/TempHome.h"
#include "ui/controls/GlassControls.h"
#include "ui/locale/LanguageStore.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace pennrook;
using features::WalletPage;
using model::CreditLine;
using model::CreditLineType;
using model::wallet::WalletKind;

namespace {

// Builds a line whose product name equals its id. The transaction count sets how much the card
// counts as used, which decides which card a page puts first. Cash stays unset unless it is given.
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
        // The index follows the card's id, as in visa0 and visa1, so ids stay distinct within a
        // card.
        t.id = l.id + QString::number(i);
        // The remainder keeps the day to one digit after the fixed zero: index 0 gives 2025-03-01,
        // index 8 gives 2025-03-09, and index 9 starts again at 2025-03-01. All of them fall
        // before the day the fixture's clock is set to.
        t.date = QStringLiteral("2025-03-0%1").arg(i % 9 + 1);
        t.amount = 10'000;
        l.transactions.append(t);
    }
    return l;
}

// Fixture that puts a demonstration store into an app model and opens wallet pages on it. A test
// calls show first and page afterwards, because a page binds to the store the model holds at that
// moment.
class WalletPages : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
        // Done before a main window is built, so that the window finds the card pages registered
        // when it opens one.
        features::registerCardPages();
        model = std::make_unique<app::AppModel>(client, session);
    }
    void TearDown() override
    {
        // The window and the pages hold references to the model and its store, so they are
        // destroyed before the model.
        window.reset();
        pages.clear();
        model.reset();
        // Hiding the stats or choosing a layout writes to the user defaults, which outlive a page.
        // Removing the keys lets the next test start from the default preferences.
        for (const QString& key : {model::wallet::WalletPreferences::kDisplayKey, model::wallet::WalletPreferences::kStyleKey,
                                   model::wallet::WalletPreferences::kStatsHiddenKey, model::wallet::WalletPreferences::kSortKey})
            platform::UserDefaults::standard().remove(key);
    }
    // A demonstration store with `lines` (none: a store whose document has not arrived).
    void show(std::optional<QList<CreditLine>> lines)
    {
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path());
        // A fixed day keeps the results from depending on when the test runs.
        store->setDayClockForTesting(model::Clock::atDay(QDate(2025, 3, 10)));
        // Without lines no state is set at all, which is different from a document that holds an
        // empty list of cards.
        if (lines) store->replaceState(model::AppData::empty().withCreditLines(*lines));
        // The model takes over the store, so from here on tests reach it through the model.
        model->showDemo(std::move(store));
    }
    WalletPage* page(WalletKind kind)
    {
        auto made = std::make_unique<WalletPage>(*model->store(), kind, *model);
        made->resize(1200, 900);
        made->show();
        // The vector holds owning pointers, so growing it moves the pointers and not the pages. A
        // page returned earlier stays valid until TearDown.
        pages.push_back(std::move(made));
        return pages.back().get();
    }
    // Runs the event loop for a few milliseconds, so that queued updates of the page are done
    // before a test looks at it.
    static void settle() { QTest::qWait(5); }

    // The order of these members matters: the keychain is built from the secrets, the client from
    // the keychain and the session from the client, and they are destroyed in reverse.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.wallet.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
    std::unique_ptr<features::MainWindow> window;
    std::vector<std::unique_ptr<WalletPage>> pages;
};

}  // namespace

// Walks through three documents: none at all, one with just credit cards, and one with a line of
// each sort. After each change new pages are opened, so what is checked is the state a page starts
// in.
TEST_F(WalletPages, EachPageShowsItsKindInItsState)
{
    show(std::nullopt);
    for (WalletKind kind : {WalletKind::credit, WalletKind::debit, WalletKind::other}) {
        WalletPage* p = page(kind);
        EXPECT_EQ(p->state(), WalletPage::State::firstCard);
        // Asks for visibility relative to the page, so the answer is about the menu and not about
        // the window around it.
        EXPECT_FALSE(p->sortMenu()->isVisibleTo(p));
        ASSERT_TRUE(p->findChild<features::FirstCardPlaceholder*>());
    }
    EXPECT_EQ(pages[2]->layoutSwitch(), nullptr);  // the other page has no layout switch

    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("amex", CreditLineType::creditCard, 1)});
    WalletPage* debit = page(WalletKind::debit);
    // Cards exist, but none is a debit card. That is a different state from the one before any
    // card has arrived, and the page keeps its layout switch.
    EXPECT_EQ(debit->state(), WalletPage::State::noCardOfKind);
    EXPECT_TRUE(debit->findChild<QWidget*>(QStringLiteral("addCard")));
    // Adding cash is offered on the other page, so the debit page offers just a card.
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
    // There is a single credit card, so it becomes the current one without being selected.
    EXPECT_EQ(credit->inspector()->line().id, QStringLiteral("visa"));
    EXPECT_TRUE(credit->findChild<QWidget*>(QStringLiteral("wallet-card-visa")));
    // The cash wallet is also of the debit card type, but its cash flag moves it to the other
    // page, which leaves "bank" alone here.
    EXPECT_EQ(page(WalletKind::debit)->lines().size(), 1);
    WalletPage* others = page(WalletKind::other);
    QStringList otherIds;
    for (const CreditLine& l : others->lines()) otherIds.append(l.id);
    // Cash held beside the pay-later and loan lines shows as its own row of the stats.
    ASSERT_TRUE(others->statsTile());
    // The row is looked up inside the tile, so a widget of the same name elsewhere on the page
    // would not count.
    EXPECT_TRUE(others->statsTile()->findChild<QWidget*>(QStringLiteral("cashRow")));
    EXPECT_FALSE(credit->statsTile()->findChild<QWidget*>(QStringLiteral("cashRow")));
    // Cash, pay-later and loan make three; the credit card and the bank card belong to the other
    // two pages.
    EXPECT_EQ(otherIds.size(), 3);
    EXPECT_TRUE(otherIds.contains(QStringLiteral("cash")));
    // A debit card and a cash wallet: money can move between them.
    EXPECT_NE(page(WalletKind::debit)->transferRow(), nullptr);
    show(QList<CreditLine>{card("bank", CreditLineType::debitCard)});
    // Without the cash wallet there is no second place for the money to go, so the row is not
    // made.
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
    // The click changes what the page is made of, so the event loop runs before the new parts are
    // looked up.
    settle();
    EXPECT_TRUE(credit->preferences().statsHidden);
    EXPECT_EQ(credit->statsTile(), nullptr);
    ASSERT_TRUE(credit->showStatsRow());
    // An empty remaining amount is how a tile shows that its figure is masked.
    for (auto* tile : credit->findChildren<features::WalletCardTile*>()) EXPECT_FALSE(tile->remaining());
    credit->showStatsRow()->click();
    // The row works as the way back: after this click the tile is expected to be there again.
    settle();
    EXPECT_TRUE(credit->statsTile());

    credit->setDisplay(model::wallet::WalletDisplay::grid);
    EXPECT_EQ(credit->state(), WalletPage::State::grid);
    // The grid has no current card beside it, so there is no inspector; details open in a sheet of
    // their own.
    EXPECT_EQ(credit->inspector(), nullptr);
    // Built after the grid was chosen, so it loads that preference and still has to show a stack.
    WalletPage* other = page(WalletKind::other);
    EXPECT_EQ(other->state(), WalletPage::State::stack);
    EXPECT_EQ(other->preferences().display, model::wallet::WalletDisplay::grid);  // left alone
    // Choosing a style brings the stack back for every page.
    other->setStyle(model::CardStackStyle::expanded);
    // Loaded afresh from the defaults and not read from a page, which shows that the change was
    // saved for pages opened later.
    EXPECT_EQ(model::wallet::WalletPreferences::load().display, model::wallet::WalletDisplay::stack);
}

TEST_F(WalletPages, AskingForADebitCardOnTheCreditPageSwitchesPageAndSelectsIt)
{
    // The card asked for has no transactions and "savings" has three, so a page that merely picked
    // its most used card would fail the check below.
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("bank", CreditLineType::debitCard),
                           card("savings", CreditLineType::debitCard, 3)});
    // Set before the window is built, so the window opens on the credit page and the request has
    // to change it.
    model->setPage(app::Page::creditCards);
    window = std::make_unique<features::MainWindow>(*model, *model->store());
    window->resize(1300, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(qobject_cast<WalletPage*>(window->pageContainer()->currentPage()));

    model->setFocusCardID(QStringLiteral("bank"));
    // Checked without running the event loop, so the switch of page has to happen within the call
    // that sets the request.
    EXPECT_EQ(model->page(), app::Page::debitCards);
    // Read again after the switch, because the container now shows a different page.
    auto* debit = qobject_cast<WalletPage*>(window->pageContainer()->currentPage());
    ASSERT_TRUE(debit);
    // The request is cleared once a page has taken it up, which may be later than the switch
    // itself, so this waits up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->focusCardID(); }, 5000));
    EXPECT_EQ(debit->selectedLine()->id, QStringLiteral("bank"));  // not the most used one
    ASSERT_TRUE(debit->inspector());
    EXPECT_EQ(debit->inspector()->line().id, QStringLiteral("bank"));

    // A request for a card nobody has stays set and changes nothing.
    model->setFocusCardID(QStringLiteral("nobody"));
    settle();
    // The request is left set because no page could take it up.
    EXPECT_EQ(model->focusCardID(), QStringLiteral("nobody"));
    EXPECT_EQ(model->page(), app::Page::debitCards);
}

// Opens the detail of one card and then changes the document under it in four steps: an edit of
// another card, no document, the document back again, and finally the document without the open
// card. Just the last may close the sheet.
TEST_F(WalletPages, TheGridDetailClosesWhenASyncDeletesItsCard)
{
    // Written before the page is made, since the page takes its layout from the stored preferences
    // when it is built.
    platform::UserDefaults::standard().setString(model::wallet::WalletPreferences::kDisplayKey, QStringLiteral("grid"));
    show(QList<CreditLine>{card("visa", CreditLineType::creditCard, 2), card("amex", CreditLineType::creditCard)});
    WalletPage* credit = page(WalletKind::credit);
    ASSERT_EQ(credit->state(), WalletPage::State::grid);
    ASSERT_TRUE(credit->cardGrid());
    auto* amex = credit->cardGrid()->findChild<features::WalletGridCard*>(QStringLiteral("wallet-card-amex"));
    ASSERT_TRUE(amex);
    amex->click();
    settle();
    // Guarded, because closing may delete the sheet while the test still holds on to it.
    QPointer<QDialog> sheet = credit->sheet(WalletPage::Sheet::gridDetail);
    ASSERT_TRUE(sheet);
    auto* detail = qobject_cast<features::WalletGridDetail*>(sheet.data());
    ASSERT_TRUE(detail && detail->inspector());
    EXPECT_EQ(detail->inspector()->line().id, QStringLiteral("amex"));
    EXPECT_EQ(detail->size(), QSize(760, 660));

    // Another edit of the document keeps it open; losing the document altogether too.
    model::AppData doc = *model->store()->state();
    // The first line is "visa" while the sheet shows "amex", so this edit does not touch the card
    // on display.
    doc.creditLines[0].productName = QStringLiteral("Visa Gold");
    model->store()->replaceState(doc);
    EXPECT_TRUE(sheet && sheet->isVisible());
    // An absent document does not say that the card was deleted, so the sheet must not treat the
    // two alike.
    model->store()->replaceState(std::nullopt);
    EXPECT_TRUE(sheet && sheet->isVisible());
    // Puts the document back with the card still in it, so the next change differs by the removal
    // alone.
    model->store()->replaceState(doc);
    // The pulled document no longer holds the card.
    doc.creditLines.removeAt(1);
    // Index 1 was "amex", the card in the open sheet.
    model->store()->replaceState(doc);
    // Closing may take a while, so both a deleted and a hidden sheet are accepted, within five
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 5000));
}

// Moves through three cards with the arrow keys, a button and a scroll position, and checks after
// each move that the page's selected card follows the carousel.
TEST_F(WalletPages, TheCarouselStepsWithTheKeyboardAndAdoptsWhereADragComesToRest)
{
    // Stored before the page is built, so its stack starts as the spotlight carousel.
    platform::UserDefaults::standard().setString(model::wallet::WalletPreferences::kStyleKey, QStringLiteral("spotlight"));
    // Most used first: a, b, c.
    show(QList<CreditLine>{card("c", CreditLineType::creditCard, 1), card("a", CreditLineType::creditCard, 3),
                           card("b", CreditLineType::creditCard, 2)});
    WalletPage* credit = page(WalletKind::credit);
    // The stack is checked first, because the spotlight is reached through it and is missing for
    // other styles.
    ASSERT_TRUE(credit->cardStack() && credit->cardStack()->spotlight());
    features::SpotlightCardStack* spotlight = credit->cardStack()->spotlight();
    features::SpotlightCarousel* carousel = spotlight->carousel();
    // Starts from a known card, so the steps below do not depend on the page's first choice.
    credit->select(QStringLiteral("a"));
    EXPECT_FALSE(spotlight->previousButton()->isEnabled());

    QTest::keyClick(carousel, Qt::Key_Left);  // at the first card: nothing before it
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("a"));
    QTest::keyClick(carousel, Qt::Key_Right);
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("b"));
    // The page's selection and the carousel's own position are kept apart, so both are checked
    // after a step.
    EXPECT_EQ(carousel->currentID(), QStringLiteral("b"));
    // The next button, reached with Tab and pressed with the space bar.
    spotlight->nextButton()->setFocus();
    QTest::keyClick(spotlight->nextButton(), Qt::Key_Space);
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("c"));
    // "c" is the last of the three cards, so there is nothing further to step to.
    EXPECT_FALSE(spotlight->nextButton()->isEnabled());

    // A drag that comes to rest on the first page selects it; resting where it is selects nothing.
    carousel->scrollArea()->horizontalScrollBar()->setValue(0);
    // Setting the scroll bar moves the view without a gesture, so the test itself makes the call
    // that ends one. The carousel then takes the page it rests on: position 0 is the first card,
    // "a", although "c" was selected.
    carousel->settleAfterGesture();
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("a"));
    // Called again without any scrolling in between, so the carousel rests on the card that is
    // already selected and the selection must stay as it is.
    carousel->settleAfterGesture();
    settle();
    EXPECT_EQ(credit->selectedLine()->id, QStringLiteral("a"));
}
