// A page that was left waits, made ahead, for its next visit: the page then shown has never been
// shown, so it starts afresh, and it shows the document and the preferences as they are at the
// visit, whatever changed while it waited. Its picture for the fade is the page as it stands.

#include "FeatureDocuments.h"
#include "FeaturesTestSupport.h"

#include "app/WalletPreferenceStore.h"
#include "features/budgets/BudgetPage.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletPage.h"
#include "features/transactions/TransactionsPage.h"
#include "locale/LanguageStore.h"
#include "model/calendar/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/page/HeldChanges.h"
#include "ui/page/PageFrame.h"

#include "support/PrivateDisplay.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

namespace pageSwitchTest {

using namespace featuretest;
using app::Page;
using features::PageContainer;
using features::budgets::BudgetPage;
using features::transactions::TransactionsPage;
using features::WalletPage;

namespace {

const QDate kToday(2025, 3, 10);

model::AppData householdDocument()
{
    model::AppData document = testlite::withCategories(
        {testlite::card("visa", model::CreditLineType::creditCard, std::nullopt, {testlite::charge("t1", 120'000)}),
         testlite::card("amex"), testlite::card("jago", model::CreditLineType::debitCard)});
    document.spendingEntries = {testlite::entry("e1", 45'000)};
    model::Budget transport;
    transport.id = QStringLiteral("b1");
    transport.categoryKey = QStringLiteral("transportation");
    transport.month = QStringLiteral("2025-03");
    transport.amount = 500'000;
    document.budgets = {transport};
    return document;
}

class PageSwitch : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        store().setDayClockForTesting(model::calendar::Clock::atDay(kToday));
        install(householdDocument());
        model->setPage(Page::creditCards);
        host = std::make_unique<QWidget>();
        host->resize(1100, 760);
        pages = new PageContainer(areaContext(), store(), host.get());
        pages->setGeometry(host->rect());
        host->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        host.reset();
        SheetTest::TearDown();
    }
    // A sidebar choice; the page left goes with the event loop's next turn.
    void go(Page page)
    {
        model->setPage(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class P>
    P* shown() const
    {
        return qobject_cast<P*>(pages->currentPage());
    }
    QWidget* readyPage(Page page) const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the pages dropped
        auto* holder = pages->findChild<QWidget*>(QStringLiteral("readyPages"));
        return holder ? holder->findChild<QWidget*>(QStringLiteral("page.") + app::Pages::rawValue(page),
                                                   Qt::FindDirectChildrenOnly)
                      : nullptr;
    }
    // What a page shows and reads out as texts, in no order.
    static QStringList textsOf(const QWidget* page)
    {
        QStringList texts;
        QList<const QWidget*> widgets{page};
        for (const QWidget* w : page->findChildren<QWidget*>()) widgets.append(w);
        for (const QWidget* w : widgets) {
            texts << w->accessibleName() << w->toolTip();
            if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        }
        texts.removeAll(QString());
        texts.sort();
        return texts;
    }
    // Whether the fade running now ends on the page as it stands: its last frame, just before the
    // end and past full opacity (the new page's picture alone), is the page drawn once laid out.
    ::testing::AssertionResult fadeEndsOnThePage() const
    {
        // On the page background, as the fade's pictures are drawn.
        const auto picture = [&](QWidget* widget) {
            QImage image(pages->size(), QImage::Format_RGB32);
            image.fill(ui::PaintContext::current(pages).color(ui::DesignTokens::pageBackground()));
            widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        auto* fade = pages->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        auto* pictures = pages->findChild<QWidget*>(QStringLiteral("pageFade"));
        if (!fade || !pictures || fade->state() != QAbstractAnimation::Running)
            return ::testing::AssertionFailure() << "the switch did not fade";
        fade->pause();
        fade->setEndValue(2.0);
        fade->setCurrentTime(fade->duration() - 1);
        const QImage lastFrame = picture(pictures);
        fade->setCurrentTime(fade->duration());
        fade->setEndValue(1.0);
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (picture(pages->currentPage()) == lastFrame) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the fade's last frame is not the page";
    }
    // The page area as the window's frame holds it (what the screen shows) once what is due is
    // painted.
    QImage pageAreaOnScreen() const
    {
        QCoreApplication::processEvents();
        QBackingStore* backing = host->backingStore();
        QImage area;
        backing->beginPaint(QRegion());
        if (QPaintDevice* device = backing->paintDevice(); device && device->devType() == QInternal::Image)
            area = static_cast<const QImage*>(device)->copy(pages->geometry()).convertToFormat(QImage::Format_RGB32);
        backing->endPaint();
        return area;
    }
    QVariantAnimation* fade() const { return pages->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly); }
    void drawnHiddenAsShown(QWidget& holder);
    static bool holdsChanges(const QWidget* page)
    {
        const auto* scaffold = qobject_cast<const features::PageScaffold*>(page);
        return scaffold && scaffold->heldChanges()->holds();
    }
    static QStringList historyIDs(const TransactionsPage& page)
    {
        QStringList ids;
        for (const auto& day : page.history().days)
            for (const auto& entry : day.entries) ids << entry.id();
        return ids;
    }

    std::unique_ptr<QWidget> host;
    PageContainer* pages = nullptr;
};

}  // namespace

TEST_F(PageSwitch, APageLeftWaitsMadeAheadAndStartsAfresh)
{
    WalletPage* first = shown<WalletPage>();
    ASSERT_NE(first, nullptr);
    first->select(QStringLiteral("amex"));
    ASSERT_EQ(first->selectedID(), QStringLiteral("amex"));

    go(Page::transactions);
    EXPECT_FALSE(pages->hasReadyPage(Page::creditCards));  // nothing is made during the switch
    pages->prepareReadyPages();
    ASSERT_TRUE(pages->hasReadyPage(Page::creditCards));
    QWidget* ready = readyPage(Page::creditCards);
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->isVisible());

    go(Page::creditCards);
    EXPECT_EQ(pages->currentPage(), ready);
    EXPECT_TRUE(ready->isVisible());
    EXPECT_EQ(ready->parentWidget(), pages);
    ASSERT_NE(shown<WalletPage>(), nullptr);
    EXPECT_EQ(shown<WalletPage>()->selectedID(), std::nullopt);  // the choice of the last visit is gone
    EXPECT_FALSE(pages->hasReadyPage(Page::creditCards));

    // A switch itself changes nothing a page reads: the pages waiting stay.
    pages->prepareReadyPages();
    ASSERT_TRUE(pages->hasReadyPage(Page::transactions));
    go(Page::debitCards);
    EXPECT_TRUE(pages->hasReadyPage(Page::transactions));

    // Once the fade is over and things are quiet, the pages left are made by themselves.
    EXPECT_TRUE(eventually([&] {
        return pages->hasReadyPage(Page::creditCards) && pages->hasReadyPage(Page::transactions);
    }));
    EXPECT_FALSE(pages->hasReadyPage(Page::debitCards));
}

// Paints and layout requests the shown window takes while it is installed: those of its shown
// widgets, not the drawings of a hidden page into a picture.
class ShownWindowWork : public QObject {
public:
    explicit ShownWindowWork(const QWidget* window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownWindowWork() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList taken;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::LayoutRequest) return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->window() == m_window && widget->isVisible())
            taken << QStringLiteral("%1 %2#%3")
                         .arg(event->type() == QEvent::Paint ? u"paint" : u"layout",
                              QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        return false;
    }

private:
    const QWidget* m_window;
};

// Making a page ahead happens while another is shown: it must not lay out or paint the window shown
// (a frame of the whole window late after every switch), and its picture is the page as it stands.
TEST_F(PageSwitch, MakingPagesAheadLeavesTheShownWindowAlone)
{
    auto* fade = pages->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(fade, nullptr);
    const auto settle = [&] {
        if (fade->state() != QAbstractAnimation::Stopped) fade->setCurrentTime(fade->duration());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    const QList<Page> visits{Page::transactions, Page::budget, Page::bills, Page::debitCards};
    for (const Page page : visits) {
        SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
        go(page);
        settle();
        ShownWindowWork work(host.get());
        pages->prepareReadyPages();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(work.taken, QStringList());
    }
    for (const Page page : {Page::creditCards, Page::transactions, Page::bills}) {
        SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
        ASSERT_TRUE(pages->hasReadyPage(page));
        go(page);
        EXPECT_TRUE(fadeEndsOnThePage());
        settle();
    }
}

// Every page shown while the language changes shows the new language's texts at once, as a page
// made in that language does.
TEST_F(PageSwitch, ThePageShownFollowsALanguageChangeAtOnce)
{
    auto& language = locale::LanguageStore::shared();
    for (const Page page : app::Pages::sidebarOrder()) {
        SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
        language.setLanguage(locale::AppLanguage::en);
        go(page);
        const QStringList english = textsOf(pages->currentPage());
        language.setLanguage(locale::AppLanguage::id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList shown = textsOf(pages->currentPage());
        std::unique_ptr<QWidget> fresh(features::makePage(page, areaContext(), store(), nullptr));
        EXPECT_EQ(shown, textsOf(fresh.get()));
        EXPECT_NE(shown, english);
    }
}

// A change while a page waits shows at the next visit. A change of the document keeps the page made
// ahead: it does nothing with the change while hidden (its figures stay those of before) and catches
// up when it is shown. Any other change it read when it was made drops it at once, and the visit
// (right after the change, or after the page was made again) shows the change.
TEST_F(PageSwitch, AChangeWhileAPageWaitsShowsAtTheNextVisit)
{
    struct Case {
        const char* name;
        Page page;
        Page elsewhere;
        bool ofTheDocument;
        // the page shown while the change is made
        std::function<void(store::AppDataStore&, QWidget*)> change;
        std::function<bool(QWidget*)> shows;
    };
    const QList<Case> cases{
        {"a card added", Page::creditCards, Page::transactions, true,
         [](store::AppDataStore& store, QWidget*) {
             model::AppData document = *store.state();
             document.creditLines.append(testlite::card("citi"));
             store.replaceState(document);
         },
         [](QWidget* page) {
             // The cards the page drew, not the lines it would read now.
             if (!qobject_cast<WalletPage*>(page)) return false;
             for (const auto* tile : page->findChildren<features::WalletCardTile*>())
                 if (tile->line().id == QStringLiteral("citi")) return true;
             return false;
         }},
        {"an entry added", Page::transactions, Page::creditCards, true,
         [](store::AppDataStore& store, QWidget*) {
             model::AppData document = *store.state();
             document.spendingEntries.append(testlite::entry("e2", 70'000));
             store.replaceState(document);
         },
         [](QWidget* page) {
             const auto* spending = qobject_cast<TransactionsPage*>(page);
             return spending && historyIDs(*spending).contains(QStringLiteral("e2"));
         }},
        {"an expense of a budgeted category added", Page::budget, Page::transactions, true,
         [](store::AppDataStore& store, QWidget*) {
             model::AppData document = *store.state();
             model::SpendingEntry taxi = testlite::entry("e3", 70'000);
             taxi.category = QStringLiteral("transportation");
             document.spendingEntries.append(taxi);
             store.replaceState(document);
         },
         [](QWidget* page) {
             const auto* budget = qobject_cast<BudgetPage*>(page);
             if (!budget) return false;
             for (const auto& row : budget->figures().rows)
                 if (row.key == QStringLiteral("transportation")) return row.spent == 70'000;
             return false;
         }},
        {"the wallet order chosen on another wallet page", Page::creditCards, Page::debitCards, false,
         [](store::AppDataStore&, QWidget* shown) {
             auto* debit = qobject_cast<WalletPage*>(shown);
             ASSERT_NE(debit, nullptr);
             debit->setSort(model::cards::WalletSort::name);
         },
         [](QWidget* page) {
             const auto* wallet = qobject_cast<WalletPage*>(page);
             return wallet && wallet->preferences().sort == model::cards::WalletSort::name;
         }},
    };
    for (const bool madeAgain : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (madeAgain ? ", made again before the visit" : ", visited at once"));
            install(householdDocument());
            platform::UserDefaults::standard().setString(app::WalletPreferenceKeys::sort,
                                                         model::cards::walletRawValue(model::cards::WalletSort::mostUsed));
            go(c.page);
            go(c.elsewhere);
            pages->prepareReadyPages();
            ASSERT_TRUE(pages->hasReadyPage(c.page));
            const QPointer<QWidget> waiting = readyPage(c.page);
            ASSERT_FALSE(c.shows(waiting));

            c.change(store(), pages->currentPage());
            if (c.ofTheDocument) {
                EXPECT_TRUE(pages->hasReadyPage(c.page));
                ASSERT_EQ(readyPage(c.page), waiting);
                EXPECT_FALSE(c.shows(waiting));  // nothing worked out for no one
                EXPECT_TRUE(holdsChanges(waiting));
            } else {
                EXPECT_FALSE(pages->hasReadyPage(c.page));
            }
            if (madeAgain) {
                pages->prepareReadyPages();
                EXPECT_TRUE(pages->hasReadyPage(c.page));
            }
            go(c.page);
            if (c.ofTheDocument) { EXPECT_EQ(pages->currentPage(), waiting); }
            EXPECT_TRUE(c.shows(pages->currentPage()));
            EXPECT_FALSE(holdsChanges(pages->currentPage()));
        }
    }
}

// The picture that the fade shows of a page made ahead is drawn while the page is hidden: laid out
// as showing it would, it is the page as it stands once shown, for every page, hidden in the window
// shown or in a hidden window of its own (where the page area draws its pages made ahead).
TEST_F(PageSwitch, APageDrawnHiddenIsDrawnAsItStandsShown)
{
    QWidget inWindow(host.get());
    inWindow.hide();
    QWidget ownWindow(host.get(), Qt::Window);
    ownWindow.resize(pages->size());
    ownWindow.hide();
    for (QWidget* holder : {&inWindow, &ownWindow}) drawnHiddenAsShown(*holder);
}

void PageSwitch::drawnHiddenAsShown(QWidget& holder)
{
    SCOPED_TRACE(holder.isWindow() ? "in a window of its own" : "in the window shown");
    const QSize size = pages->size();
    const auto picture = [&](QWidget* page) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        page->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    for (const Page page : app::Pages::allCases()) {
        SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
        std::unique_ptr<QWidget> made(features::makePage(page, areaContext(), store(), &holder));
        made->setGeometry(QRect(QPoint(), size));
        features::layOutHiddenPage(made.get());
        const QImage hidden = picture(made.get());
        made->setParent(pages);
        made->setGeometry(QRect(QPoint(), size));
        made->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(picture(made.get()) == hidden);
    }
}

// A page made at the switch is laid out to where it will stand before the fade draws it, so the
// fade's last frame is the page itself and the fade ends without a jump, on every page.
TEST_F(PageSwitch, AFadeEndsOnThePageAsItStands)
{
    for (const Page page : app::Pages::sidebarOrder()) {
        if (page == pages->shownPage()) continue;
        SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
        ASSERT_FALSE(pages->hasReadyPage(page));  // first visits: every page is made at the switch
        go(page);
        EXPECT_TRUE(fadeEndsOnThePage());
    }
}

// Every page left waits made ahead, but only the ones left last wait with their picture (each is
// the whole page area): a page left longer ago is drawn at its switch and fades in as it stands, and
// the pictures follow the pages left since.
TEST_F(PageSwitch, OnlyThePagesLeftLastWaitWithTheirPictures)
{
    const QList<Page> order = app::Pages::sidebarOrder();
    ASSERT_EQ(pages->shownPage(), order.first());
    ASSERT_GT(order.size(), PageContainer::kPicturedReadyPages + 2);
    for (const Page page : order.mid(1)) go(page);
    go(order.first());
    pages->prepareReadyPages();
    // Left last: the last page of the round, then the one before it.
    const auto pictured = [&](const QList<Page>& expected) {
        for (const Page page : order) {
            if (page == pages->shownPage()) continue;
            SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
            EXPECT_TRUE(pages->hasReadyPage(page));
            EXPECT_EQ(pages->hasReadyPicture(page), expected.contains(page));
        }
    };
    pictured(order.mid(order.size() - PageContainer::kPicturedReadyPages));

    const Page leftLongAgo = order[1];
    ASSERT_FALSE(pages->hasReadyPicture(leftLongAgo));
    QWidget* waiting = readyPage(leftLongAgo);
    go(leftLongAgo);
    EXPECT_EQ(pages->currentPage(), waiting);  // the page made ahead, only its picture drawn now
    EXPECT_TRUE(fadeEndsOnThePage());
    pages->prepareReadyPages();
    QList<Page> now{order.first()};
    now += order.mid(order.size() - PageContainer::kPicturedReadyPages + 1);
    pictured(now);
}

// A change of the document while every page waits made ahead: each page holds it instead of working
// it out for no one to see, and shows it when visited, the fade's last frame being the page as it
// stands with the change.
TEST_F(PageSwitch, PagesWaitingHoldAChangeAndFadeInWithIt)
{
    for (const Page page : app::Pages::sidebarOrder()) go(page);
    go(Page::creditCards);
    pages->prepareReadyPages();
    model::AppData document = *store().state();
    model::SpendingEntry taxi = testlite::entry("e9", 90'000);
    taxi.category = QStringLiteral("transportation");
    document.spendingEntries.append(taxi);
    document.creditLines.append(testlite::card("citi"));
    store().replaceState(document);

    auto* holder = pages->findChild<QWidget*>(QStringLiteral("readyPages"));
    ASSERT_NE(holder, nullptr);
    const auto waiting = holder->findChildren<features::PageScaffold*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(waiting.size(), app::Pages::sidebarOrder().size() - 1);
    for (const features::PageScaffold* page : waiting) EXPECT_TRUE(page->heldChanges()->holds()) << page->objectName().toStdString();

    for (const Page page : app::Pages::sidebarOrder()) {
        if (page == pages->shownPage()) continue;
        SCOPED_TRACE(app::Pages::rawValue(page).toStdString());
        ASSERT_TRUE(pages->hasReadyPage(page));
        go(page);
        EXPECT_FALSE(holdsChanges(pages->currentPage()));
        if (const auto* spending = shown<TransactionsPage>()) { EXPECT_TRUE(historyIDs(*spending).contains(QStringLiteral("e9"))); }
        EXPECT_TRUE(fadeEndsOnThePage());
    }
}

// What the screen shows through a fade: first the page left, exactly as it was on screen, then
// the two pictures mixed, and, however the fade ends (played out, the page area resized, motion
// reduced), the new page painted in place, as the same page made afresh draws. The fade's first
// frame leaves the pixels of the page left where they are, and the page under the fade is painted
// only once the fade is over.
TEST_F(PageSwitch, TheScreenShowsThePageLeftThenTheNewPage)
{
    // On the window's own background, which the page area leaves showing.
    const auto madeAfresh = [&](Page page) {
        std::unique_ptr<QWidget> made(features::makePage(page, areaContext(), store(), nullptr));
        made->setGeometry(QRect(QPoint(), pages->size()));
        features::layOutHiddenPage(made.get());
        QImage image(pages->size(), QImage::Format_RGB32);
        image.fill(host->palette().color(QPalette::Window));
        made->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const auto resized = [&] { pages->resize(pages->width() - 40, pages->height()); };
    const auto reduced = [&] { locale::AmountDisplayStore::shared().setReduceMotion(true); };
    const auto played = [&] { fade()->setCurrentTime(fade()->duration()); };
    const struct {
        const char* ending;
        std::function<void()> end;
    } endings[]{{"played out", played}, {"the page area resized", resized}, {"motion reduced", reduced}};
    Page next = Page::transactions;
    for (const auto& c : endings) {
        SCOPED_TRACE(c.ending);
        pages->setGeometry(host->rect());
        const QImage left = pageAreaOnScreen();
        go(next);
        ASSERT_EQ(fade()->state(), QAbstractAnimation::Running);
        fade()->pause();
        EXPECT_EQ(pageAreaOnScreen(), left);
        fade()->setCurrentTime(fade()->duration() / 2);
        const QImage halfway = pageAreaOnScreen();
        QImage mixed(pages->size(), QImage::Format_RGB32);
        pages->findChild<QWidget*>(QStringLiteral("pageFade"))->render(&mixed);
        EXPECT_EQ(halfway, mixed);
        c.end();
        EXPECT_EQ(pageAreaOnScreen(), madeAfresh(next));
        locale::AmountDisplayStore::shared().setReduceMotion(false);
        next = next == Page::transactions ? Page::budget : Page::transactions;
    }
}

// A widget of the window that comes over the page area during a fade, half transparent (a sheet's
// dimming), and then goes: every frame on screen is the fade's frame under it while it is there,
// and the fade's frame alone once it has gone.
TEST_F(PageSwitch, AFadeUnderAWidgetOfTheWindowShowsItsFramesWhole)
{
    const QColor dim(20, 20, 60, 110);
    go(Page::transactions);
    ASSERT_EQ(fade()->state(), QAbstractAnimation::Running);
    fade()->pause();
    auto* pictures = pages->findChild<QWidget*>(QStringLiteral("pageFade"));
    std::unique_ptr<QWidget> veil;
    // In eighths of the fade, with the widget over the page area or not.
    const struct {
        int eighths;
        bool veiled;
    } steps[]{{2, false}, {4, true}, {5, true}, {6, false}, {7, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.eighths);
        if (step.veiled && !veil) {
            veil = std::make_unique<QWidget>(host.get());
            QPalette palette = veil->palette();
            palette.setColor(QPalette::Window, dim);
            veil->setPalette(palette);
            veil->setAutoFillBackground(true);
            veil->setGeometry(pages->geometry());
            veil->show();
        } else if (!step.veiled) {
            veil.reset();
        }
        fade()->setCurrentTime(fade()->duration() * step.eighths / 8);
        QImage frame(pages->size(), QImage::Format_RGB32);
        pictures->render(&frame);
        if (step.veiled) QPainter(&frame).fillRect(frame.rect(), dim);
        EXPECT_EQ(pageAreaOnScreen(), frame);
    }
}

// On an X display the display draws the fade's steps itself: the screen shows the two pictures
// mixed (to one level of a channel) while the window's frame still holds the page left, a part of
// the window over the page area shows over the step the window paints under it, and the fade's
// end shows the new page as the window paints it.
TEST_F(PageSwitch, OnAnXDisplayTheDisplayDrawsTheFadesSteps)
{
    if (!testsupport::onPrivateDisplay()) return;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const auto onDisplay = [&] {
        // What is due painted and sent, the paints asked for while painting too.
        QCoreApplication::processEvents();
        pageAreaOnScreen();
        return testsupport::displayedPixels(*host->windowHandle(), pages->geometry());
    };
    using testsupport::farthestChannel;
    auto* pictures = pages->findChild<QWidget*>(QStringLiteral("pageFade"));
    const auto step = [&] {
        QImage frame(pages->size(), QImage::Format_RGB32);
        pictures->render(&frame);
        return frame;
    };
    const QImage left = pageAreaOnScreen();
    EXPECT_EQ(onDisplay(), left);
    go(Page::transactions);
    ASSERT_EQ(fade()->state(), QAbstractAnimation::Running);
    fade()->pause();
    EXPECT_EQ(onDisplay(), left);  // the first frame
    fade()->setCurrentTime(fade()->duration() / 2);
    EXPECT_LE(farthestChannel(onDisplay(), step()), 1);
    EXPECT_EQ(pageAreaOnScreen(), left) << "this thread mixed the step into the window's frame";

    const QColor dim(20, 20, 60, 110);
    QWidget veil(host.get());
    QPalette palette = veil.palette();
    palette.setColor(QPalette::Window, dim);
    veil.setPalette(palette);
    veil.setAutoFillBackground(true);
    const QRect veiled(pages->geometry().topLeft(), QSize(pages->width() / 2, pages->height()));
    veil.setGeometry(veiled);
    veil.show();
    onDisplay();  // the veil drawn over the step it came on
    fade()->setCurrentTime(fade()->duration() * 3 / 4);
    QImage expected = step();
    QPainter(&expected).fillRect(QRect(QPoint(), veiled.size()), dim);
    const QImage shown = onDisplay();
    EXPECT_EQ(shown.copy(QRect(QPoint(), veiled.size())), expected.copy(QRect(QPoint(), veiled.size())));
    const QRect open(QPoint(veiled.width(), 0), QSize(pages->width() - veiled.width(), pages->height()));
    EXPECT_LE(farthestChannel(shown.copy(open), expected.copy(open)), 1);
    veil.hide();

    fade()->setCurrentTime(fade()->duration());
    const QImage ended = pageAreaOnScreen();
    EXPECT_NE(ended, left);
    EXPECT_EQ(onDisplay(), ended);
}

// Between the switch and the fade's first frame the page area moves in the window, or something
// draws over it on the window's frame: that first frame draws the page left, where it stands.
TEST_F(PageSwitch, AFadesFirstFrameDrawsThePageLeftWhenTheFrameNoLongerHoldsIt)
{
    const auto moved = [&] { pages->move(24, 0); };
    const auto drawnOver = [&] {
        QBackingStore* backing = host->backingStore();
        const QRect strip(pages->x() + 40, pages->y() + 301, 200, 16);  // a line of text
        backing->beginPaint(strip);
        QPainter painter(backing->paintDevice());
        painter.fillRect(strip, Qt::magenta);
        painter.end();
        backing->endPaint();
    };
    const struct {
        const char* between;
        std::function<void()> happens;
    } cases[]{{"the page area moved", moved}, {"the frame drawn over", drawnOver}};
    Page next = Page::bills;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.between);
        pages->setGeometry(host->rect().adjusted(0, 0, -24, 0));
        const QImage left = pageAreaOnScreen();
        go(next);
        ASSERT_EQ(fade()->state(), QAbstractAnimation::Running);
        fade()->pause();
        c.happens();
        EXPECT_EQ(pageAreaOnScreen(), left);
        fade()->setCurrentTime(fade()->duration());
        next = Page::budget;
    }
}

}  // namespace pageSwitchTest
