#include "ui/controls/KeyboardReach.h"
#include "ui/page/PageFrame.h"

#include "interface/AppEvents.h"
#include "interface/WindowNavigation.h"
#include "interface/PriceQuotes.h"
#include "ui/page/AddMenuButton.h"
#include "ui/page/HeldChanges.h"
#include "ui/page/PageFade.h"
#include "ui/page/Registry.h"
#include "ui/page/services/CurrencyServices.h"
#include "interface/AreaContext.h"
#include "platform/ColorScheme.h"
#include "platform/PhaseProbe.h"
#include "platform/SoftAssert.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "locale/LanguageStore.h"
#include "currency/FxContext.h"
#include "platform/UserDefaults.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QMetaMethod>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using app::Page;

// ---- PageTitle

PageTitle::PageTitle(const QString& title, QWidget* parent)
    : ui::ThemedLabel(title, T::typeSize::pageTitle, ui::FontWeight::bold, T::inkPrimary(), parent)
{
    setObjectName(QStringLiteral("pageTitle"));
    setTracking(-0.3);
    setContentsMargins(T::spacing::s, 0, 0, 0);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// ---- PageScaffold

namespace {

// One item as wide as the room allows up to a maximum, centred in wider room.
class CentredColumnLayout : public QLayout {
public:
    CentredColumnLayout(int maxWidth, QWidget* parent) : QLayout(parent), m_maxWidth(maxWidth)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~CentredColumnLayout() override { delete m_item; }

    void addItem(QLayoutItem* item) override
    {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override { return index == 0 ? std::exchange(m_item, nullptr) : nullptr; }
    QSize sizeHint() const override { return m_item ? m_item->sizeHint() : QSize(); }
    QSize minimumSize() const override { return m_item ? m_item->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return m_item ? m_item->heightForWidth(std::min(width, m_maxWidth)) : 0; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item) return;
        const int width = std::min(rect.width(), m_maxWidth);
        m_item->setGeometry(QRect(rect.left() + (rect.width() - width) / 2, rect.top(), width, rect.height()));
    }

private:
    int m_maxWidth;
    QLayoutItem* m_item = nullptr;
};

}  // namespace

PageScaffold::PageScaffold(const QString& title, app::WindowNavigation& navigation, app::AppEvents& events,
                           QWidget* parent)
    : QWidget(parent), m_held(new HeldChanges(this))  // the first child, so the first to go
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pageToolbar"));
    toolbar->setFixedHeight(T::pageFrame::toolbarHeight);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(kSidePadding - T::spacing::s, T::spacing::ml, kSidePadding - T::spacing::m, T::spacing::s);
    bar->setSpacing(T::spacing::m);
    m_title = new PageTitle(title, toolbar);
    bar->addWidget(m_title, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(T::spacing::m);
    bar->addLayout(m_trailing);
    m_addMenu = new AddMenuButton(navigation, events, toolbar);
    bar->addWidget(m_addMenu, 0, Qt::AlignVCenter);
    outer->addWidget(toolbar);

    m_scroll = new QScrollArea(this);
    ui::scrollToContentStops(m_scroll);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* canvas = new QWidget;
    m_column = new QWidget(canvas);
    m_content = new QVBoxLayout(m_column);
    m_content->setContentsMargins(kSidePadding, T::spacing::m, kSidePadding, T::spacing::xxxl);
    m_content->setSpacing(T::pageFrame::contentSpacing);
    auto* centre = new CentredColumnLayout(kMaxWidth, canvas);
    centre->addWidget(m_column);
    m_scroll->setWidget(canvas);
    canvas->setAutoFillBackground(false);  // setWidget turned it on
    // The canvas and the column paint nothing of their own: when the content grows or shrinks
    // (a tile taller by one line) only the strip that appears is painted, not the whole view.
    canvas->setAttribute(Qt::WA_StaticContents);
    m_column->setAttribute(Qt::WA_StaticContents);
    outer->addWidget(m_scroll, 1);
}

void PageScaffold::addTrailing(QWidget* control) { m_trailing->addWidget(control, 0, Qt::AlignVCenter); }

void PageScaffold::addContent(QWidget* content, int stretch) { m_content->addWidget(content, stretch); }

// ---- Pages

namespace {

QString emptyStateSymbol(Page page) { return app::Pages::icon(page); }

// Counts the layout requests the application delivers while it is installed.
class LayoutRequestCount : public QObject {
public:
    LayoutRequestCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutRequestCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int taken = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) ++taken;
        return false;
    }
};

// Takes the layout requests waiting, and those that laying out posts in turn: a pass leaves the
// requests it posted to the next (a scroll area settles its scroll bar once its content has its
// height, a tile a line taller asks its row again), so one pass may leave a page a few pixels from
// where it will stand. A few passes settle any page; the bound keeps a widget that asks again on
// every layout from holding the switch.
void settlePostedLayouts()
{
    constexpr int kMaxPasses = 6;
    LayoutRequestCount count;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        count.taken = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (count.taken == 0) break;
    }
}

}  // namespace

QWidget* makePage(Page page, app::AreaContext& context, app::DocumentView& store, QWidget* parent)
{
    if (const auto* make = context.areas().page(page)) return (*make)(context, store, parent);
    auto* placeholder = new PlaceholderPage(page, context.navigation(), context.events(), parent);
    // The currency holdings sheet belongs to the assets page; until that page exists its frame
    // carries the button, so the sheet stays within reach.
    if (page == Page::assets) {
        auto* currencies = new ui::PNCapsuleButton(
            locale::localize(u"currency.currencies"),
            ui::PNCapsuleButtonStyle{ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, placeholder);
        currencies->setObjectName(QStringLiteral("assets.currencies"));
        QPointer<app::AppEvents> alive(&context.events());
        QPointer<app::DocumentView> storeRef(&store);
        auto shown = std::make_shared<QPointer<QDialog>>();
        app::AreaContext* lent = &context;
        QObject::connect(currencies, &QAbstractButton::clicked, placeholder, [placeholder, alive, lent, storeRef, shown] {
            if (!alive || !storeRef || *shown) return;
            const CurrencyServices* currencies = lent->services().currency();
            PENNROOK_ASSERT(currencies, return);
            *shown = currencies->openHoldings(*lent, *storeRef, placeholder);
        });
        placeholder->addTrailing(currencies);
    }
    return placeholder;
}

void layOutHiddenPage(QWidget* page)
{
    // A part hidden or shown inside a page that was never shown only posts a layout request to its
    // own parent: the layouts around it keep the sizes they measured before. Measured afresh here,
    // the page lays out as it will stand once shown.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (QLayout* layout = w->layout()) layout->invalidate();
    if (QLayout* layout = page->layout()) layout->invalidate();
    // Qt sends a hidden widget its pending resizes only when it is drawn, and a scroll area settles
    // its scroll bars on the layout requests that follow: one pixel drawn, then those requests.
    QImage probe(1, 1, QImage::Format_RGB32);
    page->render(&probe, QPoint(), QRegion(0, 0, 1, 1), QWidget::DrawChildren);
    settlePostedLayouts();
}

PlaceholderPage::PlaceholderPage(Page page, app::WindowNavigation& navigation, app::AppEvents& events, QWidget* parent)
    : PageScaffold(app::Pages::title(page), navigation, events, parent)
{
    setObjectName(QStringLiteral("page.") + app::Pages::rawValue(page));
    m_empty = new EmptyState(emptyStateSymbol(page),
                             locale::localize(u"mac.pageComingTitle", {{u"page", app::Pages::title(page)}}),
                             locale::localize(u"mac.pageComingBody"), this);
    m_empty->setMinimumHeight(T::pageFrame::comingSoonMinHeight);
    addContent(m_empty, 1);
}

// ---- PageContainer

// A page made ahead: the page, hidden, and its picture at the page area's size, for the day it was
// made on (a page reads "today" when it is made).
struct PageContainer::ReadyPage {
    QPointer<QWidget> page;
    QImage picture;
    QDate day;
};

// The pages made ahead wait hidden in the page area, each made, laid out and drawn first in a
// hidden window of its own that is never shown. Laying out and drawing a hidden page touches the
// whole window it sits in: Qt lays out every widget of that window and sends the page's parts their
// pending resizes as if they were shown, and a scroll bar that takes its range then marks its place
// on screen for painting. In the page area's window that was a frame of the window shown, drawn
// again late after every switch; in a window of its own nothing on screen is touched. A page drawn
// moves to the page area's window at once, still hidden, so that the switch that shows it moves it
// within one window (between windows Qt walks the whole focus chain of the one it leaves).
class PageContainer::ReadyPages {
public:
    explicit ReadyPages(QWidget* container) : holder(new QWidget(container)), drawing(new QWidget)
    {
        holder->setObjectName(QStringLiteral("readyPages"));
        holder->hide();
        drawing->setObjectName(QStringLiteral("readyPageDrawing"));
        // The page area's font and palette, as the pages have once they wait in it.
        drawing->setAttribute(Qt::WA_WindowPropagation);
        drawing->setParent(container, Qt::Window);
        drawing->hide();
    }
    QWidget* holder;
    QWidget* drawing;
    QHash<Page, ReadyPage> pages;
};

namespace {

// Quiet enough to make a page ahead (each costs about a frame): a moment after a switch's fade, and
// after a change once the motion it may have started (a spring lasts 0.7 s) is over.
constexpr int kReadyPagesDelayMs = 250;
constexpr int kReadyPagesAfterAChangeMs = 1000;

}  // namespace

PageContainer::PageContainer(app::AreaContext& context, app::DocumentView& store, QWidget* parent)
    : QWidget(parent), m_context(context), m_store(store), m_shown(context.navigation().page()), m_fade(new QVariantAnimation(this)),
      m_pictures(new PageFade(this)), m_ready(std::make_unique<ReadyPages>(this)), m_prepare(new QTimer(this))
{
    setObjectName(QStringLiteral("pageContainer"));
    const ui::MotionToken& motion = T::quickEase();
    m_fade->setDuration(motion.durationMs);
    m_fade->setEasingCurve(motion.curve);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, m_pictures,
            [this](const QVariant& v) { m_pictures->setProgress(v.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, m_pictures, [this] {
        m_pictures->clear();
        uncoverPage();
        prepareLater(kReadyPagesDelayMs);
    });
    m_prepare->setSingleShot(true);
    connect(m_prepare, &QTimer::timeout, this, [this] {
        // The fade draws first; its end asks again.
        if (!isFading() && (m_pictures->prepare(pictureSize()) || prepareOneReadyPage())) prepareLater(0);
    });
    show(m_context.navigation().page(), false);
    connect(&m_context.events(), &app::AppEvents::pageChanged, this, [this](Page page) { show(page, !ui::Theme::shared().reduceMotion()); });
    // Motion reduced during a fade: the fade jumps to its end.
    const auto finishIfReduced = [this] {
        if (ui::Theme::shared().reduceMotion()) finishFade();
    };
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::reduceMotionChanged, this, finishIfReduced);
    connect(&platform::ColorScheme::shared(), &platform::ColorScheme::animationsEnabledChanged, this, finishIfReduced);

    // Whatever a page may read when it is made, but does not follow. These connections come before
    // any page made ahead connects to the same signals, so a page made ahead is gone before it
    // would follow the change. The account signed in or out reaches the pages through the model's
    // account change. The document is followed: a page waiting holds its changes until it is shown.
    m_inputs.append(&m_store);
    // Nor do the sheet and form the window shows: no page reads them, and opening the add sheet
    // (and closing it after its save) would otherwise make every page waiting again.
    dropReadyPagesOn(m_context.events(), {QByteArrayLiteral("pageChanged"), QByteArrayLiteral("sheetChanged"),
                               QByteArrayLiteral("showAddTransactionChanged"), QByteArrayLiteral("addFormChanged"),
                               QByteArrayLiteral("captureChanged"), QByteArrayLiteral("editingCardChanged"),
                               QByteArrayLiteral("editingAssetChanged"), QByteArrayLiteral("settingsSectionChanged")});
    dropReadyPagesOn(platform::UserDefaults::standard());
    dropReadyPagesOn(platform::UserDefaults::appGroup());
    dropReadyPagesOn(ui::Theme::shared());
    dropReadyPagesOn(platform::ColorScheme::shared());
    dropReadyPagesOn(locale::AmountDisplayStore::shared());
    dropReadyPagesOn(locale::LanguageStore::shared());
    dropReadyPagesOn(currency::FxContext::shared());
    dropReadyPagesOn(app::PriceQuotes::shared());
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &PageContainer::remakeShownPage);
}

PageContainer::~PageContainer() = default;

bool PageContainer::isFading() const { return m_fade->state() != QAbstractAnimation::Stopped; }

void PageContainer::finishFade()
{
    stopFade();
    uncoverPage();
}

void PageContainer::stopFade()
{
    m_fade->stop();
    m_pictures->clear();
}

void PageContainer::uncoverPage()
{
    // Taken after the pictures have gone: their leaving marks the whole page area for painting,
    // so what each part asks for on the way is already asked.
    if (m_current && !m_current->updatesEnabled()) m_current->setUpdatesEnabled(true);
}

void PageContainer::dropReadyPagesOn(const QObject& source, const QList<QByteArray>& except)
{
    const QMetaObject* meta = source.metaObject();
    const QMetaMethod drop = staticMetaObject.method(staticMetaObject.indexOfSlot("dropReadyPages()"));
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod signal = meta->method(i);
        if (signal.methodType() != QMetaMethod::Signal || except.contains(signal.name())) continue;
        connect(&source, signal, this, drop);
    }
    m_inputs.append(&source);
}

void PageContainer::discard(QWidget* page)
{
    if (!page) return;
    // Later, since the change that drops it may come from inside the page; until then it follows
    // nothing, so a change does not draw pages no one will see.
    QList<QObject*> parts = page->findChildren<QObject*>();
    parts.append(page);
    for (const QPointer<const QObject>& source : std::as_const(m_inputs))
        if (source)
            for (QObject* part : std::as_const(parts)) QObject::disconnect(source, nullptr, part, nullptr);
    page->deleteLater();
}

void PageContainer::dropReadyPages()
{
    // A page being made may write what it reads (a preference it fills in); that is no change.
    if (m_preparing) return;
    if (!m_ready->pages.isEmpty()) {
        for (const ReadyPage& ready : std::as_const(m_ready->pages)) discard(ready.page);
        m_ready->pages.clear();
    }
    if (!m_left.isEmpty()) prepareLater(kReadyPagesAfterAChangeMs);
}

bool PageContainer::hasReadyPage(Page page) const
{
    const auto found = m_ready->pages.constFind(page);
    return found != m_ready->pages.cend() && found->page && (!picturedAhead(page) || pictureFits(found->picture));
}

bool PageContainer::hasReadyPicture(Page page) const
{
    const auto found = m_ready->pages.constFind(page);
    return found != m_ready->pages.cend() && found->page && pictureFits(found->picture);
}

bool PageContainer::picturedAhead(Page page) const
{
    int pictured = 0;
    for (auto it = m_left.crbegin(); it != m_left.crend() && pictured < kPicturedReadyPages; ++it) {
        if (*it == m_shown) continue;
        if (*it == page) return true;
        ++pictured;
    }
    return false;
}

PageContainer::ReadyPage PageContainer::takeReadyPage(Page page)
{
    ReadyPage ready = m_ready->pages.take(page);
    if (ready.page && ready.day != m_store.dayClock().today()) {
        discard(ready.page);
        return {};
    }
    return ready;
}

void PageContainer::prepareLater(int delayMs)
{
    if (m_left.isEmpty() && m_pictures->preparedFor(pictureSize())) return;
    // A wait already longer (after a change) is kept.
    m_prepare->start(std::max(delayMs, m_prepare->isActive() ? m_prepare->remainingTime() : 0));
}

bool PageContainer::prepareOneReadyPage()
{
    // A hidden page area (the administration console, the lock) makes nothing; showing it asks again.
    if (!isVisible() || size().isEmpty()) return false;
    int pictured = 0;
    for (auto it = m_left.crbegin(); it != m_left.crend(); ++it) {
        const Page page = *it;
        if (page == m_shown) continue;
        const bool withPicture = pictured++ < kPicturedReadyPages;
        ReadyPage& ready = m_ready->pages[page];
        // A page left longer ago waits without its picture, which its switch draws.
        if (!withPicture) ready.picture = QImage();
        if (ready.page && (!withPicture || pictureFits(ready.picture))) continue;
        m_preparing = true;
        // At the page area's size, so that drawing a page does not size its window to the page.
        m_ready->drawing->resize(size());
        if (!ready.page) {
            ready.page = makePage(page, m_context, m_store, m_ready->drawing);
            ready.day = m_store.dayClock().today();
        } else {
            ready.page->setParent(m_ready->drawing);
        }
        ready.page->setGeometry(rect());
        layOutHiddenPage(ready.page);
        if (withPicture) ready.picture = pictureOf(ready.page);
        ready.page->setParent(m_ready->holder);
        m_preparing = false;
        return true;
    }
    return false;
}

void PageContainer::prepareReadyPages()
{
    while (prepareOneReadyPage()) {}
}

QSize PageContainer::pictureSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

bool PageContainer::pictureFits(const QImage& picture) const
{
    return !picture.isNull() && picture.devicePixelRatio() == devicePixelRatioF() && picture.size() == pictureSize();
}

QImage PageContainer::pictureOf(QWidget* page, QImage into) const
{
    const qreal ratio = devicePixelRatioF();
    QImage picture = into.size() == pictureSize() && into.format() == QImage::Format_RGB32 ? std::move(into)
                                                                                          : QImage(pictureSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // The background: its first row, then copied into the others. The image's own fill hands an
    // area this large to worker threads, and waking them costs more than the writing.
    const QRgb background = ui::PaintContext::current(this).color(T::pageBackground()).rgb();
    if (picture.height() > 0) {
        auto* first = reinterpret_cast<QRgb*>(picture.scanLine(0));
        std::fill(first, first + picture.width(), background);
        const size_t rowBytes = size_t(picture.width()) * sizeof(QRgb);
        for (int y = 1; y < picture.height(); ++y) std::memcpy(picture.scanLine(y), first, rowBytes);
    }
    // Rendering first sends every widget under the page the move and resize it has pending, the
    // page's menus too, though they are windows of their own and hidden: a menu lays out all its
    // items on that resize, for nothing, since opening it sets its size and lays them out again.
    for (QMenu* menu : page->findChildren<QMenu*>()) {
        if (menu->isVisible() || menu->testAttribute(Qt::WA_WState_Created)) continue;
        menu->setAttribute(Qt::WA_PendingMoveEvent, false);
        menu->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    page->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

void PageContainer::show(Page page, bool animate)
{
    const Page left = m_shown;
    m_shown = page;
    const bool fade = animate && m_current && isVisible() && !size().isEmpty();
    // A fade under way gives its frame now, before its pictures go; the page left goes at once,
    // and waits for its deletion while the new page is made.
    QImage from = fade && m_pictures->isVisible() ? m_pictures->frame() : QImage();
    stopFade();
    const QPointer<QWidget> leaving = m_current;
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
        m_left.removeOne(left);
        m_left.append(left);
    }
    // Each visit shows a page that was never shown, so a page never shows the state of the one
    // before: made ahead and waiting hidden, or made now.
    ReadyPage ready = takeReadyPage(page);
    QWidget* next = ready.page;
    if (next) {
        next->setParent(this);
        // What changed while it waited it follows now, before it is laid out; its picture is of
        // the page as it was.
        if (const auto* scaffold = qobject_cast<PageScaffold*>(next); scaffold && scaffold->heldChanges()->catchUp())
            ready.picture = QImage();
    } else {
        next = makePage(page, m_context, m_store, this);
    }
    next->setGeometry(rect());
    m_current = next;
    next->show();
    // The pages made ahead after the page shown, so that a search of the window by name finds the
    // page shown first.
    m_ready->holder->raise();
    prepareLater(kReadyPagesDelayMs);
    if (!fade) return;
    // The new page laid out now, so that its picture is the page as it will stand.
    settlePostedLayouts();
    // Where the display draws fades, the pictures go straight into the memory it shares.
    QImage to = pictureFits(ready.picture) ? std::move(ready.picture) : pictureOf(next, m_pictures->pictureMemory(1, pictureSize()));
    if (from.isNull() && !leaving) return;
    m_pictures->start(std::move(from), std::move(to), [&](QImage into) { return pictureOf(leaving, std::move(into)); });
    // Under the opaque pictures until the fade ends, the page takes no repaints: every part just
    // shown has asked for one (Qt posts each a repaint of its own), and those would each be
    // measured against the pictures above it on the next frame, for nothing drawn. The fade's end
    // paints the page once, whole.
    next->setUpdatesEnabled(false);
    platform::PhaseProbe::Scope started("fade.start");
    m_fade->start();
}

void PageContainer::remakeShownPage()
{
    QWidget* old = m_current;
    if (!old) return;
    stopFade();
    QWidget* next = makePage(m_shown, m_context, m_store, this);
    next->setGeometry(rect());
    m_current = next;
    next->show();
    old->hide();
    discard(old);
    m_ready->holder->raise();
}

void PageContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pictures are of the old size: the fade ends where it was going, and the pages made ahead
    // are laid out and drawn again at the new size once the resizing is over.
    finishFade();
    if (m_current) m_current->setGeometry(rect());
    prepareLater(kReadyPagesDelayMs);
}

void PageContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    prepareLater(kReadyPagesDelayMs);
}

}  // namespace pennrook::features

#include "moc_PageFrame.cpp"
