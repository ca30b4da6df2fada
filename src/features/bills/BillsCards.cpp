#include "features/bills/BillsCards.h"

#include "features/bills/BillsInView.h"

#include "ui/PlainText.h"
#include "currency/MoneyText.h"
#include "ui/page/BillBrandIcon.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/TextSizeStore.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillsHistory.h"
#include "model/bills/BillStatus.h"
#include "model/cards/CardThemes.h"
#include "model/categories/CategoryStyle.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Bills.h"

#include <QtCore/QCache>
#include <QtGui/QAccessible>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <optional>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

double cardScaled(double points) { return locale::TextSizeStore::shared().scaled(points); }

QString lineName(const model::CreditLine& line)
{
    return QStringList{line.bankName, line.productName}.join(u' ');
}

const model::CreditLine* lineWithId(const model::AppData& data, const std::optional<QString>& id)
{
    if (!id) return nullptr;
    for (const model::CreditLine& l : data.creditLines)
        if (l.id == *id) return &l;
    return nullptr;
}

QColor shadedCardColor(const QColor& base, double fraction, const QColor& toward)
{
    return QColor::fromRgbF(base.redF() + (toward.redF() - base.redF()) * fraction,
                            base.greenF() + (toward.greenF() - base.greenF()) * fraction,
                            base.blueF() + (toward.blueF() - base.blueF()) * fraction);
}

ui::KitLabel* cardText(const QString& text, double size, ui::FontWeight weight, double opacity, QWidget* parent)
{
    auto* label = new ui::KitLabel(text, size, weight,
                                   ui::adaptiveColor(QColor::fromRgbF(1, 1, 1, opacity), QColor::fromRgbF(1, 1, 1, opacity)),
                                   parent);
    return label;
}

QFont cardStatusFont() { return ui::kitFont(T::bills::badgeTextSize, ui::FontWeight::semibold); }

// The status capsule on a card: red when overdue, else a dark tint.
class CardStatusPill : public QWidget {
public:
    CardStatusPill(const QString& text, bool overdue, QWidget* parent) : QWidget(parent), m_text(text), m_overdue(overdue)
    {
        setObjectName(QStringLiteral("billsCardStatus"));
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        return {int(std::ceil(ui::paint::textWidth(cardStatusFont(), m_text) + 16)), 20};
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        paintBillsCardStatus(p, rect(), m_text, m_overdue ? ctx.color(T::negative()) : QColor::fromRgbF(0, 0, 0, 0.42));
    }

private:
    QString m_text;
    bool m_overdue;
};

// The capsules of the cards' status, filled once per size in device pixels, pixel ratio and colour
// onto transparency. A solid colour filled over a pixel's transparency and that pixel then blended
// onto the card give it what filling the colour on the card gives: the part of the pixel covered
// scales the colour either way, and what shows through is the rest.
struct KeptCapsuleKey {
    QSize devicePixels;
    double pixelRatio = 1;
    quint64 colour = 0;
    bool operator==(const KeptCapsuleKey&) const = default;
};

size_t qHash(const KeptCapsuleKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.devicePixels.width(), key.devicePixels.height(), key.pixelRatio, key.colour);
}

QCache<KeptCapsuleKey, QImage>& keptCapsules()
{
    // A page's statuses come in a few widths and two colours.
    static QCache<KeptCapsuleKey, QImage> capsules(512 * 1024);
    return capsules;
}

// Where a capsule of `rect` may be copied from its kept picture: the painter adds nothing but a move
// and a whole pixel ratio, onto whole device pixels of a raster target, at full opacity; its top
// left on the device then.
std::optional<QPoint> keptCapsuleOrigin(const QPainter& p, const QRect& rect, double ratio)
{
    const QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || (ratio != 1 && ratio != 2))
        return std::nullopt;
    const QTransform device = p.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio) return std::nullopt;
    const QPointF corner = device.map(QPointF(rect.topLeft()));
    if (corner.x() != std::round(corner.x()) || corner.y() != std::round(corner.y())) return std::nullopt;
    return corner.toPoint();
}

}  // namespace

void paintBillsCardStatus(QPainter& p, const QRect& rect, const QString& text, const QColor& fill, StatusDrawing drawing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPaintDevice* target = p.device();
    const double ratio = target ? target->devicePixelRatio() : 1.0;
    const std::optional<QPoint> origin =
        drawing == StatusDrawing::kept && !rect.isEmpty() ? keptCapsuleOrigin(p, rect, ratio) : std::nullopt;
    if (origin) {
        // The picture in device pixels, its capsule as the painter would map the widget's onto them.
        const QSize pixels = rect.size() * ratio;
        const KeptCapsuleKey key{pixels, ratio, quint64(fill.rgba64())};
        QImage picture;
        if (const QImage* kept = keptCapsules().object(key)) {
            picture = *kept;
        } else {
            picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter face(&picture);
            face.setRenderHint(QPainter::Antialiasing);
            ui::paint::fillPath(face, ui::paint::capsule(QRectF(QPointF(0, 0), QSizeF(pixels))), fill);
            face.end();
            keptCapsules().insert(key, new QImage(picture), qMax<qsizetype>(1, picture.sizeInBytes()));
        }
        // Whole device pixels.
        const QTransform world = p.worldTransform();
        p.setWorldTransform(ui::paint::devicePixelTransform(p, *origin));
        p.drawImage(QPointF(0, 0), picture);
        p.setWorldTransform(world);
    } else {
        ui::paint::fillPath(p, ui::paint::capsule(rect), fill);
    }
    ui::paint::drawTextLine(p, rect, text, cardStatusFont(), Qt::white, Qt::AlignCenter);
    p.restore();
}

QString billsCardStatusText(qint64 daysLeft, bool paid)
{
    if (!paid && daysLeft == 1) return localize(u"bills.dueTomorrow");
    return model::bills::billStatus(daysLeft, paid, locale::LanguageStore::shared().language()).text;
}

BillsPaymentCardEntry BillsPaymentCardEntry::of(const model::bills::BillsPayableRow& row, const model::AppData* data,
                                                bool working, const model::calendar::Clock& clock,
                                                const model::bills::BillBrandLookup& brands)
{
    const auto language = locale::LanguageStore::shared().language();
    BillsPaymentCardEntry e;
    e.row = row;
    e.working = working;
    QDate due;
    qint64 daysLeft = 0;
    if (const model::Bill* bill = row.bill()) {
        const model::bills::BillPeriod period = model::bills::billPeriod(*bill, clock);
        e.name = bill->name;
        e.category = bill->category;
        e.icon = model::categories::categoryIcon(model::categories::CategoryKind::expense, bill->category);
        e.amount = currency::formatMoney(bill->amount);
        due = period.due;
        daysLeft = period.daysLeft;
        e.paid = period.paid;
        e.autoDebit = bill->autoDebit;
        e.provider = bill->platform && !bill->platform->isEmpty() ? *bill->platform
                                                                  : model::bills::billRecurrenceText(*bill, language);
        if (const model::CreditLine* line = model::bills::billPaymentCard(*bill, data)) e.paymentCard = lineName(*line);
        e.brand = brands.brandOf(*bill);
        e.canToggle = true;
    } else if (const model::bills::BillsLoanPayment* loan = row.loan()) {
        e.name = loan->item.name;
        e.category = loan->item.category;
        e.icon = loan->kind == model::bills::BillsLoanPayment::Kind::mortgage ? QStringLiteral("house.fill")
                                                                        : QStringLiteral("clock.arrow.circlepath");
        e.amount = currency::formatMoney(loan->item.amount);
        due = loan->dueDate;
        daysLeft = loan->item.daysLeft;
        e.paid = loan->isPaid;
        if (data) {
            const model::Mortgage* mortgage = nullptr;
            for (const model::Mortgage& m : data->mortgages)
                if (m.id == loan->loanId) {
                    mortgage = &m;
                    break;
                }
            const model::Installment* plan = nullptr;
            for (const model::Installment& i : data->installments)
                if (i.id == loan->loanId) {
                    plan = &i;
                    break;
                }
            if (mortgage)
                e.provider = mortgage->bankName;
            else if (plan)
                e.provider = plan->provider == u"-" ? QString() : plan->provider;
            std::optional<QString> lineId = mortgage ? mortgage->paymentCreditLineId : std::nullopt;
            if (!lineId && plan) lineId = plan->paymentCreditLineId;
            if (const model::CreditLine* line = lineWithId(*data, lineId)) e.paymentCard = lineName(*line);
        }
        e.canToggle = loan->mortgageRowId.has_value() || loan->installmentRow.has_value();
    }
    e.due = model::bills::billDueDateText(due, language);
    e.status = billsCardStatusText(daysLeft, e.paid);
    e.overdue = !e.paid && daysLeft < 0;
    return e;
}

// ---- Card

BillsPaymentCard::BillsPaymentCard(const BillsPaymentCardEntry& entry, QWidget* parent) : QWidget(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("bills-card-") + entry.id());
    setAccessibleName(entry.name);
}

void BillsPaymentCard::build()
{
    if (m_strip) return;
    makeStrip();
    if (m_showsDetails) makeDetails();
    placeContents();
    // Made after the card showed, the parts show now: the next paint draws them in place.
    if (isVisible()) {
        m_strip->show();
        if (m_details) m_details->show();
    }
}

// The strip across the card's top and, below it, the details down to the card's bottom margin.
// The card places them itself: a layout of its own would ask the stack and the page around it to
// lay out again each time a card is built.
void BillsPaymentCard::placeContents()
{
    const int side = T::spacing::xl;
    const int width = std::max(0, this->width() - 2 * side);
    if (m_strip) m_strip->setGeometry(side, 0, width, m_strip->height());
    if (m_details)
        m_details->setGeometry(side, m_strip->height(), width, std::max(0, height() - T::spacing::xl - m_strip->height()));
}

void BillsPaymentCard::resizeEvent(QResizeEvent*) { placeContents(); }

void BillsPaymentCard::makeStrip()
{
    const BillsPaymentCardEntry& entry = m_entry;
    auto* strip = new QWidget(this);
    m_strip = strip;
    strip->setFixedHeight(int(cardScaled(T::bills::cardStrip)));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::l);
    if (entry.brand) {
        row->addWidget(new BillBrandIcon(*entry.brand, 40, strip));
    } else {
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(entry.category);
        row->addWidget(new ui::IconTile(entry.icon, ui::adaptiveHexColor(hex.light, hex.dark),
                                                 T::bills::cardEntryTileSide, T::bills::cardEntryTileRadius, strip));
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(T::textStack::spacing);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(T::bills::nameSpacing);
    auto* name = cardText(entry.name, 16, ui::FontWeight::semibold, 1, strip);
    name->setObjectName(QStringLiteral("billsCardName"));
    nameRow->addWidget(name);
    if (entry.autoDebit) {
        auto* bolt = new QLabel(strip);
        bolt->setPixmap(ui::symbolIcon(QStringLiteral("bolt.fill"), cardScaled(11), QColor::fromRgbF(1, 1, 1, 0.85),
                                       ui::FontWeight::regular)
                            .pixmap(int(cardScaled(14))));
        bolt->setObjectName(QStringLiteral("billsCardAutoDebit"));
        bolt->setToolTip(localize(u"bills.autoDebit"));
        nameRow->addWidget(bolt);
    }
    nameRow->addStretch(1);
    names->addLayout(nameRow);
    names->addWidget(cardText(model::bills::billsCategoryLabel(entry.category, locale::LanguageStore::shared().language()),
                              12.5, ui::FontWeight::regular, 0.72, strip));
    row->addLayout(names, 1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::bills::figureSpacing);
    auto* amount = cardText(entry.amount, 16, ui::FontWeight::semibold, 1, strip);
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    amount->setMinimumScale(0.7);
    amount->setObjectName(QStringLiteral("billsCardAmount"));
    figures->addWidget(amount);
    figures->addWidget(new CardStatusPill(entry.status, entry.overdue, strip), 0, Qt::AlignTrailing);
    row->addLayout(figures);
}

// The details are made the first time the card shows them: a stack of forty cards shows two.
void BillsPaymentCard::makeDetails()
{
    m_details = new QWidget(this);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    details->addStretch(1);
    details->addWidget(cardText(localize(u"bills.due"), 12.5, ui::FontWeight::regular, 0.72, m_details));
    details->addSpacing(T::textStack::spacing);
    auto* due = cardText(m_entry.due, 22, ui::FontWeight::bold, 1, m_details);
    due->setObjectName(QStringLiteral("billsCardDue"));
    details->addWidget(due);
    details->addSpacing(T::spacing::s);
    auto* payee = new QHBoxLayout;
    payee->setSpacing(T::spacing::l);
    payee->addWidget(cardText(m_entry.provider, 12.5, ui::FontWeight::regular, 0.75, m_details), 1);
    if (m_entry.paymentCard) payee->addWidget(cardText(*m_entry.paymentCard, 12.5, ui::FontWeight::regular, 0.75, m_details));
    details->addLayout(payee);
    details->addSpacing(T::spacing::l);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(T::spacing::m);
    using Kind = ui::PNCapsuleButtonStyle::Kind;
    if (m_entry.canToggle) {
        m_pay = new ui::PNCapsuleButton(localize(m_entry.paid ? u"bills.unpay" : u"bills.markPaid"),
                                        {Kind::onCard, false, true}, m_details);
        m_pay->setObjectName(QStringLiteral("bills-pay-") + m_entry.id());
        m_pay->setEnabled(!m_entry.working);
        connect(m_pay, &QAbstractButton::clicked, this, &BillsPaymentCard::togglePaidRequested);
        actions->addWidget(m_pay, 1);
    }
    const bool isBill = m_entry.row.bill() != nullptr;
    m_edit = new ui::PNCapsuleButton(localize(isBill ? u"common.edit" : u"bills.viewDetails"),
                                     {m_entry.canToggle ? Kind::onCardDim : Kind::onCard, false, !m_entry.canToggle}, m_details);
    m_edit->setObjectName(QStringLiteral("bills-edit-") + m_entry.id());
    connect(m_edit, &QAbstractButton::clicked, this, isBill ? &BillsPaymentCard::editRequested : &BillsPaymentCard::openRequested);
    actions->addWidget(m_edit, m_entry.canToggle ? 0 : 1);
    details->addLayout(actions);
}

bool BillsPaymentCard::setEntryInPlace(const BillsPaymentCardEntry& entry)
{
    BillsPaymentCardEntry busy = entry;
    busy.working = m_entry.working;
    if (!(busy == m_entry)) return false;
    m_entry = entry;
    if (m_pay) m_pay->setEnabled(!entry.working);
    return true;
}

void BillsPaymentCard::setShowsDetails(bool shows)
{
    m_showsDetails = shows;
    // A card shown whole is built at once: its buttons keep their place in the tab order wherever
    // the card lies.
    if (shows) build();
    if (!m_strip) return;
    if (shows && !m_details) {
        makeDetails();
        placeContents();
    }
    if (m_details) m_details->setVisible(shows);
}

void BillsPaymentCard::setVisibleHeight(double height)
{
    if (height == m_visibleHeight) return;
    m_visibleHeight = height;
    update();
}

void BillsPaymentCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFace(p, QSizeF(size()), m_entry, m_visibleHeight);
}

namespace {

constexpr double kCardFaceRadius = 20;
// The card's shape starts this far down; its shadow is the same shape this far up.
constexpr double kCardShadowLift = 2;

using CardFaceColours = std::array<QColor, 3>;

// The diagonal gradient's colours, from the top left: the brand's colour lighter, itself, darker;
// without a brand the graphite card theme's.
CardFaceColours cardFaceColours(const BillsPaymentCardEntry& entry)
{
    if (entry.brand) {
        const QColor base(entry.brand->hex);
        return {shadedCardColor(base, 0.18, Qt::white), base, shadedCardColor(base, 0.55, Qt::black)};
    }
    const QList<QString>& face = model::cards::cardThemeFace(model::CardTheme::graphite);
    return {QColor(face[0]), QColor(face[1]), QColor(face[2])};
}

QRectF cardShapeRect(const QSizeF& size) { return QRectF(QPointF(0, 0), size).adjusted(0, kCardShadowLift, 0, 0); }

// The gradient over the card `r`, filling `shape`.
void fillCardGradient(QPainter& p, const QRectF& r, const QRectF& shape, const CardFaceColours& colours)
{
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, colours[0]);
    gradient.setColorAt(0.5, colours[1]);
    gradient.setColorAt(1, colours[2]);
    p.fillPath(ui::paint::continuousRect(shape, kCardFaceRadius), gradient);
}

void fillCardGradient(QPainter& p, const QRectF& r, const CardFaceColours& colours) { fillCardGradient(p, r, r, colours); }

// A card shape as short as it can be that runs through the rows of `rows` exactly as the card does.
QRectF cardShapeAround(const QRectF& r, const QRect& rows, double ratio)
{
    return ui::paint::continuousRectAround(r, rows, ratio, kCardFaceRadius);
}

// A soft shadow cast upward onto the card behind.
void fillCardShadow(QPainter& p, const QRectF& r)
{
    ui::paint::fillRounded(p, r.translated(0, -kCardShadowLift), kCardFaceRadius, QColor::fromRgbF(0, 0, 0, 0.12));
}

// The gradient of a card drawn once onto transparency, down to the rows the card shows. Its wholly
// covered pixels are the gradient's own opaque colour wherever the card lies, so they are copied;
// the ones covered in part blend with what is under them, so they are taken out of the picture and
// listed, to be filled on the card, a few rows at a time so that each fill stays under the count
// of runs from which Qt hands a fill to its worker threads (rows are never split: a run started
// part-way would work the gradient out from another first pixel). The shadow lies under the card's
// shape and shows only where the gradient does not cover a pixel whole.
struct KeptCardFace {
    QImage picture;
    QList<QRegion> edges;  // in device pixels from the card's top left
    QRegion shadow;        // where the shadow shows: the pixels the gradient does not cover whole
};

struct KeptCardFaceKey {
    QSize devicePixels;
    int rows = 0;
    double pixelRatio = 1;
    std::array<quint64, 3> colours{};
    bool operator==(const KeptCardFaceKey&) const = default;
};

size_t qHash(const KeptCardFaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.devicePixels.width(), key.devicePixels.height(), key.rows, key.pixelRatio, key.colours[0],
                      key.colours[1], key.colours[2]);
}

// The faces of a page of cards in a dozen brand colours, the covered cards' strips and a whole card
// each, at the largest pixel ratio; the least recently used go.
constexpr qsizetype kKeptCardFacesBytes = 16 * 1024 * 1024;

QCache<KeptCardFaceKey, KeptCardFace>& keptCardFaces()
{
    static QCache<KeptCardFaceKey, KeptCardFace> faces(kKeptCardFacesBytes);
    return faces;
}

KeptCardFace keptCardFace(const QSizeF& size, int rows, double ratio, const CardFaceColours& colours)
{
    const QSize devicePixels = (size * ratio).toSize();
    const KeptCardFaceKey key{devicePixels, rows, ratio, {quint64(colours[0].rgba64()), quint64(colours[1].rgba64()), quint64(colours[2].rgba64())}};
    if (const KeptCardFace* kept = keptCardFaces().object(key)) return *kept;  // the picture is shared, not copied
    auto* face = new KeptCardFace{QImage(devicePixels.width(), rows, QImage::Format_ARGB32_Premultiplied), {}, {}};
    QImage& picture = face->picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        fillCardGradient(p, cardShapeRect(size), colours);
    }
    constexpr int kEdgePixels = 64;
    QRegion group;
    int groupPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        QRegion row;
        int rowPixels = 0;
        int runStart = -1;
        int openStart = -1;
        for (int x = 0; x <= picture.width(); ++x) {
            const int alpha = x < picture.width() ? qAlpha(line[x]) : 255;
            const bool open = alpha != 255;
            if (open && openStart < 0) openStart = x;
            if (!open && openStart >= 0) {
                face->shadow += QRect(openStart, y, x - openStart, 1);
                openStart = -1;
            }
            const bool part = alpha != 0 && alpha != 255;
            if (part) {
                line[x] = 0;
                ++rowPixels;
                if (runStart < 0) runStart = x;
            } else if (runStart >= 0) {
                row += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
        if (row.isEmpty()) continue;
        if (!group.isEmpty() && groupPixels + rowPixels > kEdgePixels) {
            face->edges.append(group);
            group = {};
            groupPixels = 0;
        }
        group += row;
        groupPixels += rowPixels;
    }
    if (!group.isEmpty()) face->edges.append(group);
    const KeptCardFace made = *face;
    keptCardFaces().insert(key, face, qMax<qsizetype>(1, picture.sizeInBytes()));
    return made;
}

// Runs `paint` with the painter clipped, besides its own clip, to `region`, given in device pixels
// from `origin`.
template <class Paint>
void inDeviceRegion(QPainter& p, QPoint origin, const QRegion& region, Paint paint)
{
    p.save();
    ui::paint::clipToDevicePixels(p, region.translated(origin));
    paint();
    p.restore();
}

// Whether the kept face can stand in for filling: the painter adds nothing but a move and a pixel
// ratio of 1 or 2 (for which the gradient works out the same sums wherever the card lies), onto whole
// device pixels of a raster target, at full opacity; the repaint takes in everything of the card
// that shows (a repaint cutting across a row would start the gradient's runs elsewhere); and the
// colours are opaque, so a wholly covered pixel hides what is under it.
std::optional<QPoint> keptFaceOrigin(const QPainter& p, const QSizeF& size, double shown, double ratio,
                                     const CardFaceColours& colours)
{
    const QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || (ratio != 1 && ratio != 2))
        return std::nullopt;
    for (const QColor& c : colours)
        if (c.alpha() != 255) return std::nullopt;
    const QTransform device = p.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio) return std::nullopt;
    const QPointF corner = device.map(QPointF(0, 0));
    const QSizeF pixels = size * ratio;
    const auto whole = [](double v) { return v == std::round(v); };
    if (!whole(corner.x()) || !whole(corner.y()) || !whole(pixels.width()) || !whole(pixels.height()) || pixels.isEmpty())
        return std::nullopt;
    const QPoint origin = corner.toPoint();
    const QRegion repaint = engine->systemClip();
    const QRect showing(origin, QSize(int(pixels.width()), int(std::ceil(shown * ratio))));
    if (!repaint.isEmpty() && !(QRegion(showing) - repaint).isEmpty()) return std::nullopt;
    return origin;
}

}  // namespace

void BillsPaymentCard::paintFace(QPainter& p, const QSizeF& size, const BillsPaymentCardEntry& entry, double visibleHeight,
                                 FaceDrawing drawing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A covered card paints only its strip and the corners the next card leaves open: a stack of
    // forty cards would otherwise paint forty whole gradients on every frame.
    if (visibleHeight >= 0) p.setClipRect(QRectF(0, 0, size.width(), visibleHeight));
    const QRectF r = cardShapeRect(size);
    const CardFaceColours colours = cardFaceColours(entry);
    const double shown = visibleHeight >= 0 ? std::min(visibleHeight, size.height()) : size.height();
    const QPaintDevice* target = p.device();
    const double ratio = target ? target->devicePixelRatio() : 1.0;
    // A row more than the clip could reach, however it rounds.
    const int rows = std::min(int(std::round(size.height() * ratio)), int(std::ceil(shown * ratio)) + 1);
    // A picture too large to keep beside a few others would be made again on every paint.
    const bool fitsBudget = qint64(std::round(size.width() * ratio)) * rows * 4 <= keptCardFaces().maxCost() / 2;
    const std::optional<QPoint> origin = drawing == FaceDrawing::kept && fitsBudget
                                             ? keptFaceOrigin(p, size, shown, ratio, colours)
                                             : std::nullopt;
    if (!origin) {
        fillCardShadow(p, r);
        fillCardGradient(p, r, colours);
        p.restore();
        return;
    }
    const KeptCardFace face = keptCardFace(size, rows, ratio, colours);
    if (!face.shadow.isEmpty()) inDeviceRegion(p, *origin, face.shadow, [&] { fillCardShadow(p, r); });
    p.setRenderHint(QPainter::Antialiasing, false);
    ui::paint::drawPictureInBands(p, QPointF(0, 0), face.picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRegion& edge : face.edges)
        inDeviceRegion(p, *origin, edge, [&] { fillCardGradient(p, r, cardShapeAround(r, edge.boundingRect(), ratio), colours); });
    p.restore();
}

qsizetype BillsPaymentCard::keptFacesBytes() { return keptCardFaces().totalCost(); }

qsizetype BillsPaymentCard::keptFacesBudget() { return keptCardFaces().maxCost(); }

void BillsPaymentCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    if (event->position().y() <= cardScaled(T::bills::cardStrip) + 2)
        Q_EMIT selectRequested();
    else if (m_details && m_details->isVisible())
        Q_EMIT openRequested();
}

QMenu* BillsPaymentCard::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("billsCardMenu"));
    if (m_entry.canToggle) {
        QAction* pay = menu->addAction(ui::withoutMnemonics(localize(m_entry.paid ? u"bills.unpay" : u"bills.markPaid")));
        pay->setEnabled(!m_entry.working);
        connect(pay, &QAction::triggered, this, &BillsPaymentCard::togglePaidRequested);
    }
    connect(menu->addAction(ui::withoutMnemonics(localize(u"bills.viewDetails"))), &QAction::triggered, this, &BillsPaymentCard::openRequested);
    if (m_entry.row.bill()) {
        connect(menu->addAction(ui::withoutMnemonics(localize(u"mac.edit"))), &QAction::triggered, this, &BillsPaymentCard::editRequested);
        menu->addSeparator();
        connect(menu->addAction(ui::withoutMnemonics(localize(u"mac.delete3"))), &QAction::triggered, this, &BillsPaymentCard::deleteRequested);
    }
    return menu;
}

void BillsPaymentCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Stack

// The stack's layout, telling the stack when it has placed the cards.
class BillsPaymentCardStack::Layout final : public ui::CardStackLayout {
public:
    Layout(const ui::geometry::CardStackParams& params, BillsPaymentCardStack* stack)
        : ui::CardStackLayout(params, stack), m_stack(stack)
    {
    }
    void setGeometry(const QRect& rect) override
    {
        ui::CardStackLayout::setGeometry(rect);
        for (const BillsPaymentCard* card : m_stack->m_cards) m_stack->m_placed.insert(card);
        m_stack->buildCardsInView();
    }

private:
    BillsPaymentCardStack* m_stack;
};

BillsPaymentCardStack::BillsPaymentCardStack(const QList<BillsPaymentCardEntry>& cards, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billsCardStack"));
    m_layout = new Layout({cardScaled(T::bills::cardStrip), ui::kCardAspect, std::nullopt, cardScaled(210)}, this);
    // A redraw may bring cards not yet made at any time: the stack always watches.
    m_ancestors = new AncestorMoves(this, [this] { buildCardsInView(); }, [] { return true; }, [this] {
        for (BillsPaymentCard* card : std::as_const(m_cards)) card->build();
    });
    setCards(cards);
    m_ancestors->follow();
}

bool BillsPaymentCardStack::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        m_ancestors->follow();
        break;
    case QEvent::Show:
    case QEvent::Move:
        buildCardsInView();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void BillsPaymentCardStack::buildCardsInView()
{
    // An assistive client reads every card, in view or not.
    if (QAccessible::isActive()) {
        for (BillsPaymentCard* card : std::as_const(m_cards)) card->build();
        return;
    }
    // The part of the stack inside every widget around it up to the window: the scroll area's
    // view cuts it, so does the window.
    QRect view = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        view &= w->parentWidget()->rect().translated(-offset);
    }
    if (view.isEmpty()) return;
    for (BillsPaymentCard* card : std::as_const(m_cards)) {
        if (card->isBuilt() || !m_placed.contains(card)) continue;
        QRect shown = card->geometry();
        if (card->visibleHeight() >= 0) shown.setHeight(int(std::ceil(card->visibleHeight())));
        if (shown.intersects(view)) card->build();
    }
}

BillsPaymentCard* BillsPaymentCardStack::makeCard(const BillsPaymentCardEntry& entry)
{
    auto* card = new BillsPaymentCard(entry, this);
    const QString id = entry.id();
    const model::bills::BillsPayableRow row = entry.row;
    connect(card, &BillsPaymentCard::selectRequested, this, [this, id] { select(id); });
    connect(card, &BillsPaymentCard::openRequested, this, [this, row] { Q_EMIT openRequested(row); });
    connect(card, &BillsPaymentCard::togglePaidRequested, this, [this, row] { Q_EMIT togglePaidRequested(row); });
    connect(card, &BillsPaymentCard::editRequested, this, [this, row] {
        if (row.bill()) Q_EMIT editRequested(*row.bill());
    });
    connect(card, &BillsPaymentCard::deleteRequested, this, [this, row] {
        if (row.bill()) Q_EMIT deleteRequested(*row.bill());
    });
    return card;
}

void BillsPaymentCardStack::setCards(const QList<BillsPaymentCardEntry>& cards)
{
    QHash<QString, BillsPaymentCard*> previous;
    for (BillsPaymentCard* c : m_cards) previous.insert(c->entry().id(), c);
    QList<BillsPaymentCard*> next;
    QList<BillsPaymentCard*> made;
    for (const BillsPaymentCardEntry& entry : cards) {
        BillsPaymentCard* card = previous.take(entry.id());
        // A card that only turned busy (or idle) keeps its widgets: its pay button follows.
        if (card && !(card->entry() == entry) && !card->setEntryInPlace(entry)) {
            card->hide();
            card->deleteLater();
            m_placed.remove(card);
            card = nullptr;
        }
        if (!card) {
            card = makeCard(entry);
            made.append(card);
        }
        next.append(card);
    }
    for (BillsPaymentCard* gone : previous) {
        gone->hide();
        gone->deleteLater();
        m_placed.remove(gone);
    }
    // The layout is refilled whole before any new card shows: showing a widget lays out its
    // parents at once, and a half-filled stack would shrink the page under it for that moment.
    if (next != m_cards) {
        while (QLayoutItem* item = m_layout->takeAt(0)) delete item;
        for (BillsPaymentCard* card : next) m_layout->addWidget(card);
    }
    m_cards = next;
    // The new cards show into the stack as it will stand (the open card known), and only then
    // does any card open or close. A stack not shown yet shows its cards with it: shown now, each
    // would lay itself out at a size it never has and again at its place in the stack.
    placeOpenCard();
    if (isVisible())
        for (BillsPaymentCard* card : made) card->show();
    place();
}

void BillsPaymentCardStack::clearSelection()
{
    m_selection.reset();
    place();
}

BillsPaymentCard* BillsPaymentCardStack::card(const QString& rowId) const
{
    for (BillsPaymentCard* c : m_cards)
        if (c->entry().id() == rowId) return c;
    return nullptr;
}

void BillsPaymentCardStack::select(const QString& rowId)
{
    m_selection = m_selection == rowId ? std::nullopt : std::optional<QString>(rowId);
    place();
}

std::optional<int> BillsPaymentCardStack::placeOpenCard()
{
    std::optional<int> open;
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_selection && m_cards[i]->entry().id() == *m_selection) open = i;
    ui::geometry::CardStackParams params = m_layout->params();
    if (params.openIndex != open) {
        params.openIndex = open;
        m_layout->setParams(params);
    }
    return open;
}

void BillsPaymentCardStack::place()
{
    const std::optional<int> open = placeOpenCard();
    const double strip = cardScaled(T::bills::cardStrip);
    for (int i = 0; i < m_cards.size(); ++i) {
        const bool whole = i == open || i == m_cards.size() - 1;
        m_cards[i]->setShowsDetails(whole);
        // The next card starts a strip lower and has rounded corners of 20 at its top.
        m_cards[i]->setVisibleHeight(whole ? -1 : strip + 24);
    }
    // Each card lies over the one before. Moving a card in the stacking order repaints it whole,
    // even where it was already in place, so only a card lying over the one after it (a card just
    // made, or one the order moved) goes under that one; the cards after it are already in order.
    for (qsizetype i = m_cards.size() - 2; i >= 0; --i)
        if (children().indexOf(m_cards[i]) > children().indexOf(m_cards[i + 1])) m_cards[i]->stackUnder(m_cards[i + 1]);
}

}  // namespace pennrook::features::bills

#include "moc_BillsCards.cpp"
