/*
 * Turns a payable row, either a bill or a loan payment, into an entry of finished texts and flags,
 * and shows that entry as a card. `BillsPaymentCardEntry::of` reads and formats once; the card
 * then keeps its own copy of the entry. The face is painted from that copy at any time, while the
 * widgets over it come later: `build` makes the strip, and the details follow once
 * `setShowsDetails` has asked for them. Clicks, keys, buttons and menu actions end in signals, so
 * the card changes no bill itself. Status capsules are painted through a picture cache that the
 * cards share.
 */
#include "features/bills/BillsCards.h"

#include "interface/CurrentChoices.h"
#include "features/bills/BillsInView.h"
#include "platform/KeptCaches.h"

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
#include "model/document/AppData.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KeyboardReach.h"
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

double billsCardScaled(double points) { return locale::TextSizeStore::shared().scaled(points); }

namespace {

QString lineName(const model::CreditLine& line)
{
    return QStringList{line.bankName, line.productName}.join(u' ');
}

// Null both for an absent id and for an id that no line carries, so callers need one check. The
// result points into `data.creditLines`: use it at once, as the callers do by copying the name
// out, and do not keep it.
const model::CreditLine* lineWithId(const model::AppData& data, const std::optional<QString>& id)
{
    if (!id) return nullptr;
    for (const model::CreditLine& l : data.creditLines)
        if (l.id == *id) return &l;
    return nullptr;
}

// The same white goes in for both appearances, so the text does not change with them. Opacity
// alone ranks the texts: 1 for name, amount and due date, 0.72 to 0.75 for the quieter ones.
ui::KitLabel* cardText(const QString& text, double size, ui::FontWeight weight, double opacity, QWidget* parent)
{
    auto* label = new ui::KitLabel(text, size, weight,
                                   ui::adaptiveColor(QColor::fromRgbF(1, 1, 1, opacity), QColor::fromRgbF(1, 1, 1, opacity)),
                                   parent);
    return label;
}

// Shared by the pill's measuring and by the painting, so the text drawn has the width that was
// measured.
QFont cardStatusFont() { return ui::kitFont(T::bills::badgeTextSize, ui::FontWeight::semibold); }

// The status capsule on a card: red when overdue, else a dark tint.
class CardStatusPill : public QWidget {
public:
    // The size is fixed here once, from the text. The pill has no way to take another text: a
    // changed status makes `setEntryInPlace` return false, and the card has to be made anew.
    CardStatusPill(const QString& text, bool overdue, QWidget* parent) : QWidget(parent), m_text(text), m_overdue(overdue)
    {
        setObjectName(QStringLiteral("billsCardStatus"));
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        // Taller where the status's fonts reach out of the kit's line (the dots under an Arabic ي).
        const QFont font = cardStatusFont();
        // Rounded up so that no part of a pixel is cut off: a text 50.3 wide gives 66.3 with its
        // 16 of padding, hence 67. The height is 20 unless the font reaches beyond the line.
        return {int(std::ceil(ui::paint::textWidth(font, m_text) + 16)),
                int(std::ceil(20 + ui::paint::heightBeyondLine(font, m_text)))};
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        // The overdue colour is looked up at each paint, so it comes from the context current at
        // that moment and not from when the pill was made.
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

// Mixes in the same values that equality compares. A field added to the key belongs here too, or
// keys differing only in it would all share one hash.
size_t qHash(const KeptCapsuleKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.devicePixels.width(), key.devicePixels.height(), key.pixelRatio, key.colour);
}

// A page's statuses come in a few widths and two colours.
struct KeptCapsules final : platform::KeptQCache<KeptCapsuleKey, QImage> {
    // The limit counts bytes, because `paintBillsCardStatus` passes each picture's size in bytes
    // as its cost.
    KeptCapsules() : KeptQCache("bill status capsules", Follows::look, 512 * 1024) {}
};

QCache<KeptCapsuleKey, QImage>& keptCapsules() { return platform::KeptCaches::shared().of<KeptCapsules>().cache(); }

// Where a capsule of `rect` may be copied from its kept picture: the painter adds nothing but a move
// and a whole pixel ratio, onto whole device pixels of a raster target, at full opacity; its top
// left on the device then.
std::optional<QPoint> keptCapsuleOrigin(const QPainter& p, const QRect& rect, double ratio)
{
    const QPaintEngine* engine = p.paintEngine();
    // Another engine, a fade or another composition mode would blend the copy differently from a
    // direct fill. Ratios other than 1 and 2 are turned away, which also keeps the picture's size
    // in whole pixels.
    if (!engine || engine->type() != QPaintEngine::Raster || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || (ratio != 1 && ratio != 2))
        return std::nullopt;
    const QTransform device = p.deviceTransform();
    // A type above `TxScale` means rotation, shear or perspective. The scale must equal the pixel
    // ratio exactly: a painter scaled by 1.5 on a ratio 1 target fails here and gets the direct
    // fill.
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio) return std::nullopt;
    const QPointF corner = device.map(QPointF(rect.topLeft()));
    // The test is on device pixels, after scaling. A painter moved by 10.5 puts a corner from 0 at
    // 21 when the ratio is 2, which passes, but at 10.5 when it is 1, which does not.
    if (corner.x() != std::round(corner.x()) || corner.y() != std::round(corner.y())) return std::nullopt;
    return corner.toPoint();
}

}  // namespace

// Only the capsule has two ways to be drawn; the text is drawn afresh each time and so is no part
// of the cache key. The painter's state is saved and restored around everything, so the caller's
// hints and transform survive.
void paintBillsCardStatus(QPainter& p, const QRect& rect, const QString& text, const QColor& fill, StatusDrawing drawing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPaintDevice* target = p.device();
    const double ratio = target ? target->devicePixelRatio() : 1.0;
    // An empty rect takes the direct way, since a picture without pixels could not be painted on.
    const std::optional<QPoint> origin =
        drawing == StatusDrawing::kept && !rect.isEmpty() ? keptCapsuleOrigin(p, rect, ratio) : std::nullopt;
    if (origin) {
        // The picture in device pixels, its capsule as the painter would map the widget's onto them.
        const QSize pixels = rect.size() * ratio;
        const KeptCapsuleKey key{pixels, ratio, quint64(fill.rgba64())};
        QImage picture;
        // The cache owns what `object` returns and may drop it at a later insert, so a `QImage` of
        // our own is taken; it shares the pixels and costs no deep copy.
        if (const QImage* kept = keptCapsules().object(key)) {
            picture = *kept;
        } else {
            picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter face(&picture);
            face.setRenderHint(QPainter::Antialiasing);
            ui::paint::fillPath(face, ui::paint::capsule(QRectF(QPointF(0, 0), QSizeF(pixels))), fill);
            face.end();
            // The cache gets its own `QImage` and may delete it at once if it exceeds the whole
            // limit; `picture` stays valid for the drawing below. The cost is in bytes, four per
            // pixel: 134 by 40 counts as 21,440.
            keptCapsules().insert(key, new QImage(picture), qMax<qsizetype>(1, picture.sizeInBytes()));
        }
        // Whole device pixels.
        const QTransform world = p.worldTransform();
        p.setWorldTransform(ui::paint::devicePixelTransform(p, *origin));
        p.drawImage(QPointF(0, 0), picture);
        // The text below is placed by `rect`, which is in the caller's coordinates, so the
        // caller's transform must be back first.
        p.setWorldTransform(world);
    } else {
        ui::paint::fillPath(p, ui::paint::capsule(rect), fill);
    }
    ui::paint::drawTextLine(p, rect, text, cardStatusFont(), Qt::white, Qt::AlignCenter);
    p.restore();
}

QString billsCardStatusText(qint64 daysLeft, bool paid)
{
    // Only an unpaid payment gets this wording; a paid one with one day left takes the general
    // status text like the rest.
    if (!paid && daysLeft == 1) return localize(u"bills.dueTomorrow");
    return model::bills::billStatus(daysLeft, paid, locale::LanguageStore::shared().language()).text;
}

// Collects the due date, days left and paid state from whichever kind of row this is, then derives
// the date text, status and overdue flag in one place at the end. `data` may be null for a loan:
// its provider and payment card then stay empty.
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
        e.icon = model::categories::categoryIcon(model::categories::CategoryKind::expense, bill->category, app::currentCategoryLooks());
        e.amount = currency::formatMoney(bill->amount);
        due = period.due;
        daysLeft = period.daysLeft;
        e.paid = period.paid;
        e.autoDebit = bill->autoDebit;
        // A platform that is absent or empty gives way to the recurrence text, so the payee line
        // still has something to say.
        e.provider = bill->platform && !bill->platform->isEmpty() ? *bill->platform
                                                                  : model::bills::billRecurrenceText(*bill, language);
        if (const model::CreditLine* line = model::bills::billPaymentCard(*bill, data)) e.paymentCard = lineName(*line);
        // The entry holds a plain pointer to the brand and does not own it. It is read again when
        // the strip is built, so the brand must live at least that long. Comparing entries
        // compares this address, not the brand's contents.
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
            // The row carries only a loan id, so both lists are searched. If both hold the id, the
            // mortgage decides the provider.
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
            // The plan's credit line is asked only when no mortgage was found or the mortgage
            // names none.
            if (!lineId && plan) lineId = plan->paymentCreditLineId;
            if (const model::CreditLine* line = lineWithId(*data, lineId)) e.paymentCard = lineName(*line);
        }
        // Paying is offered only where the loan payment has a mortgage or installment row behind
        // it. Without either, the card shows no pay button and no pay entry in its menu.
        e.canToggle = loan->mortgageRowId.has_value() || loan->installmentRow.has_value();
    }
    e.due = model::bills::billDueDateText(due, language);
    e.status = billsCardStatusText(daysLeft, e.paid);
    // Due today is not overdue: 0 days left gives false, -1 gives true, and a paid payment is
    // never overdue.
    e.overdue = !e.paid && daysLeft < 0;
    return e;
}

// ---- Card

BillsPaymentCard::BillsPaymentCard(const BillsPaymentCardEntry& entry, QWidget* parent) : QWidget(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("bills-card-") + entry.id());
    setAccessibleName(entry.name);
    // By keys as by a click: a card behind comes to the front, the front card opens its bill.
    ui::KeyboardReach* reach = ui::KeyboardReach::install(
        this,
        [this] {
            // Visible details are the sign of a card shown in full; the flag alone would not tell
            // whether they are on screen.
            if (m_details && m_details->isVisible()) Q_EMIT openRequested();
            else Q_EMIT selectRequested();
        },
        T::surfaceCard::radius);
    // Asked for through a function because the shape depends on the card's size and visible
    // height, and both change after construction.
    reach->setRing([this] { return shownShape(QSizeF(size()), m_visibleHeight); });
    // The card's face is dark or deep-coloured in either appearance: the accent alone hardly shows on it.
    reach->setRingOnArtwork(true);
}

void BillsPaymentCard::build()
{
    // The strip's existence marks the card as built, which makes repeated calls harmless. The
    // details are made here only if they were already asked for.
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
    // A card narrower than its two margins gets a width of 0 and not a negative one. The details'
    // height below is held at 0 in the same way.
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
    // The height is fixed at once, so `placeContents` can read it from the strip before any layout
    // has run.
    strip->setFixedHeight(int(billsCardScaled(T::bills::cardStrip)));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::l);
    // A known brand takes precedence over the category's tile.
    if (entry.brand) {
        row->addWidget(new BillBrandIcon(*entry.brand, 40, strip));
    } else {
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(entry.category, app::currentCategoryLooks());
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
        bolt->setPixmap(ui::symbolIcon(QStringLiteral("bolt.fill"), billsCardScaled(11), QColor::fromRgbF(1, 1, 1, 0.85),
                                       ui::FontWeight::regular)
                            .pixmap(int(billsCardScaled(14))));
        bolt->setObjectName(QStringLiteral("billsCardAutoDebit"));
        bolt->setToolTip(localize(u"bills.autoDebit"));
        nameRow->addWidget(bolt);
    }
    // Takes up the spare width, so the bolt stays beside the name and does not drift towards the
    // amount.
    nameRow->addStretch(1);
    names->addLayout(nameRow);
    names->addWidget(cardText(model::bills::billsCategoryLabel(entry.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()),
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
    // The free height goes above the texts, which keeps them and the buttons at the bottom of the
    // card.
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
    // `m_pay` stays null on a card that cannot be toggled, so whoever uses it must check, as
    // `setEntryInPlace` does.
    if (m_entry.canToggle) {
        m_pay = new ui::PNCapsuleButton(localize(m_entry.paid ? u"bills.unpay" : u"bills.markPaid"),
                                        {Kind::onCard, false, true}, m_details);
        m_pay->setObjectName(QStringLiteral("bills-pay-") + m_entry.id());
        m_pay->setEnabled(!m_entry.working);
        connect(m_pay, &QAbstractButton::clicked, this, &BillsPaymentCard::togglePaidRequested);
        actions->addWidget(m_pay, 1);
    }
    const bool isBill = m_entry.row.bill() != nullptr;
    // A bill is edited from here, while a loan payment is only opened. Without a pay button this
    // one takes over its style and the full width of the row; otherwise it stays dim and as wide
    // as it needs.
    m_edit = new ui::PNCapsuleButton(localize(isBill ? u"common.edit" : u"bills.viewDetails"),
                                     {m_entry.canToggle ? Kind::onCardDim : Kind::onCard, false, !m_entry.canToggle}, m_details);
    m_edit->setObjectName(QStringLiteral("bills-edit-") + m_entry.id());
    connect(m_edit, &QAbstractButton::clicked, this, isBill ? &BillsPaymentCard::editRequested : &BillsPaymentCard::openRequested);
    actions->addWidget(m_edit, m_entry.canToggle ? 0 : 1);
    details->addLayout(actions);
}

bool BillsPaymentCard::setEntryInPlace(const BillsPaymentCardEntry& entry)
{
    // The new entry is given the card's own working flag before comparing, so that flag cannot
    // count as a difference. If only `working` went from false to true, the entries match and the
    // pay button is disabled; if the amount changed as well, the result is false and the card
    // keeps its old entry.
    BillsPaymentCardEntry busy = entry;
    busy.working = m_entry.working;
    if (!(busy == m_entry)) return false;
    m_entry = entry;
    // Before the details are made there is no button to update; `makeDetails` later reads the flag
    // from `m_entry`.
    if (m_pay) m_pay->setEnabled(!entry.working);
    return true;
}

void BillsPaymentCard::setShowsDetails(bool shows)
{
    // Set before `build`, which reads it to decide whether to make the details along with the
    // strip.
    m_showsDetails = shows;
    // A card shown whole is built at once: its buttons keep their place in the tab order wherever
    // the card lies.
    if (shows) build();
    // Hiding the details of a card not yet built needs no widgets: the flag is remembered for
    // `build`.
    if (!m_strip) return;
    // Reached when the strip was built earlier while the card lay behind others.
    if (shows && !m_details) {
        makeDetails();
        placeContents();
    }
    if (m_details) m_details->setVisible(shows);
}

void BillsPaymentCard::setVisibleHeight(double height)
{
    // An unchanged height costs no repaint. A changed one also alters the shape of the focus ring,
    // so the ring is told as well.
    if (height == m_visibleHeight) return;
    m_visibleHeight = height;
    update();
    if (ui::KeyboardReach* reach = ui::KeyboardReach::of(this)) reach->ringMoved();
}

void BillsPaymentCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFace(p, QSizeF(size()), m_entry, m_visibleHeight);
}

void BillsPaymentCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Two units below the strip still count as the strip: with a strip 60 high, a release at 62
    // selects and one at 63 opens. Below that, a card without visible details does nothing.
    if (event->position().y() <= billsCardScaled(T::bills::cardStrip) + 2)
        Q_EMIT selectRequested();
    else if (m_details && m_details->isVisible())
        Q_EMIT openRequested();
}

// Made afresh from the current entry at each call, so its texts and enabled state fit the moment
// it opens. A loan payment gets no edit or delete. The menu belongs to `parent`, and its actions
// lead to the card's signals.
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
    // `popup` returns while the menu is still open, so the menu deletes itself on closing;
    // otherwise each right click would leave one more behind as the card's child.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace pennrook::features::bills

#include "moc_BillsCards.cpp"
