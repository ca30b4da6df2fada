#include "ui/page/PageFrame.h"

#include "app/interface/AppActions.h"
#include "ui/page/AddMenuButton.h"
#include "ui/page/Registry.h"
#include "platform/ColorScheme.h"
#include "platform/SoftAssert.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QVariantAnimation>
#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QWindow>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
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

PageScaffold::PageScaffold(const QString& title, app::AppActions& model, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pageToolbar"));
    toolbar->setFixedHeight(60);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(kSidePadding - 6, 10, kSidePadding - 8, 6);
    bar->setSpacing(T::spacing::m);
    m_title = new PageTitle(title, toolbar);
    bar->addWidget(m_title, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(T::spacing::m);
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

// ---- Pages

namespace {

QString emptyStateSymbol(Page page) { return app::Pages::icon(page); }

}  // namespace

QWidget* makePage(Page page, app::AppActions& model, app::DocumentView& store, QWidget* parent)
{
    if (const auto* make = Registry::active().page(page)) return (*make)(model, store, parent);
    auto* placeholder = new PlaceholderPage(page, model, parent);
    // The currency holdings sheet belongs to the assets page; until that page exists its frame
    // carries the button, so the sheet stays within reach.
    if (page == Page::assets) {
        auto* currencies = new ui::PNCapsuleButton(
            locale::localize(u"currency.currencies"),
            ui::PNCapsuleButtonStyle{ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, placeholder);
        currencies->setObjectName(QStringLiteral("assets.currencies"));
        QPointer<app::AppActions> modelRef(&model);
        QPointer<app::DocumentView> storeRef(&store);
        auto shown = std::make_shared<QPointer<QDialog>>();
        QObject::connect(currencies, &QAbstractButton::clicked, placeholder, [placeholder, modelRef, storeRef, shown] {
            if (!modelRef || !storeRef || *shown) return;
            const auto& open = Registry::active().services().openCurrencyHoldings;
            PENNROOK_ASSERT(open, return);
            *shown = open(*modelRef, *storeRef, placeholder);
        });
        placeholder->addTrailing(currencies);
    }
    return placeholder;
}

PlaceholderPage::PlaceholderPage(Page page, app::AppActions& model, QWidget* parent)
    : PageScaffold(app::Pages::title(page), model, parent)
{
    setObjectName(QStringLiteral("page.") + app::Pages::rawValue(page));
    m_empty = new EmptyState(emptyStateSymbol(page),
                             locale::localize(u"mac.pageComingTitle", {{u"page", app::Pages::title(page)}}),
                             locale::localize(u"mac.pageComingBody"), this);
    m_empty->setMinimumHeight(420);
    addContent(m_empty, 1);
}

// ---- PageContainer

namespace {

// A frame of the page fade: the picture of what was shown, and the new page's picture over it at
// the fade's progress.
void paintPageFade(QPainter& painter, const QPixmap& from, const QPixmap& to, double progress)
{
    painter.drawPixmap(0, 0, from);
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    painter.drawPixmap(0, 0, to);
}

}  // namespace

// Above the new page while the pages fade. Both pictures have the page background painted under
// them, so this widget is opaque and nothing below it is painted until it goes; clicks pass through
// to the new page, which is already in place.
class PageFadePictures : public QWidget {
public:
    explicit PageFadePictures(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageFade"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void start(QPixmap from, QPixmap to)
    {
        m_from = std::move(from);
        m_to = std::move(to);
        m_progress = 0;
        update();
    }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }
    void clear()
    {
        hide();
        m_from = QPixmap();
        m_to = QPixmap();
    }
    // The frame shown now, for a switch that interrupts the fade.
    QPixmap frame() const
    {
        QPixmap picture(m_from.size());
        picture.setDevicePixelRatio(m_from.devicePixelRatio());
        QPainter painter(&picture);
        paintPageFade(painter, m_from, m_to, m_progress);
        return picture;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintPageFade(painter, m_from, m_to, m_progress);
    }

private:
    QPixmap m_from;
    QPixmap m_to;
    double m_progress = 0;
};

PageContainer::PageContainer(app::AppActions& model, app::DocumentView& store, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_shown(model.page()), m_fade(new QVariantAnimation(this)),
      m_pictures(new PageFadePictures(this))
{
    setObjectName(QStringLiteral("pageContainer"));
    const ui::MotionToken& motion = T::quickEase();
    m_fade->setDuration(motion.durationMs);
    m_fade->setEasingCurve(motion.curve);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, m_pictures,
            [this](const QVariant& v) { m_pictures->setProgress(v.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, m_pictures, [this] { m_pictures->clear(); });
    show(model.page(), false);
    connect(&model, &app::AppActions::pageChanged, this, [this](Page page) { show(page, !ui::Theme::shared().reduceMotion()); });
    // Motion reduced during a fade: the fade jumps to its end.
    const auto finishIfReduced = [this] {
        if (ui::Theme::shared().reduceMotion()) finishFade();
    };
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::reduceMotionChanged, this, finishIfReduced);
    connect(&platform::ColorScheme::shared(), &platform::ColorScheme::animationsEnabledChanged, this, finishIfReduced);
}

bool PageContainer::isFading() const { return m_fade->state() != QAbstractAnimation::Stopped; }

void PageContainer::finishFade()
{
    m_fade->stop();
    m_pictures->clear();
}

QPixmap PageContainer::pictureOf(QWidget* page) const
{
    const qreal ratio = devicePixelRatioF();
    QImage picture(size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // The background row by row: the image's own fill hands an area this large to worker threads,
    // and waking them costs more than the writing.
    const QRgb background = ui::PaintContext::current(this).color(T::pageBackground()).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(line, line + picture.width(), background);
    }
    page->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return QPixmap::fromImage(std::move(picture));
}

QPixmap PageContainer::pictureShown(QWidget* shown) const
{
    if (m_pictures->isVisible()) return m_pictures->frame();
    // The window's backing store still holds the page area as the last frame left it: copying it
    // costs far less than painting the page again.
    const QWindow* handle = window()->windowHandle();
    QBackingStore* backing = window()->backingStore();
    if (handle && handle->isExposed() && backing && !backing->size().isEmpty()) {
        QPixmap picture;
        backing->beginPaint(QRegion());  // the device is only valid while painting; nothing is painted
        if (QPaintDevice* device = backing->paintDevice(); device && device->devType() == QInternal::Image) {
            const auto& frame = *static_cast<const QImage*>(device);
            const qreal ratio = frame.devicePixelRatio();
            const QRect area = QRectF(QPointF(mapTo(window(), QPoint())) * ratio, QSizeF(size()) * ratio).toAlignedRect();
            if (frame.rect().contains(area)) {
                QImage part = frame.copy(area);
                part.setDevicePixelRatio(ratio);
                picture = QPixmap::fromImage(std::move(part));
            }
        }
        backing->endPaint();
        if (!picture.isNull()) return picture;
    }
    return pictureOf(shown);
}

void PageContainer::show(Page page, bool animate)
{
    m_shown = page;
    const bool fade = animate && m_current && isVisible() && !size().isEmpty();
    // The picture is taken before the page goes; the page itself goes at once.
    QPixmap from = fade ? pictureShown(m_current) : QPixmap();
    finishFade();
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    // Each page is made afresh, so a page never shows the state of the one before.
    QWidget* next = makePage(page, m_model, m_store, this);
    next->setGeometry(rect());
    m_current = next;
    next->show();
    if (!fade) return;
    // The new page laid out now, so that its picture is the page as it will stand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_pictures->start(std::move(from), pictureOf(next));
    m_pictures->setGeometry(rect());
    m_pictures->raise();
    m_pictures->show();
    m_fade->start();
}

void PageContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pictures are of the old size: the fade ends where it was going.
    finishFade();
    if (m_current) m_current->setGeometry(rect());
}

}  // namespace pennrook::features
