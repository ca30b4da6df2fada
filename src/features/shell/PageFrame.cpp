/*
 * Gives a page its toolbar and its scrolling, centred column, and puts the model's current page on
 * screen. Factories sit in a table keyed by page number; makePage calls the wanted one, or builds
 * a placeholder when there is none. PageContainer listens for page changes, makes a new widget
 * through makePage, and either swaps it in at once or fades it in over the old one. Two pages are
 * alive during a fade and one animation drives both, so a running fade has to be ended before the
 * next begins.
 */
#include "features/shell/PageFrame.h"

#include "app/AppModel.h"
#include "features/currency/CurrencyDetailSheet.h"
#include "features/currency/CurrencyHoldingsSheet.h"
#include "features/currency/ExchangeRateSheet.h"
#include "features/shell/AddMenuButton.h"
#include "ui/Theme.h"
#include "ui/locale/Localize.h"

#include <QtCore/QHash>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using app::Page;

// ---- PageTitle

PageTitle::PageTitle(const QString& title, QWidget* parent)
    : ThemedLabel(title, 24, ui::FontWeight::bold, T::inkPrimary(), parent)
{
    setObjectName(QStringLiteral("pageTitle"));
    setTracking(-0.3);
    // The toolbar's left margin is kSidePadding - 6, so these 6 pixels put the title's text at
    // kSidePadding, in line with the content below.
    setContentsMargins(6, 0, 0, 0);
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
    // QLayout leaves its items to the subclass to delete. Deleting the item does not delete the
    // widget it wraps.
    ~CentredColumnLayout() override { delete m_item; }

    void addItem(QLayoutItem* item) override
    {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    // The item passes to the caller, who then owns it; clearing the member keeps the destructor
    // from deleting it a second time.
    QLayoutItem* takeAt(int index) override { return index == 0 ? std::exchange(m_item, nullptr) : nullptr; }
    QSize sizeHint() const override { return m_item ? m_item->sizeHint() : QSize(); }
    QSize minimumSize() const override { return m_item ? m_item->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    // Asks at the width setGeometry will really give. At the full width of a wide room, wrapped
    // text would report too small a height.
    int heightForWidth(int width) const override { return m_item ? m_item->heightForWidth(std::min(width, m_maxWidth)) : 0; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item) return;
        const int width = std::min(rect.width(), m_maxWidth);
        // With a maximum of 700, a room 1000 wide gives the item 700 starting at 150; a room 500
        // wide gives it 500 starting at 0.
        m_item->setGeometry(QRect(rect.left() + (rect.width() - width) / 2, rect.top(), width, rect.height()));
    }

private:
    int m_maxWidth;
    QLayoutItem* m_item = nullptr;
};

}  // namespace

PageScaffold::PageScaffold(const QString& title, app::AppModel& model, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pageToolbar"));
    toolbar->setFixedHeight(60);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(kSidePadding - 6, 10, kSidePadding - 8, 6);
    bar->setSpacing(8);
    m_title = new PageTitle(title, toolbar);
    bar->addWidget(m_title, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    // Empty until addTrailing is called. Its place in the bar keeps a page's own controls before
    // the add button, in the order they were added.
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(8);
    bar->addLayout(m_trailing);
    m_addMenu = new AddMenuButton(model, toolbar);
    bar->addWidget(m_addMenu, 0, Qt::AlignVCenter);
    outer->addWidget(toolbar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Made without a parent because setWidget takes ownership. The scroll area sizes the canvas,
    // the centring layout places m_column in it, and m_content stacks the page's parts inside that
    // column.
    auto* canvas = new QWidget;
    m_column = new QWidget(canvas);
    m_content = new QVBoxLayout(m_column);
    m_content->setContentsMargins(kSidePadding, 8, kSidePadding, 24);
    m_content->setSpacing(18);
    auto* centre = new CentredColumnLayout(kMaxWidth, canvas);
    centre->addWidget(m_column);
    m_scroll->setWidget(canvas);
    canvas->setAutoFillBackground(false);  // setWidget turned it on
    outer->addWidget(m_scroll, 1);
}

void PageScaffold::addTrailing(QWidget* control) { m_trailing->addWidget(control, 0, Qt::AlignVCenter); }

void PageScaffold::addContent(QWidget* content, int stretch) { m_content->addWidget(content, stretch); }

// ---- Page registry

namespace {

// The table is built at the first call, so a page can register at any point of start-up, even from
// a static initialiser.
QHash<int, PageFactory>& registry()
{
    static QHash<int, PageFactory> factories;
    return factories;
}

QString emptyStateSymbol(Page page) { return app::Pages::icon(page); }

}  // namespace

// A second factory for the same page replaces the first.
void registerPage(Page page, PageFactory factory) { registry().insert(int(page), std::move(factory)); }

PageFactory registeredPage(Page page) { return registry().value(int(page)); }

QWidget* makePage(Page page, app::AppModel& model, store::AppDataStore& store, QWidget* parent)
{
    const auto it = registry().constFind(int(page));
    // An entry that holds an empty factory counts as no entry and gets the placeholder too.
    if (it != registry().constEnd() && *it) return (*it)(model, store, parent);
    auto* placeholder = new PlaceholderPage(page, model, parent);
    // The currency holdings sheet belongs to the assets page; until that page exists its frame
    // carries the button, so the sheet stays within reach.
    if (page == Page::assets) {
        auto* currencies = new ui::PNCapsuleButton(
            locale::localize(u"currency.currencies"),
            ui::PNCapsuleButtonStyle{ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, placeholder);
        currencies->setObjectName(QStringLiteral("assets.currencies"));
        // The click handler may outlive the model or the store, so it holds guarded pointers,
        // which turn null when the object goes.
        QPointer<app::AppModel> modelRef(&model);
        QPointer<store::AppDataStore> storeRef(&store);
        QObject::connect(currencies, &QAbstractButton::clicked, placeholder, [placeholder, modelRef, storeRef] {
            // A sheet that is still open is found among the placeholder's descendants, and the
            // click does nothing. WA_DeleteOnClose removes a closed sheet, so a later click can
            // open a new one.
            if (!modelRef || !storeRef || placeholder->findChild<CurrencyHoldingsSheet*>()) return;
            auto* sheet = new CurrencyHoldingsSheet(CurrencyViewContext{modelRef, storeRef},
                                                    model::currencies::HistoryPeriod::monthly, placeholder);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->setOpenCurrencySettings([modelRef] {
                if (!modelRef) return;
                modelRef->setSettingsSection(app::SettingsSection::currency);
                modelRef->openSettings();
            });
            sheet->present();
        });
        placeholder->addTrailing(currencies);
    }
    return placeholder;
}

PlaceholderPage::PlaceholderPage(Page page, app::AppModel& model, QWidget* parent)
    : PageScaffold(app::Pages::title(page), model, parent)
{
    setObjectName(QStringLiteral("page.") + app::Pages::rawValue(page));
    m_empty = new EmptyState(emptyStateSymbol(page),
                             locale::localize(u"mac.pageComingTitle", {{u"page", app::Pages::title(page)}}),
                             locale::localize(u"mac.pageComingBody"), this);
    // With the column's margins of 8 above and 24 below, the content needs at least 452 pixels of
    // height; a lower viewport scrolls.
    m_empty->setMinimumHeight(420);
    addContent(m_empty, 1);
}

// ---- PageContainer

PageContainer::PageContainer(app::AppModel& model, store::AppDataStore& store, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_shown(model.page()), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pageContainer"));
    const ui::MotionToken& motion = T::quickEase();
    m_fade->setDuration(motion.durationMs);
    m_fade->setEasingCurve(motion.curve);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The new page gets t and the leaving one the rest: at 0.25 their opacities are 0.25 and
        // 0.75.
        const double t = v.toDouble();
        if (m_current)
            if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(m_current->graphicsEffect())) e->setOpacity(t);
        if (m_leaving)
            if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(m_leaving->graphicsEffect())) e->setOpacity(1 - t);
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_leaving) m_leaving->deleteLater();
        // Setting no effect also deletes the old one, so the page is painted directly again.
        if (m_current) m_current->setGraphicsEffect(nullptr);
    });
    show(model.page(), false);
    connect(&model, &app::AppModel::pageChanged, this, [this](Page page) { show(page, !ui::Theme::shared().reduceMotion()); });
}

bool PageContainer::isFading() const { return m_fade->state() == QAbstractAnimation::Running; }

void PageContainer::show(Page page, bool animate)
{
    m_shown = page;
    // stop() does not emit finished, so the cleanup done there is skipped and the leaving page has
    // to be deleted here.
    if (m_fade->state() == QAbstractAnimation::Running) {
        m_fade->stop();
        if (m_leaving) m_leaving->deleteLater();
    }
    // Each page is made afresh, so a page never shows the state of the one before.
    QWidget* next = makePage(page, m_model, m_store, this);
    // No layout manages the pages: their geometry is set here and kept up by resizeEvent.
    next->setGeometry(rect());
    if (animate && m_current && isVisible()) {
        m_leaving = m_current;
        // This also deletes an effect left on the page by a fade that was cut short.
        m_leaving->setGraphicsEffect(new QGraphicsOpacityEffect(m_leaving));
        auto* effect = new QGraphicsOpacityEffect(next);
        // Set before show(), so the page does not flash up at the effect's default opacity.
        effect->setOpacity(0);
        next->setGraphicsEffect(effect);
        m_current = next;
        next->show();
        next->raise();
        m_fade->start();
    } else {
        if (m_current) {
            // deleteLater waits for the event loop, which matters if the change came from a
            // control inside this page; hiding takes the page off the screen at once.
            m_current->hide();
            m_current->deleteLater();
        }
        m_current = next;
        next->show();
        next->raise();
    }
}

void PageContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_current) m_current->setGeometry(rect());
    // A page that is fading out is still visible, so it has to follow the new size too.
    if (m_leaving) m_leaving->setGeometry(rect());
}

}  // namespace pennrook::features
