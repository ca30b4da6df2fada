// A page's scrolling column ends where its content ends: the scroll content takes the height the
// content needs at the page's width, side by side or stacked, with no blank room below it.

#include "FeatureDocuments.h"
#include "FeaturesTestSupport.h"

#include "model/calendar/Clock.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/HeldChanges.h"
#include "ui/page/PageFrame.h"

#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace pageFrameTest {

using namespace featuretest;
using app::Page;

namespace {

class PageFrame : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
        model::AppData document = testlite::withCategories(
            {testlite::card("visa", model::CreditLineType::creditCard, std::nullopt, {testlite::charge("t1", 120'000)}),
             testlite::card("jago", model::CreditLineType::debitCard)});
        document.spendingEntries = {testlite::entry("e1", 45'000)};
        install(document);
    }
};

QWidget* fixedBox(int width, int height)
{
    auto* box = new QWidget;
    box->setFixedSize(width, height);
    return box;
}

// The height the scroll content should have: what its layout needs at its width, or the view's
// height when that is more.
int heightWanted(const QScrollArea& scroll)
{
    const QWidget* canvas = scroll.widget();
    return std::max(scroll.viewport()->height(), canvas->heightForWidth(canvas->width()));
}

}  // namespace

TEST_F(PageFrame, ColumnsTakeTheHeightOfTheirArrangement)
{
    features::PageScaffold page(QStringLiteral("Columns"), *model, *model);
    auto* content = new QWidget;
    auto* columns = new ui::Columns({ui::geometry::ColumnsParams::Side::leading, 330, 440, 0.44, 380, 20, 14, false}, content);
    columns->addWidget(fixedBox(330, 900));
    columns->addWidget(fixedBox(380, 300));
    page.addContent(content);
    page.resize(1200, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // The content's margins: 8 above, 24 below.
    const QWidget* canvas = page.scrollArea()->widget();
    EXPECT_EQ(canvas->height(), 8 + 900 + 24) << "side by side: the taller column";
    page.resize(600, 700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(canvas->height(), 8 + 900 + 14 + 300 + 24) << "stacked";
    page.resize(1200, 700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(canvas->height(), 8 + 900 + 24) << "side by side again";
}

TEST_F(PageFrame, EveryPageEndsWhereItsContentEnds)
{
    for (const QSize size : {QSize(1300, 800), QSize(760, 800)}) {
        for (const Page page : app::Pages::allCases()) {
            SCOPED_TRACE(app::Pages::rawValue(page).toStdString() + " at " + std::to_string(size.width()));
            model->setPage(page);
            std::unique_ptr<QWidget> shown(features::makePage(page, areaContext(), store(), nullptr));
            shown->resize(size);
            shown->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            auto* scroll = shown->findChild<QScrollArea*>(QStringLiteral("pageScroll"));
            ASSERT_NE(scroll, nullptr);
            if (!scroll->widget()->hasHeightForWidth()) continue;
            EXPECT_EQ(scroll->widget()->height(), heightWanted(*scroll));
        }
    }
}

// What a page's views follow waits while the page is set aside in its window: nothing runs for a
// hidden page, each follower runs once when it is shown (in the order they started following,
// however often the change came), a part taken down meanwhile runs nothing, and a shown page or a
// view outside a page follows at once.
TEST_F(PageFrame, AHiddenPageHoldsWhatItFollowsUntilItIsShown)
{
    QWidget window;
    auto* page = new features::PageScaffold(QStringLiteral("Page"), *model, *model, &window);
    auto* part = new QWidget(page);
    auto* gone = new QWidget(page);
    QDialog sheet(page);
    QStringList ran;
    features::followWhileShown(page, &store(), {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                               [&] { ran << QStringLiteral("page"); });
    features::followWhileShown(part, &store(), &app::DocumentView::stateChanged, [&] { ran << QStringLiteral("part"); });
    features::followWhileShown(gone, &store(), &app::DocumentView::stateChanged, [&] { ran << QStringLiteral("gone"); });
    features::followWhileShown(&sheet, &store(), &app::DocumentView::stateChanged, [&] { ran << QStringLiteral("sheet"); });
    page->hide();
    window.show();

    model::AppData document = *store().state();
    for (int i = 0; i < 3; ++i) {
        document.spendingEntries.append(testlite::entry(QStringLiteral("held%1").arg(i).toUtf8().constData(), 1'000));
        store().replaceState(document);
    }
    Q_EMIT store().fxRevisionChanged();
    EXPECT_EQ(ran, QStringList(3, QStringLiteral("sheet")));
    EXPECT_TRUE(page->heldChanges()->holds());

    delete gone;
    ran.clear();
    page->show();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("page"), QStringLiteral("part")}));
    EXPECT_FALSE(page->heldChanges()->holds());

    ran.clear();
    document.spendingEntries.append(testlite::entry("shown", 1'000));
    store().replaceState(document);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("page"), QStringLiteral("part"), QStringLiteral("sheet")}));
}

}  // namespace pageFrameTest
