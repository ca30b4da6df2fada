#include "features/cards/WalletStacks.h"

#include "locale/LanguageStore.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletFaceCache.h"
#include "ui/Lane.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/cards/WalletCardFigures.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "features/cards/WalletLayouts.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using model::CreditLine;
using ui::FontWeight;
using ui::kitFont;
namespace geo = ui::geometry;

namespace {


const ui::AdaptiveColor& softLine() { return T::divider(); }
const ui::AdaptiveColor& stackSecondaryText() { return T::inkTertiary(); }

// A dot of the page indicator: wide and in the accent colour for the current card, blending from
// the card chosen before while the selection moves.
class PageDot : public ui::KitButton {
public:
    PageDot(const SpotlightCardStack* stack, const QString& id, const QString& label, QWidget* parent)
        : ui::KitButton(parent), m_stack(stack), m_id(id)
    {
        setLabel(label);
        setFixedSize(widthNow(), T::wallet::pageDotHeight);
    }
    int widthNow() const { return int(std::lround(6 + 8 * m_stack->emphasis(m_id))); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF dot(0, 6, width(), 6);
        const double e = m_stack->emphasis(m_id);
        const QColor soft = ctx.color(softLine());
        const QColor accent = ctx.accentFill();
        const QColor fill = QColor::fromRgbF(soft.redF() + (accent.redF() - soft.redF()) * e,
                                             soft.greenF() + (accent.greenF() - soft.greenF()) * e,
                                             soft.blueF() + (accent.blueF() - soft.blueF()) * e,
                                             soft.alphaF() + (accent.alphaF() - soft.alphaF()) * e);
        painter.fillPath(ui::paint::capsule(dot), fill);
    }
    double shapeRadius() const override { return T::wallet::pageDotRadius; }

private:
    const SpotlightCardStack* m_stack;
    QString m_id;
};

// A row of the all-cards list: a small face, the name over the type, and the status chip.
class SpotlightRow : public ui::KitButton {
public:
    SpotlightRow(const SpotlightCardStack* stack, const CreditLine& line, QWidget* parent)
        : ui::KitButton(parent), m_stack(stack), m_line(line), m_picture(new WalletCardPicture(54, this))
    {
        setObjectName(QStringLiteral("wallet-row-") + line.id);
        setLabel(model::displayName(line));
        setMinimumHeight(T::wallet::rowMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(m_picture, &WalletCardPicture::loaded, this, qOverload<>(&QWidget::update));
        m_picture->setSource(line.imageUrl);
    }
    void setOnEdit(std::function<void(const CreditLine&)> onEdit) { m_onEdit = std::move(onEdit); }
    QSize sizeHint() const override { return {320, 58}; }

protected:
    double shapeRadius() const override { return 0; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        if (const double e = m_stack->emphasis(m_line.id); e > 0)
            painter.fillRect(rect(), ui::withOpacity(ctx.accentFill(), 0.18 * e));
        const bool rtl = ctx.rightToLeft();
        const ui::LeadingLanes lanes(QRectF(rect()), rtl);
        const QRectF face = lanes.box(16, 54, (height() - 34) / 2.0, 34);
        walletFaces(m_stack->store()).paintFace(painter, face, m_line, m_picture->image(), T::wallet::lineFaceRadius);
        const QSizeF chip = cardStatusChipSize(m_line);
        const QRectF chipBox = lanes.box(width() - 16 - chip.width(), chip.width(), (height() - chip.height()) / 2, chip.height());
        paintCardStatusChip(painter, chipBox.topLeft(), m_line, ctx);
        const double textFrom = 16 + 54 + 12;
        const double textWidth = std::max(0.0, width() - textFrom - 16 - chip.width() - 8);
        const QFont nameFont = kitFont(T::typeSize::body);
        const QFont typeFont = kitFont(T::typeSize::footnote);
        const double h1 = ui::paint::lineHeight(nameFont);
        const double h2 = ui::paint::lineHeight(typeFont);
        const double top = (height() - h1 - 1 - h2) / 2;
        ui::paint::drawTextLine(painter, lanes.box(textFrom, textWidth, top, h1), model::displayName(m_line), nameFont,
                                ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
        ui::paint::drawTextLine(painter, lanes.box(textFrom, textWidth, top + h1 + 1, h2), model::categories::typeLabel(m_line, locale::LanguageStore::shared().language()), typeFont,
                                ctx.color(stackSecondaryText()), Qt::AlignLeading | Qt::AlignVCenter);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!m_onEdit) return;
        QMenu* menu = makeWalletCardMenu(m_line, m_onEdit, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    const SpotlightCardStack* m_stack;
    CreditLine m_line;
    std::function<void(const CreditLine&)> m_onEdit;
    WalletCardPicture* m_picture;
};

// The rounded list of rows on the card surface, with dividers inset 82 and 16.
class RowList : public QWidget {
public:
    explicit RowList(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        ui::followTheme(this);
    }
    void addRow(QWidget* row)
    {
        if (m_layout->count() > 0) m_layout->addWidget(new ui::PNDivider(T::wallet::stackDividerInset, T::wallet::stackDividerTrailingInset, this));
        m_layout->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(ui::paint::continuousRect(QRectF(rect()), T::surfaceCard::radius));
        painter.fillRect(rect(), ui::PaintContext::current(this).color(T::cardSurface()));
    }

private:
    QVBoxLayout* m_layout;
};

// The small green dot before the spotlight's heading.
class GreenDot : public QWidget {
public:
    explicit GreenDot(QWidget* parent) : QWidget(parent) { setFixedSize(T::wallet::statusDotSide, T::wallet::statusDotSide); ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::PaintContext::current(this).color(T::positive()));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The place of a small card of the by-bank grid: as large as the card will be, empty until the card
// is built into it when it comes into view.
class MiniCardPlace : public QWidget {
public:
    MiniCardPlace(const CreditLine& line, std::function<void()> moved, QWidget* parent)
        : QWidget(parent), m_line(line), m_moved(std::move(moved))
    {
        setObjectName(QStringLiteral("wallet-place-") + line.id);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    const CreditLine& line() const { return m_line; }
    bool isBuilt() const { return m_card; }
    void build(WalletCardTile* card)
    {
        // No layout of its own: the grid asks the place, not a layout, for its height.
        m_card = card;
        card->setParent(this);
        card->setGeometry(rect());
        card->show();
    }
    QSize sizeHint() const override { return {160, heightForWidth(160)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(width / ui::kCardAspect)); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_card) m_card->setGeometry(rect());
        else if (m_moved) m_moved();
    }
    void moveEvent(QMoveEvent*) override
    {
        if (!m_card && m_moved) m_moved();
    }

private:
    CreditLine m_line;
    std::function<void()> m_moved;
    QWidget* m_card = nullptr;
};

std::optional<double> remainingFor(const CreditLine& line, const WalletStackInputs& inputs)
{
    return model::cards::tileRemaining(line, inputs.figures.byID, inputs.hideAmounts);
}

}  // namespace

// ---- carousel ------------------------------------------------------------------------------------

SpotlightCarousel::SpotlightCarousel(QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_row(new QWidget), m_glide(new QVariantAnimation(this))
{
    m_glide->setDuration(T::quickSpring().durationMs);
    m_glide->setEasingCurve(T::quickSpring().curve);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scroll->horizontalScrollBar()->setValue(int(std::lround(value.toDouble())));
    });
    setObjectName(QStringLiteral("spotlightCarousel"));
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_row);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    m_scroll->setFocusProxy(this);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(m_scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    scroller->setScrollerProperties(props);
    connect(scroller, &QScroller::stateChanged, this, &SpotlightCarousel::scrollerStateChanged);
}

int SpotlightCarousel::heightForWidth(int width) const { return int(std::round(width / ui::kCardAspect)); }

QSize SpotlightCarousel::sizeHint() const { return {360, heightForWidth(360)}; }

int SpotlightCarousel::indexOf(const std::optional<QString>& id) const
{
    return id ? int(m_ids.indexOf(*id)) : -1;
}

void SpotlightCarousel::setInputs(const WalletStackInputs& inputs, const std::optional<QString>& currentID)
{
    QStringList ids;
    for (const CreditLine& line : inputs.lines) ids.append(line.id);
    const bool sameFigures = inputs.hideAmounts == m_inputs.hideAmounts && inputs.figures == m_inputs.figures
                             && inputs.lines == m_inputs.lines;
    const bool idsChanged = ids != m_ids;
    const bool currentChanged = currentID != m_currentID;
    m_inputs = inputs;
    m_currentID = currentID;
    if (!sameFigures || idsChanged || m_pages.isEmpty()) {
        qDeleteAll(m_pages);
        m_pages.clear();
        m_ids = ids;
        for (const CreditLine& line : inputs.lines) {
            auto* page = new WalletCardTile(*inputs.store, line, remainingFor(line, inputs), WalletCardTile::Kind::tile, m_row,
                                            inputs.amounts);
            page->setClickable(false);
            page->setFocusPolicy(Qt::NoFocus);
            page->setOnEdit(inputs.onEdit);
            page->show();
            m_pages.append(page);
        }
        layoutPages();
        scrollToCurrent(false);
        return;
    }
    if (currentChanged) scrollToCurrent(true);
}

void SpotlightCarousel::layoutPages()
{
    const int w = m_scroll->viewport()->width() > 0 ? width() : 360;
    const int h = heightForWidth(w);
    const int n = int(m_pages.size());
    m_row->resize(std::max(1, n * w), h);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < n; ++i) {
        const int slot = rtl ? n - 1 - i : i;
        m_pages[i]->setGeometry(slot * w + 1, 0, w - 2, h);
    }
    QList<qreal> snaps;
    for (int i = 0; i < n; ++i) snaps.append(walletGeometry::carouselOffset(i, w));
    QScroller::scroller(m_scroll->viewport())->setSnapPositionsX(snaps);
}

void SpotlightCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    layoutPages();
    scrollToCurrent(false);
}

void SpotlightCarousel::scrollToCurrent(bool animated)
{
    const int index = indexOf(m_currentID);
    if (index < 0) return;
    // The pages beside the current one are the next to come into view.
    for (int i = std::max(0, index - 1); i <= std::min(int(m_pages.size()) - 1, index + 1); ++i) m_pages[i]->preparePicture();
    const double x = walletGeometry::carouselOffset(index, width());
    QScroller* scroller = QScroller::scroller(m_scroll->viewport());
    m_glide->stop();
    // The carousel's own spring moves the scroll bar, not the scroller: its end is no gesture and
    // selects nothing.
    if (animated && m_inputs.motion && !ui::Theme::shared().reduceMotion()) {
        scroller->stop();
        m_glide->setStartValue(double(m_scroll->horizontalScrollBar()->value()));
        m_glide->setEndValue(x);
        m_glide->start();
    } else {
        scroller->stop();
        m_scroll->horizontalScrollBar()->setValue(int(std::round(x)));
    }
}

std::optional<QString> SpotlightCarousel::visibleID() const
{
    if (m_ids.isEmpty()) return std::nullopt;
    const int index = walletGeometry::carouselRestingIndex(m_scroll->horizontalScrollBar()->value(), width(), int(m_ids.size()));
    return m_ids[index];
}

void SpotlightCarousel::scrollerStateChanged(QScroller::State state)
{
    switch (state) {
    case QScroller::Pressed:
    case QScroller::Dragging:
        m_glide->stop();
        m_userGesture = true;
        break;
    case QScroller::Scrolling: break;
    case QScroller::Inactive:
        // Only a drag or a fling of the user selects: the carousel's own scroll to the current card
        // ends the same way and must not select again.
        if (m_userGesture) settleAfterGesture();
        m_userGesture = false;
        break;
    }
}

void SpotlightCarousel::settleAfterGesture()
{
    const std::optional<QString> visible = visibleID();
    if (visible && visible != m_currentID && m_inputs.onSelect) m_inputs.onSelect(*visible);
}

void SpotlightCarousel::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    if (event->key() == Qt::Key_Left) step = rtl ? 1 : -1;
    if (event->key() == Qt::Key_Right) step = rtl ? -1 : 1;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int index = std::max(0, indexOf(m_currentID)) + step;
    if (index >= 0 && index < m_ids.size() && m_inputs.onSelect) m_inputs.onSelect(m_ids[index]);
    event->accept();
}

// ---- spotlight -----------------------------------------------------------------------------------

SpotlightCardStack::SpotlightCardStack(QWidget* parent)
    : QWidget(parent), m_carousel(new SpotlightCarousel(this)), m_controls(new QWidget(this)),
      m_previous(new ui::CapsuleIconButton(QStringLiteral("chevron.left"), locale::localize(u"mac.walletPreviousCard"), m_controls)),
      m_next(new ui::CapsuleIconButton(QStringLiteral("chevron.right"), locale::localize(u"mac.walletNextCard"), m_controls)),
      m_below(new QWidget(this)), m_blend(new QVariantAnimation(this))
{
    m_blend->setStartValue(0.0);
    m_blend->setEndValue(1.0);
    m_blend->setDuration(walletEaseOut().durationMs);
    m_blend->setEasingCurve(walletEaseOut().curve);
    connect(m_blend, &QVariantAnimation::valueChanged, this, &SpotlightCardStack::blendFrame);
    connect(m_blend, &QVariantAnimation::finished, this, &SpotlightCardStack::blendFrame);
    setObjectName(QStringLiteral("spotlightStack"));
    m_previous->setObjectName(QStringLiteral("previousCard"));
    m_next->setObjectName(QStringLiteral("nextCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(T::spacing::s);
    headerRow->addWidget(new GreenDot(header), 0, Qt::AlignVCenter);
    headerRow->addWidget(new ui::KitLabel(locale::localize(u"cards.activeThisPeriod"), 13.5, FontWeight::medium, T::positive(), header));
    headerRow->addStretch(1);
    column->addWidget(header);
    column->addWidget(m_carousel);

    auto* controlsRow = new QHBoxLayout(m_controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(T::spacing::ml);
    controlsRow->addStretch(1);
    controlsRow->addWidget(m_previous);
    m_dots = new QHBoxLayout;
    m_dots->setSpacing(T::spacing::s);
    controlsRow->addLayout(m_dots);
    controlsRow->addWidget(m_next);
    controlsRow->addStretch(1);
    column->addWidget(m_controls);

    m_belowLayout = new QVBoxLayout(m_below);
    m_belowLayout->setContentsMargins(0, 0, 0, 0);
    m_belowLayout->setSpacing(T::spacing::l);
    column->addWidget(m_below);

    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        const int i = currentIndex();
        if (i > 0 && m_inputs.onSelect) m_inputs.onSelect(m_inputs.lines[i - 1].id);
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        const int i = currentIndex();
        if (i + 1 < m_inputs.lines.size() && m_inputs.onSelect) m_inputs.onSelect(m_inputs.lines[i + 1].id);
    });
}

std::optional<CreditLine> SpotlightCardStack::currentLine() const
{
    if (m_inputs.lines.isEmpty()) return std::nullopt;
    if (m_inputs.selectedID)
        for (const CreditLine& line : m_inputs.lines)
            if (line.id == *m_inputs.selectedID) return line;
    return m_inputs.lines.first();
}

int SpotlightCardStack::currentIndex() const
{
    const auto current = currentLine();
    if (!current) return 0;
    for (int i = 0; i < m_inputs.lines.size(); ++i)
        if (m_inputs.lines[i].id == current->id) return i;
    return 0;
}

double SpotlightCardStack::emphasis(const QString& id) const
{
    const auto current = currentLine();
    const bool blending = m_blend->state() == QAbstractAnimation::Running;
    const double t = blending ? m_blend->currentValue().toDouble() : 1.0;
    if (current && current->id == id) return t;
    if (blending && m_blendFrom == id) return 1 - t;
    return 0;
}

void SpotlightCardStack::blendFrame()
{
    for (QObject* child : m_controls->children())
        if (auto* dot = dynamic_cast<PageDot*>(child)) {
            dot->setFixedWidth(dot->widthNow());
            dot->update();
        }
    for (ui::KitButton* button : m_below->findChildren<ui::KitButton*>())
        if (dynamic_cast<SpotlightRow*>(button)) button->update();
}

void SpotlightCardStack::setInputs(const WalletStackInputs& inputs)
{
    const auto before = currentLine();
    // The dots and rows show the lines and which one is current, nothing else: a redraw of the page
    // for any other reason keeps them rather than making fifty rows again.
    const bool sameBelow = m_belowBuilt && inputs.lines == m_inputs.lines;
    m_inputs = inputs;
    const auto current = currentLine();
    // The selection has moved at once; the dots and the list only blend over to it.
    const bool moved = before && current && before->id != current->id;
    m_blend->stop();
    m_blendFrom.reset();
    if (moved && inputs.motion && !ui::Theme::shared().reduceMotion()) {
        m_blendFrom = before->id;
        m_blend->start();
    }
    m_carousel->setInputs(inputs, current ? std::optional<QString>(current->id) : std::nullopt);
    if (sameBelow && (before ? std::optional(before->id) : std::nullopt) == (current ? std::optional(current->id) : std::nullopt)) {
        // A blend cut short settles where it was going.
        blendFrame();
        return;
    }
    rebuildBelow();
    m_belowBuilt = true;
}

void SpotlightCardStack::rebuildBelow()
{
    const int count = int(m_inputs.lines.size());
    const auto current = currentLine();
    const int index = currentIndex();
    m_controls->setVisible(count >= 2);
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index < count - 1);
    ui::retireLayoutItems(m_dots, ui::RetiredWidgets::leaveParent);
    if (count >= 2)
        for (int i = 0; i < count; ++i) {
            const CreditLine& line = m_inputs.lines[i];
            auto* dot = new PageDot(this, line.id, model::displayName(line), m_controls);
            dot->setObjectName(QStringLiteral("dot-") + line.id);
            connect(dot, &QAbstractButton::clicked, this, [this, id = line.id] {
                if (m_inputs.onSelect) m_inputs.onSelect(id);
            });
            m_dots->addWidget(dot);
        }

    ui::retireLayoutItems(m_belowLayout, ui::RetiredWidgets::leaveParent);
    if (current) {
        auto* details = new QWidget(m_below);
        auto* detailsColumn = new QVBoxLayout(details);
        detailsColumn->setContentsMargins(0, 0, 0, 0);
        detailsColumn->setSpacing(T::spacing::s);
        auto* name = new ui::KitLabel(model::displayName(*current), 17, FontWeight::semibold, T::inkPrimary(), details);
        name->setObjectName(QStringLiteral("spotlightName"));
        name->setAlignment(Qt::AlignCenter);
        name->setMinimumScale(0.85);
        detailsColumn->addWidget(name);
        struct Chip : QWidget {
            CreditLine line;
            Chip(const CreditLine& l, QWidget* p) : QWidget(p), line(l)
            {
                setFixedSize(cardStatusChipSize(l).toSize() + QSize(1, 1));
                ui::followTheme(this);
            }
            void paintEvent(QPaintEvent*) override
            {
                QPainter painter(this);
                paintCardStatusChip(painter, QPointF(0, 0), line, ui::PaintContext::current(this));
            }
        };
        detailsColumn->addWidget(new Chip(*current, details), 0, Qt::AlignHCenter);
        m_belowLayout->addWidget(details);
    }
    if (count >= 2) {
        auto* all = new QWidget(m_below);
        auto* allColumn = new QVBoxLayout(all);
        allColumn->setContentsMargins(0, T::spacing::s, 0, 0);
        allColumn->setSpacing(T::spacing::m);
        auto* title = new ui::KitLabel(locale::localize(u"cards.allCards"), 14.5, FontWeight::semibold, T::inkPrimary(), all);
        title->setContentsMargins(T::spacing::xs, 0, 0, 0);
        allColumn->addWidget(title);
        auto* list = new RowList(all);
        for (const CreditLine& line : m_inputs.lines) {
            auto* row = new SpotlightRow(this, line, list);
            row->setOnEdit(m_inputs.onEdit);
            connect(row, &QAbstractButton::clicked, this, [this, id = line.id] {
                if (m_inputs.onSelect) m_inputs.onSelect(id);
            });
            list->addRow(row);
        }
        allColumn->addWidget(list);
        m_belowLayout->addWidget(all);
    }
}

// ---- stack ---------------------------------------------------------------------------------------

WalletCardStack::WalletCardStack(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_inView(new QTimer(this))
{
    setObjectName(QStringLiteral("walletCardStack"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_inView->setSingleShot(true);
    m_inView->setInterval(0);
    connect(m_inView, &QTimer::timeout, this, &WalletCardStack::buildCardsInView);
}

void WalletCardStack::scheduleCardsInView()
{
    if (!m_waiting.isEmpty()) m_inView->start();
}

void WalletCardStack::watchScrolling()
{
    // Whatever scrolls the stack (the page, and any scroll area around it) brings cards into view.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &WalletCardStack::scheduleCardsInView,
                    Qt::UniqueConnection);
            connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, &WalletCardStack::scheduleCardsInView,
                    Qt::UniqueConnection);
        }
}

void WalletCardStack::buildCardsInView()
{
    if (m_waiting.isEmpty()) return;
    watchScrolling();
    QList<QPointer<QWidget>> still;
    for (const QPointer<QWidget>& waiting : std::as_const(m_waiting)) {
        auto* place = static_cast<MiniCardPlace*>(waiting.data());
        if (!place || place->isBuilt()) continue;
        if (place->visibleRegion().isEmpty()) {
            still.append(waiting);
            continue;
        }
        place->build(cardButton(place->line(), m_inputs, true));
    }
    m_waiting = still;
}

void WalletCardStack::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchScrolling();
    scheduleCardsInView();
}

void WalletCardStack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleCardsInView();
}

void WalletCardStack::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    scheduleCardsInView();
}

int WalletCardStack::heightForWidth(int width) const { return m_layout->heightForWidth(width); }

QList<WalletCardTile*> WalletCardStack::cards() const
{
    return m_body ? m_body->findChildren<WalletCardTile*>() : QList<WalletCardTile*>();
}

WalletCardTile* WalletCardStack::cardButton(const CreditLine& line, const WalletStackInputs& inputs, bool mini)
{
    auto* button = new WalletCardTile(*inputs.store, line, mini ? std::nullopt : remainingFor(line, inputs),
                                      mini ? WalletCardTile::Kind::mini : WalletCardTile::Kind::tile, nullptr,
                                      mini ? WalletAmountMemoryRef() : inputs.amounts);
    if (!mini) button->setSelected(inputs.selectedID && *inputs.selectedID == line.id);
    button->setOnEdit(inputs.onEdit);
    connect(button, &QAbstractButton::clicked, button, [onSelect = inputs.onSelect, id = line.id] {
        if (onSelect) onSelect(id);
    });
    return button;
}

void WalletCardStack::setInputs(const WalletStackInputs& inputs, model::cards::CardStackStyle style)
{
    if (style == model::cards::CardStackStyle::spotlight && m_style == style && m_spotlight && m_built) {
        m_spotlight->setInputs(inputs);
        return;
    }
    m_style = style;
    m_built = true;
    m_inputs = inputs;
    m_waiting.clear();
    if (m_body) {
        m_layout->removeWidget(m_body);
        delete m_body;
    }
    m_body = buildBody(inputs);
    m_layout->addWidget(m_body);
    updateGeometry();
    scheduleCardsInView();
}

QWidget* WalletCardStack::buildBody(const WalletStackInputs& inputs)
{
    auto* body = new QWidget(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    body->setSizePolicy(policy);
    switch (m_style) {
    case model::cards::CardStackStyle::compact: {
        auto* layout = new ui::CardStackLayout(geo::CardStackParams{46, ui::kCardAspect, std::nullopt, std::nullopt}, body);
        layout->setContentsMargins(0, T::wallet::compactStackTopPadding, 0, 0);
        for (qsizetype i = 0; i < inputs.lines.size(); ++i) {
            WalletCardTile* tile = cardButton(inputs.lines[i], inputs, false);
            if (i + 1 < inputs.lines.size()) tile->setVisibleHeight(46);
            layout->addWidget(tile);
        }
        break;
    }
    case model::cards::CardStackStyle::expanded: {
        auto* layout = new CardColumnLayout(walletGeometry::CardColumnParams{ui::kCardAspect, 14}, body);
        layout->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
        for (const CreditLine& line : inputs.lines) layout->addWidget(cardButton(line, inputs, false));
        break;
    }
    case model::cards::CardStackStyle::spotlight: {
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        m_spotlight = new SpotlightCardStack(body);
        m_spotlight->setInputs(inputs);
        layout->addWidget(m_spotlight);
        break;
    }
    case model::cards::CardStackStyle::byBank: {
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
        layout->setSpacing(T::wallet::sectionSpacing);
        for (const model::cards::BankGroup& group : model::cards::bankGroups(inputs.lines)) {
            auto* section = new QWidget(body);
            auto* sectionColumn = new QVBoxLayout(section);
            sectionColumn->setContentsMargins(0, 0, 0, 0);
            sectionColumn->setSpacing(T::wallet::sectionColumnSpacing);
            auto* header = new QWidget(section);
            auto* headerRow = new QHBoxLayout(header);
            headerRow->setContentsMargins(0, 0, 0, 0);
            headerRow->setSpacing(T::spacing::s);
            headerRow->addWidget(new ui::KitLabel(group.bankName, 14.5, FontWeight::bold, T::inkPrimary(), header));
            const QString count = group.lines.size() == 1
                                      ? locale::localize(u"mac.cardCountOne")
                                      : locale::localize(u"cards.cardCount", {{u"count", qint64(group.lines.size())}});
            auto* countText = new ui::KitLabel(count, 13.5, FontWeight::regular, stackSecondaryText(), header);
            countText->setObjectName(QStringLiteral("bankCount"));
            headerRow->addWidget(countText);
            headerRow->addStretch(1);
            sectionColumn->addWidget(header);
            auto* grid = new QWidget(section);
            auto* gridLayout = new AdaptiveGridLayout(walletGeometry::AdaptiveGridParams{124, 220, 12, 12}, grid);
            gridLayout->setContentsMargins(T::spacing::xxs, 0, T::spacing::xxs, 0);
            // Only the places are laid out now; a card is built once its place comes into view.
            for (const CreditLine& line : group.lines) {
                auto* place = new MiniCardPlace(line, [this] { scheduleCardsInView(); }, grid);
                gridLayout->addWidget(place);
                m_waiting.append(place);
            }
            sectionColumn->addWidget(grid);
            layout->addWidget(section);
        }
        break;
    }
    }
    return body;
}

}  // namespace pennrook::features

#include "moc_WalletStacks.cpp"
