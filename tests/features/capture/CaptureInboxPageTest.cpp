// The capture inbox page as a user drives it: the empty and the full inbox, completing and saving
// captures one by one or all ready ones, dismissing one, and the automation panel's switches.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "features/capture/FakeCaptureInbox.h"

#include "features/capture/AutomationPanel.h"
#include "features/capture/CaptureInboxPage.h"
#include "features/capture/CaptureSheet.h"
#include "locale/Localize.h"
#include "model/capture/CaptureChanges.h"
#include "ui/controls/GlassControls.h"
#include "platform/CaptureBus.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/TxCardToken.h"

#include <QtCore/QMetaMethod>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace captureInboxPageTest {

using namespace featuretest;
using features::capture::AutomationPanel;
using locale::localize;
using features::capture::CaptureInboxPage;
using fakeCaptureInbox::FakeCaptureInbox;
using model::capture::CapturedTransaction;

namespace {

CapturedTransaction waiting(const QString& id, std::optional<double> amount, std::optional<QString> category,
                            std::optional<QString> lineId = std::nullopt)
{
    CapturedTransaction c;
    c.id = id;
    c.source = model::capture::CaptureSource::bankSMS;
    c.createdAt = QStringLiteral("2025-03-05T02:00:00Z");
    c.amount = amount;
    c.description = QStringLiteral("Warung ") + id;
    c.date = QStringLiteral("2025-03-05");
    c.category = std::move(category);
    c.lineId = std::move(lineId);
    return c;
}

bool savedInDocument(const model::AppData& doc, const QString& captureId)
{
    return model::capture::holdsRecord(doc, model::capture::recordId(captureId));
}

QAbstractButton* button(QWidget* row, const char* name) { return row->findChild<QAbstractButton*>(QLatin1String(name)); }

class CaptureInboxPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        install(testlite::withCategories({testlite::card("bca")}));
    }
    std::unique_ptr<CaptureInboxPage> open() { return std::make_unique<CaptureInboxPage>(areaContext(), store(), inbox); }

    FakeCaptureInbox inbox;
};

}  // namespace

TEST_F(CaptureInboxPageTest, AnEmptyInboxShowsTheEmptyStateAndNoSaveButton)
{
    auto page = open();
    EXPECT_TRUE(page->rows().isEmpty());
    ASSERT_TRUE(page->emptyState());
    EXPECT_FALSE(page->emptyState()->isHidden());
    EXPECT_EQ(static_cast<QLabel*>(page->listHeader())->text(), locale::localize(u"automation.inboxNone"));
    EXPECT_TRUE(page->saveReadyButton()->isHidden());
}

TEST_F(CaptureInboxPageTest, ThirtyCapturesShowInInboxOrderWithTheReadyCount)
{
    for (int i = 0; i < 30; ++i)
        inbox.captures.append(waiting(QStringLiteral("C%1").arg(i), i % 3 == 0 ? std::nullopt : std::optional(1000.0 * (i + 1)),
                                      i % 2 == 0 ? std::optional(QStringLiteral("foods_groceries")) : std::nullopt));
    auto page = open();
    const auto rows = page->rows();
    ASSERT_EQ(rows.size(), 30);
    EXPECT_EQ(rows.first()->property("captureId").toString(), QStringLiteral("C0"));
    EXPECT_EQ(rows.last()->property("captureId").toString(), QStringLiteral("C29"));
    EXPECT_FALSE(page->emptyState());
    // Ready: an amount (not every third) and a category (every second) — 10 of 30.
    EXPECT_EQ(page->readyCaptures().size(), 10);
    EXPECT_FALSE(page->saveReadyButton()->isHidden());
    EXPECT_EQ(page->saveReadyButton()->title(), locale::localize(u"automation.saveReady", {{u"count", QStringLiteral("10")}}));
    // A capture without an amount offers to add one; one without card or category asks for them.
    EXPECT_TRUE(rows[0]->findChild<QWidget*>(QStringLiteral("addAmount")));
    EXPECT_FALSE(rows[1]->findChild<QWidget*>(QStringLiteral("addAmount")));
    ASSERT_TRUE(rows[1]->findChild<QWidget*>(QStringLiteral("needsCategory")));
    EXPECT_TRUE(rows[1]->findChild<QWidget*>(QStringLiteral("needsCategory"))->isVisibleTo(rows[1]));
    EXPECT_FALSE(rows[2]->findChild<QWidget*>(QStringLiteral("needsCategory"))->isVisibleTo(rows[2]));
    EXPECT_FALSE(button(rows[1], "save")->isEnabled());
    EXPECT_TRUE(button(rows[2], "save")->isEnabled());
}

// A script's captures come one after another into a long inbox: each makes its own row, and the
// rows already there stay the widgets they were, in inbox order.
TEST_F(CaptureInboxPageTest, ACaptureThatComesOrChangesMakesItsOwnRowOnly)
{
    for (int i = 0; i < 30; ++i) inbox.captures.append(waiting(QStringLiteral("C%1").arg(i), 1000.0 * (i + 1), std::nullopt));
    auto page = open();
    const QList<QWidget*> before = page->rows();
    ASSERT_EQ(before.size(), 30);

    inbox.addToInbox(waiting(QStringLiteral("NEW"), 5'000, QStringLiteral("foods_groceries")));
    QList<QWidget*> after = page->rows();
    ASSERT_EQ(after.size(), 31);
    EXPECT_EQ(after.first()->property("captureId").toString(), QStringLiteral("NEW"));
    EXPECT_EQ(after.mid(1), before);
    EXPECT_EQ(static_cast<QLabel*>(page->listHeader()->findChild<QLabel*>(QStringLiteral("inboxWaiting")))->text(),
              locale::localize(u"automation.inboxWaiting", {{u"count", QStringLiteral("31")}}));
    EXPECT_EQ(page->saveReadyButton()->title(), locale::localize(u"automation.saveReady", {{u"count", QStringLiteral("1")}}));

    // Completing C5 in place makes its row again, where it stood; dismissing C9 takes its row alone.
    page->chooseCategory(inbox.captures[6], QStringLiteral("transportation"));
    after = page->rows();
    ASSERT_EQ(after.size(), 31);
    EXPECT_EQ(after[6]->property("captureId").toString(), QStringLiteral("C5"));
    EXPECT_NE(after[6], before[5]);
    EXPECT_TRUE(button(after[6], "save")->isEnabled());
    for (int k = 0; k < 30; ++k)
        if (k != 5) { EXPECT_EQ(after[k + 1], before[k]) << k; }
    page->dismiss(QStringLiteral("C9"));
    after = page->rows();
    ASSERT_EQ(after.size(), 30);
    EXPECT_FALSE(page->row(QStringLiteral("C9")));
    EXPECT_EQ(after.last(), before.last());

    // The last one gone, the empty state shows; a new one brings the list back.
    for (const auto& c : QList(inbox.captures)) inbox.removeFromInbox(c.id);
    EXPECT_TRUE(page->rows().isEmpty());
    ASSERT_TRUE(page->emptyState());
    inbox.addToInbox(waiting(QStringLiteral("AGAIN"), 5'000, std::nullopt));
    EXPECT_FALSE(page->emptyState());
    ASSERT_EQ(page->rows().size(), 1);
}

// A full inbox costs what the list shows: rows for a first batch of captures, the next batch as the
// list is scrolled near its end, in inbox order; what waits beyond them still counts everywhere else.
TEST_F(CaptureInboxPageTest, AFullInboxMakesRowsOnlyAsFarAsTheListIsScrolled)
{
    for (int i = 0; i < 1000; ++i) inbox.captures.append(waiting(QStringLiteral("C%1").arg(i), 1000.0 * (i + 1), QStringLiteral("foods_groceries")));
    auto page = open();
    page->resize(1320, 900);
    page->show();
    QCoreApplication::processEvents();
    const auto idsOf = [](const QList<QWidget*>& rows) {
        QStringList ids;
        for (const QWidget* row : rows) ids.append(row->property("captureId").toString());
        return ids;
    };
    const auto firstIds = [&](int count) {
        QStringList ids;
        for (int i = 0; i < count; ++i) ids.append(inbox.captures.at(i).id);
        return ids;
    };
    EXPECT_EQ(idsOf(page->rows()), firstIds(CaptureInboxPage::kRowBatch));
    EXPECT_EQ(page->readyCaptures().size(), 1000);

    QScrollBar* scrolling = page->scrollArea()->verticalScrollBar();
    scrolling->setValue(scrolling->maximum() / 2);  // not near the end yet
    EXPECT_EQ(page->rows().size(), CaptureInboxPage::kRowBatch);
    scrolling->setValue(scrolling->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(idsOf(page->rows()), firstIds(2 * CaptureInboxPage::kRowBatch));

    // A capture that comes goes first; the rows shown stay as many.
    inbox.addToInbox(waiting(QStringLiteral("NEW"), 5'000, std::nullopt));
    EXPECT_EQ(idsOf(page->rows()), firstIds(2 * CaptureInboxPage::kRowBatch));
}

// A page made ahead and hidden, as the page area keeps it, follows nothing of the inbox or the
// document until it is shown; then it shows them as they stand.
TEST_F(CaptureInboxPageTest, AHiddenPageCatchesUpOnlyWhenShown)
{
    inbox.captures = {waiting(QStringLiteral("A"), 10'000, std::nullopt)};
    QWidget window;
    auto* page = new CaptureInboxPage(areaContext(), store(), inbox, &window);
    page->hide();
    window.show();
    const QWidget* rowA = page->row(QStringLiteral("A"));
    ASSERT_TRUE(rowA);
    for (int i = 0; i < 5; ++i) inbox.addToInbox(waiting(QStringLiteral("N%1").arg(i), 1'000, std::nullopt));
    EXPECT_EQ(page->rows().size(), 1);

    page->show();
    const QList<QWidget*> rows = page->rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first()->property("captureId").toString(), QStringLiteral("N4"));
    EXPECT_EQ(rows.last(), rowA);
}

// The card and category menus are made as they open, from the document as it stands then.
TEST_F(CaptureInboxPageTest, ARowsMenusOfferTheCardsAndCategoriesAsTheyStandWhenOpened)
{
    inbox.captures = {waiting(QStringLiteral("A"), 10'000, std::nullopt)};
    auto page = open();
    QWidget* row = page->row(QStringLiteral("A"));
    const auto menuTexts = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        return texts;
    };
    auto* token = row->findChild<features::transactions::TxCardToken*>(QStringLiteral("cardToken"));
    ASSERT_TRUE(token);
    EXPECT_EQ(menuTexts(token->menu()).size(), 2);  // cash and the one card

    model::AppData doc = *store().state();
    doc = doc.withCreditLines(doc.creditLines + QList<model::CreditLine>{testlite::card("mandiri")});
    doc.customCategories.expense.append(QStringLiteral("kopi_custom"));
    install(doc);
    EXPECT_EQ(page->row(QStringLiteral("A")), row) << "a change of the document leaves the row";
    QStringList cards = menuTexts(token->menu());
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards.last().contains(QStringLiteral("mandiri"))) << cards.last().toStdString();

    auto* chip = row->findChild<features::capture::CaptureCategoryChip*>(QStringLiteral("categoryChip"));
    ASSERT_TRUE(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    const QStringList categories = menuTexts(chip->menu());
    chip->menu()->close();
    EXPECT_EQ(categories.size(), doc.customCategories.expense.size());
    // Chosen from the menu, the category lands on the capture.
    chip->menu()->actions().last()->trigger();
    EXPECT_EQ(inbox.captures.first().category, QStringLiteral("kopi_custom"));
}

// Picking a row's card from the token's menu: the row answers in place, and the
// row's buttons and the rows under it stay where they were, so the next click lands where it was
// aimed.
TEST_F(CaptureInboxPageTest, PickingACardLeavesTheRowsWhereTheyWere)
{
    inbox.captures = {waiting(QStringLiteral("A"), 10'000, std::nullopt), waiting(QStringLiteral("B"), 20'000, std::nullopt)};
    auto page = open();
    page->resize(1200, 800);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    const auto saveOf = [&](const char* id) { return button(page->row(QString::fromUtf8(id)), "save"); };
    QCoreApplication::processEvents();
    const QPoint saveA = saveOf("A")->mapTo(page.get(), QPoint());
    const QPoint saveB = saveOf("B")->mapTo(page.get(), QPoint());
    auto* token = page->row(QStringLiteral("A"))->findChild<features::transactions::TxCardToken*>(QStringLiteral("cardToken"));
    ASSERT_TRUE(token);
    QMenu* menu = token->menu();  // as it opens
    ASSERT_TRUE(menu);
    menu->actions().last()->trigger();  // the card
    ASSERT_TRUE(inbox.captures.first().lineId.has_value());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(page->row(QStringLiteral("A"))->findChild<QWidget*>(QStringLiteral("needsCategory"))->isVisibleTo(page->row(QStringLiteral("A"))));
    EXPECT_EQ(saveOf("A")->mapTo(page.get(), QPoint()), saveA);
    EXPECT_EQ(saveOf("B")->mapTo(page.get(), QPoint()), saveB);
}

TEST_F(CaptureInboxPageTest, CompletingARowInPlaceMakesItReady)
{
    inbox.captures = {waiting(QStringLiteral("A"), 25'000, std::nullopt)};
    auto page = open();
    EXPECT_TRUE(page->saveReadyButton()->isHidden());
    page->chooseCard(inbox.captures.first(), std::nullopt);  // cash alone is no card
    EXPECT_TRUE(page->readyCaptures().isEmpty());
    page->chooseCategory(inbox.captures.first(), QStringLiteral("transportation"));
    EXPECT_EQ(inbox.captures.first().category, QStringLiteral("transportation"));
    EXPECT_FALSE(inbox.captures.first().categoryGuessed);
    EXPECT_EQ(page->readyCaptures().size(), 1);
    EXPECT_FALSE(page->saveReadyButton()->isHidden());
    page->chooseDate(inbox.captures.first(), QDate(2025, 3, 1));
    EXPECT_EQ(inbox.captures.first().date, QStringLiteral("2025-03-01"));
}

TEST_F(CaptureInboxPageTest, SaveAllSkipsACaptureDismissedWhileTheRunIsUnderWay)
{
    inbox.captures = {waiting(QStringLiteral("A"), 10'000, QStringLiteral("foods_groceries")),
                      waiting(QStringLiteral("B"), 20'000, QStringLiteral("foods_groceries")),
                      waiting(QStringLiteral("C"), 30'000, std::nullopt, QStringLiteral("bca"))};
    auto page = open();
    // The first save lands in the document; the user dismisses B before its turn.
    bool dismissed = false;
    QObject::connect(&store(), &app::DocumentView::stateChanged, page.get(), [&] {
        if (dismissed || !savedInDocument(*store().state(), QStringLiteral("A"))) return;
        dismissed = true;
        page->dismiss(QStringLiteral("B"));
    });
    page->saveReady();
    ASSERT_TRUE(eventually([&] { return page->savingIds().isEmpty() && savedInDocument(*store().state(), QStringLiteral("C")); }));
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(savedInDocument(*store().state(), QStringLiteral("A")));
    EXPECT_FALSE(savedInDocument(*store().state(), QStringLiteral("B")));
}

TEST_F(CaptureInboxPageTest, AFailedSaveLeavesItsCaptureWaitingAndTheRunGoesOn)
{
    CapturedTransaction unknownMoney = waiting(QStringLiteral("A"), 10'000, QStringLiteral("foods_groceries"));
    unknownMoney.currency = QStringLiteral("XQQ");  // no rate: cannot be saved
    unknownMoney.description = QStringLiteral("Toko Asing");
    inbox.captures = {unknownMoney, waiting(QStringLiteral("B"), 20'000, QStringLiteral("foods_groceries"))};
    auto page = open();
    auto run = page->saveCaptures(inbox.captures);
    ASSERT_TRUE(eventually([&] { return page->savingIds().isEmpty() && savedInDocument(*store().state(), QStringLiteral("B")); }));
    EXPECT_FALSE(savedInDocument(*store().state(), QStringLiteral("A")));
    ASSERT_TRUE(page->row(QStringLiteral("A"))) << "A still waits, in its row";
}

TEST_F(CaptureInboxPageTest, DismissRemovesTheCaptureWithoutSaving)
{
    inbox.captures = {waiting(QStringLiteral("A"), 10'000, QStringLiteral("foods_groceries")),
                      waiting(QStringLiteral("B"), 20'000, QStringLiteral("foods_groceries"))};
    auto page = open();
    QTest::mouseClick(button(page->row(QStringLiteral("A")), "dismiss"), Qt::LeftButton);
    EXPECT_EQ(inbox.dismissed, QStringList{QStringLiteral("A")});
    EXPECT_FALSE(page->row(QStringLiteral("A")));
    EXPECT_TRUE(page->row(QStringLiteral("B")));
    EXPECT_FALSE(savedInDocument(*store().state(), QStringLiteral("A")));
}

TEST_F(CaptureInboxPageTest, EditOpensTheCaptureInTheSheet)
{
    inbox.captures = {waiting(QStringLiteral("A"), std::nullopt, QStringLiteral("foods_groceries"))};
    inbox.captures.first().rawText = QStringLiteral("Kopi Rp 18.000");
    auto page = open();
    QTest::mouseClick(button(page->row(QStringLiteral("A")), "addAmount"), Qt::LeftButton);
    ASSERT_TRUE(page->sheet());
    ASSERT_TRUE(page->sheet()->item());
    EXPECT_EQ(page->sheet()->item()->id, QStringLiteral("A"));
    EXPECT_EQ(page->sheet()->text(), QStringLiteral("Kopi Rp 18.000"));
    page->sheet()->close();
}

TEST_F(CaptureInboxPageTest, ThePanelSwitchesTurnAutomationSettingsOnAndOff)
{
    auto page = open();
    AutomationPanel* panel = page->automationPanel();
    ASSERT_TRUE(panel);
    // The scripts switch's hint says what the switch does as it stands.
    const QString offHint = localize(u"automation.allowBusRequestsHint");
    const QString onHint = localize(u"automation.allowBusRequestsOnHint");
    ASSERT_NE(offHint, onHint);
    EXPECT_FALSE(panel->busRequestsRow()->isOn());
    EXPECT_EQ(panel->busRequestsRow()->hint(), offHint);
    panel->busRequestsRow()->toggle()->click();
    EXPECT_EQ(inbox.automation.allowsBusRequests, true);
    EXPECT_EQ(panel->busRequestsRow()->hint(), onHint);
    panel->busRequestsRow()->toggle()->click();
    EXPECT_EQ(inbox.automation.allowsBusRequests, false);
    EXPECT_EQ(panel->busRequestsRow()->hint(), offHint);
    EXPECT_TRUE(panel->saveRightAwayRow()->isOn());
    panel->saveRightAwayRow()->toggle()->click();
    EXPECT_FALSE(inbox.automation.autoSave);
    // A change made elsewhere shows at once.
    inbox.setAllowsBusRequests(true);
    EXPECT_TRUE(panel->busRequestsRow()->isOn());
    EXPECT_EQ(panel->busRequestsRow()->hint(), onHint);
}

TEST_F(CaptureInboxPageTest, TheScriptsTileShowsHowToCallTheBusInterface)
{
    auto page = open();
    AutomationPanel* panel = page->automationPanel();
    EXPECT_EQ(QLatin1String(AutomationPanel::kBusPath), QLatin1String(platform::CaptureBus::kPath));
    EXPECT_EQ(QLatin1String(AutomationPanel::kBusInterface), QLatin1String(platform::CaptureBus::kInterface));
    // One example per method the interface offers, each naming the method it calls.
    const QMetaObject& bus = platform::CaptureBus::staticMetaObject;
    QStringList methods;
    for (int i = bus.methodOffset(); i < bus.methodCount(); ++i)
        if (bus.method(i).access() == QMetaMethod::Public && bus.method(i).methodType() == QMetaMethod::Slot)
            methods << QString::fromLatin1(bus.method(i).name());
    QStringList examples;
    for (const auto& e : AutomationPanel::busExamples()) {
        examples << e.method;
        EXPECT_TRUE(e.command.contains(QLatin1String(" ") + e.method)) << e.command.toStdString();
    }
    methods.sort();
    examples.sort();
    EXPECT_EQ(examples, methods);

    EXPECT_TRUE(panel->busHelp()->isHidden());
    QAbstractButton* scripts = panel->findChild<QAbstractButton*>(QStringLiteral("tile.scripts"));
    ASSERT_TRUE(scripts);
    scripts->click();
    EXPECT_FALSE(panel->busHelp()->isHidden());
    // Made when first shown, once: shown again it holds each example once.
    const auto exampleCount = [&] { return panel->busHelp()->findChildren<QLabel*>(QStringLiteral("busExample")).size(); };
    EXPECT_EQ(exampleCount(), AutomationPanel::busExamples().size());
    panel->setBusHelpShown(false);
    EXPECT_TRUE(panel->busHelp()->isHidden());
    panel->setBusHelpShown(true);
    EXPECT_FALSE(panel->busHelp()->isHidden());
    EXPECT_EQ(exampleCount(), AutomationPanel::busExamples().size());
    EXPECT_EQ(panel->busHelp()->findChildren<QLabel*>(QStringLiteral("busAddress")).size(), 1);
}

TEST_F(CaptureInboxPageTest, TheEntryTilesAskForTheCaptureSheet)
{
    auto page = open();
    AutomationPanel* panel = page->automationPanel();
    panel->findChild<QAbstractButton*>(QStringLiteral("tile.receipt"))->click();
    ASSERT_TRUE(model->capture());
    EXPECT_TRUE(model->capture()->receipt);
    panel->findChild<QAbstractButton*>(QStringLiteral("tile.bankMessage"))->click();
    ASSERT_TRUE(model->capture());
    EXPECT_FALSE(model->capture()->receipt);
    EXPECT_TRUE(model->capture()->text.isEmpty());
}

}  // namespace captureInboxPageTest
