#include "app/AppModelTestSupport.h"
#include "features/FeatureDocuments.h"

#include "locale/AppAppearance.h"
#include "locale/Localize.h"
#include "ui/Theme.h"
#include "ui/entry/EntryFields.h"
#include "widgetexport/WidgetPreviewBoard.h"
#include "widgetexport/WidgetsSettingsPage.h"
#include "widgets/SafeToSpendView.h"
#include "widgets/WidgetViews.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtCore/QTimeZone>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

namespace widgetsSettingsPageTest {

using namespace apptest;
using namespace pennrook;
using widgetexport::WidgetPreviewBoard;
using widgetexport::WidgetsSettingsPage;

namespace {

class WidgetsSettingsPageTest : public AppModelTest {
protected:
    // Commits the line with this limit.
    bool commitLimit(model::CreditLine line, double limit)
    {
        line.totalLimit = limit;
        store::AppDataStore::Change change = [line](const model::AppData& d) { return d.withCreditLines({line}); };
        return bool(run(store().commit(std::move(change))));
    }
    // The model's bound document, as the settings window lends it to the page.
    WidgetsSettingsPage::DocumentSource boundDocument()
    {
        return [this] { return model->document(); };
    }
};

// Holds the shared thread pool to one thread, busy until `open`, so that work handed to it waits.
class PoolHold {
public:
    PoolHold() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { m_gate.acquire(); });
    }
    ~PoolHold()
    {
        open();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    void open()
    {
        if (!std::exchange(m_opened, true)) m_gate.release();
    }

private:
    int m_threads;
    QSemaphore m_gate;
    bool m_opened = false;
};

std::optional<double> shownLimit(const WidgetsSettingsPage& page)
{
    const auto& snapshot = page.board()->snapshot();
    if (!snapshot || snapshot->cards.isEmpty()) return std::nullopt;
    return snapshot->cards[0].limit;
}

QStringList stepNumbersAndTexts(const WidgetsSettingsPage& page)
{
    QStringList found;
    for (int n = 1; n <= 4; ++n)
        if (auto* row = page.findChild<QWidget*>(QStringLiteral("widgetsStep.%1").arg(n)))
            found << QString::number(n) + u' ' + row->findChild<QLabel*>(QStringLiteral("widgetsStepText"))->text();
    return found;
}

}  // namespace

TEST_F(WidgetsSettingsPageTest, ThePreviewShowsTheAccountsFiguresInTheChosenAppearance)
{
    const auto restore = qScopeGuard([] { locale::AppAppearanceStore::shared().setAppearance(locale::AppAppearance::light); });
    locale::AppAppearanceStore::shared().setAppearance(locale::AppAppearance::dark);
    auto line = testlite::card("visa");
    line.totalLimit = 12'000'000;
    store::AppDataStore::Change change = [line](const model::AppData& d) { return d.withCreditLines({line}); };
    ASSERT_TRUE(run(store().commit(std::move(change))));

    WidgetsSettingsPage page(*model, boundDocument());
    page.resize(720, 1400);
    page.show();
    ASSERT_TRUE(page.showsPreview());
    ASSERT_TRUE(testsupport::eventually([&] { return !page.isDrafting(); }));
    WidgetPreviewBoard* board = page.board();
    ASSERT_TRUE(board->snapshot());
    ASSERT_EQ(board->snapshot()->cards.size(), 1);
    EXPECT_DOUBLE_EQ(board->snapshot()->cards[0].limit, 12'000'000);
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("widgetsDataNote"))->isVisible());

    // The page starts from the window's appearance; a choice on the page changes only the preview.
    EXPECT_EQ(page.appearanceChoice()->selection(), QVariant(true));
    EXPECT_EQ(board->scheme(), ui::Scheme::dark);
    Q_EMIT page.appearanceChoice()->optionSelected(false);
    EXPECT_EQ(board->scheme(), ui::Scheme::light);
    EXPECT_EQ(page.appearanceChoice()->selection(), QVariant(false));
    EXPECT_TRUE(ui::Theme::shared().isDark());
    // Once chosen, the window's appearance no longer moves the preview.
    locale::AppAppearanceStore::shared().setAppearance(locale::AppAppearance::light);
    locale::AppAppearanceStore::shared().setAppearance(locale::AppAppearance::dark);
    EXPECT_EQ(board->scheme(), ui::Scheme::light);

    // An edit reaches the preview.
    line.totalLimit = 20'000'000;
    store::AppDataStore::Change raise = [line](const model::AppData& d) { return d.withCreditLines({line}); };
    ASSERT_TRUE(run(store().commit(std::move(raise))));
    ASSERT_TRUE(testsupport::eventually([&] { return board->snapshot() && board->snapshot()->cards.value(0).limit == 20'000'000; }));
    // The card limit tile is always there; the next due only with dues.
    QList<WidgetPreviewBoard::Tile> tiles;
    for (const auto& placed : board->tiles()) tiles << placed.tile;
    EXPECT_EQ(tiles.mid(0, 4), (QList<WidgetPreviewBoard::Tile>{WidgetPreviewBoard::Tile::netWorth,
                                                                  WidgetPreviewBoard::Tile::spending,
                                                                  WidgetPreviewBoard::Tile::safeToSpend,
                                                                  WidgetPreviewBoard::Tile::cardLimit}));
    EXPECT_EQ(tiles.contains(WidgetPreviewBoard::Tile::nextDue), !board->snapshot()->dues.isEmpty());
}

// The preview's daily allowance is the widget's own: the same days, the same figure.
TEST_F(WidgetsSettingsPageTest, ThePreviewSpreadsTheBudgetOverTheWidgetsDays)
{
    store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 21)));
    model::Budget total;
    total.id = QStringLiteral("total");
    total.categoryKey = QStringLiteral("__total__");
    total.month = QStringLiteral("total:2025-03");
    total.amount = 1'100'000;
    store::AppDataStore::Change change = [total](const model::AppData& d) {
        model::AppData changed = d;
        changed.budgets = {total};
        return changed;
    };
    ASSERT_TRUE(run(store().commit(std::move(change))));

    WidgetsSettingsPage page(*model, boundDocument());
    ASSERT_TRUE(testsupport::eventually([&] { return !page.isDrafting(); }));
    const WidgetPreviewBoard* board = page.board();
    ASSERT_TRUE(board->snapshot() && board->snapshot()->budget);
    const auto figures = widgets::safeToSpendFigures(*board->snapshot()->budget,
                                                     QDateTime(QDate(2025, 3, 21), QTime(12, 0), QTimeZone::utc()));
    ASSERT_TRUE(figures);
    // The ten days after the 21st up to the 31st, as the budget page spreads it: 110,000 a day.
    EXPECT_DOUBLE_EQ(figures->perDay, 110'000);
    const QStringList texts = board->tileTexts(WidgetPreviewBoard::Tile::safeToSpend);
    EXPECT_TRUE(texts.contains(widgets::amountText(figures->perDay, *board->snapshot(), false)) ||
                texts.contains(widgets::amountText(figures->perDay, *board->snapshot(), true)))
        << texts.join(u'|').toStdString();
}

// The figures are worked out on the pool: the preview keeps the last ones until the new ones
// arrive, and work that ends after the page went touches nothing.
TEST_F(WidgetsSettingsPageTest, AChangeRefreshesThePreviewWhenItsFiguresArrive)
{
    const auto line = testlite::card("visa");
    ASSERT_TRUE(commitLimit(line, 12'000'000));
    auto page = std::make_unique<WidgetsSettingsPage>(*model, boundDocument());
    ASSERT_TRUE(testsupport::eventually([&] { return !page->isDrafting(); }));
    EXPECT_EQ(shownLimit(*page), 12'000'000);

    {
        PoolHold hold;
        ASSERT_TRUE(commitLimit(line, 20'000'000));
        ASSERT_TRUE(testsupport::eventually([&] { return page->isDrafting(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(shownLimit(*page), 12'000'000);
        hold.open();
        ASSERT_TRUE(testsupport::eventually([&] { return !page->isDrafting(); }));
        EXPECT_EQ(shownLimit(*page), 20'000'000);
    }

    PoolHold hold;
    ASSERT_TRUE(commitLimit(line, 30'000'000));
    ASSERT_TRUE(testsupport::eventually([&] { return page->isDrafting(); }));
    page.reset();
    hold.open();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

TEST_F(WidgetsSettingsPageTest, WithoutADocumentOnlyTheExplanationsShow)
{
    model->unbindAccount();
    WidgetsSettingsPage page(*model, boundDocument());
    EXPECT_FALSE(page.showsPreview());
    EXPECT_FALSE(page.board()->snapshot());
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("widgetsHowToAdd")));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("widgetsControlCenter")));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("widgetsAddExpenseRow")));
    // Three numbered steps, in order, telling how to place a widget with the widget host.
    const QStringList steps = stepNumbersAndTexts(page);
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps[0].startsWith(QStringLiteral("1 ")));
    EXPECT_TRUE(steps[0].contains(QStringLiteral("pennrook-widgets")));
    EXPECT_TRUE(steps[1].startsWith(QStringLiteral("2 ")));
    EXPECT_TRUE(steps[1].contains(QStringLiteral("Add widget")));
    EXPECT_TRUE(steps[2].startsWith(QStringLiteral("3 ")));
}

// The page opens the widget host's gallery when the user asks, with or without a document, and
// says so when the host would not start; without a way to open it, it offers no button.
TEST_F(WidgetsSettingsPageTest, TheGalleryButtonOpensTheHostsGalleryAndSaysWhenItCannot)
{
    for (const bool starts : {true, false}) {
        SCOPED_TRACE(starts);
        int asked = 0;
        WidgetsSettingsPage page(*model, boundDocument(), [&] {
            ++asked;
            return starts;
        });
        page.resize(720, 1400);
        page.show();
        QAbstractButton* button = page.galleryButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(page.galleryFailure()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(page.galleryFailure()->isVisible(), !starts);
        if (!starts) { EXPECT_EQ(page.galleryFailure()->text(), locale::localize(u"widgets.galleryNotStarted")); }
    }
    WidgetsSettingsPage withoutHost(*model, boundDocument());
    EXPECT_EQ(withoutHost.galleryButton(), nullptr);
}

}  // namespace widgetsSettingsPageTest
