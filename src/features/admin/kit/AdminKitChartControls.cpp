/*
 * Holds the picked day of a chart in one shared object and draws the controls around the chart.
 * Pointer and step requests change a copy of the selection and hand it to `write`, which stores it
 * and emits `changed` only when it differs; new dates skip that gate. The controls row sends its
 * buttons and keys to the pick and refreshes from `changed`, keeping no selection of its own. The
 * legend chip knows nothing of the pick: its caller sets its state, and its opacity and marker
 * follow from that.
 */
#include "features/admin/kit/AdminKitChartControls.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "model/admin/AdminDates.h"
#include "ui/Motion.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartCursor.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminChartSelection;
using ui::FontWeight;

// ---- pick ----------------------------------------------------------------------------------------

AdminChartPick::AdminChartPick(QObject* parent) : QObject(parent) {}

void AdminChartPick::write(const AdminChartSelection& next)
{
    if (next == m_selection) return;
    m_selection = next;
    Q_EMIT changed();
}

void AdminChartPick::setDates(QList<QDateTime> dates)
{
    // The new list goes in first because the selection is checked against it. This skips `write`,
    // since followers must hear of new dates even when the selection survives: the controls row
    // turns itself on or off by whether the list is empty.
    m_dates = std::move(dates);
    m_selection.dropMissing(m_dates);
    Q_EMIT changed();
}

std::optional<qsizetype> AdminChartPick::activeIndex() const
{
    const auto date = active();
    if (!date) return std::nullopt;
    // The selection holds dates, not positions, so the index is searched anew on each call and
    // stays right after the list is replaced. A date not in the list gives -1, which becomes none.
    const qsizetype i = m_dates.indexOf(*date);
    return i < 0 ? std::nullopt : std::optional(i);
}

void AdminChartPick::hover(const std::optional<QDateTime>& date)
{
    if (m_scrolling || m_selection.pinned || m_selection.hovered == date) return;
    AdminChartSelection next = m_selection;
    next.hovered = date;
    write(next);
}

void AdminChartPick::setScrolling(bool scrolling)
{
    m_scrolling = scrolling;
    // Uses `leave`, not `hover` with no day, because `hover` returns early as soon as the flag
    // above is set. The pin is untouched.
    if (scrolling) leave();
}

void AdminChartPick::leave()
{
    if (!m_selection.hovered) return;
    AdminChartSelection next = m_selection;
    next.hovered.reset();
    write(next);
}

void AdminChartPick::click(const std::optional<QDateTime>& date)
{
    if (!date) return;
    AdminChartSelection next = m_selection;
    next.togglePin(date);
    write(next);
}

void AdminChartPick::step(int offset)
{
    AdminChartSelection next = m_selection;
    next.step(offset, m_dates);
    write(next);
}

void AdminChartPick::clear() { write({}); }

bool AdminChartPick::handleKey(QKeyEvent* event, Qt::LayoutDirection direction)
{
    const auto request = ui::charts::cursorKeyRequest(event->key(), direction, active().has_value());
    if (request.step != 0) step(request.step);
    if (request.clear) clear();
    return request.asks();
}

// ---- controls ------------------------------------------------------------------------------------

AdminChartControls::AdminChartControls(AdminChartPick& pick, QWidget* parent) : QWidget(parent), m_pick(pick)
{
    setObjectName(QStringLiteral("admin.chartControls"));
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::s);
    m_hint = new ui::ThemedLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, this);
    m_hint->setObjectName(QStringLiteral("chart-hint"));
    row->addWidget(m_hint, 1);
    const struct {
        const char* symbol;
        const char* label;
        const char* name;
        AdminChipIconButton** into;
    } buttons[] = {{"chevron.left", "Previous data point", "chart-previous", &m_previous},
                   {"chevron.right", "Next data point", "chart-next", &m_next},
                   {"xmark", "Clear chart selection", "chart-clear", &m_clear}};
    // The table's order is the order in the row, and each entry's `into` points at the member that
    // receives its button. The members are set only by this loop; the connections and `follow`
    // below depend on that.
    for (const auto& b : buttons) {
        auto* button = new AdminChipIconButton(QString::fromLatin1(b.symbol), QString::fromLatin1(b.label), {}, this);
        button->setObjectName(QString::fromLatin1(b.name));
        row->addWidget(button);
        *b.into = button;
    }
    connect(m_previous, &QAbstractButton::clicked, &m_pick, [this] { m_pick.step(-1); });
    connect(m_next, &QAbstractButton::clicked, &m_pick, [this] { m_pick.step(1); });
    connect(m_clear, &QAbstractButton::clicked, &m_pick, &AdminChartPick::clear);
    connect(&m_pick, &AdminChartPick::changed, this, &AdminChartControls::follow);
    follow();
}

QString AdminChartControls::hint() const { return m_hint->text(); }

void AdminChartControls::follow()
{
    const auto& selection = m_pick.selection();
    m_hint->setText(selection.pinned ? QStringLiteral("Pinned \u00B7 click again to release")
                                     : QStringLiteral("Hover to inspect \u00B7 click to pin"));
    // The clear button has its own switch inside the row's: disabling the row disables its buttons
    // too, and Qt remembers that clear was turned off itself, so enabling the row again does not
    // wake it while nothing is active.
    m_clear->setEnabled(selection.active().has_value());
    setEnabled(!m_pick.dates().isEmpty());
    const auto active = selection.active();
    setAccessibleDescription(active ? model::admin::formatAdminDayMonthYear(*active) : QStringLiteral("No data point selected"));
}

void AdminChartControls::keyPressEvent(QKeyEvent* event)
{
    if (!m_pick.handleKey(event, layoutDirection())) QWidget::keyPressEvent(event);
}

// ---- legend chip ---------------------------------------------------------------------------------

namespace {
constexpr double kChipHeight = T::admin::legendChipHeight, kChipPadding = T::admin::legendChipPadding, kMarkerSize = T::admin::legendMarkerSize,
                 kMarkerGap = T::admin::legendMarkerGap;
}

AdminLegendChip::AdminLegendChip(const QString& title, const ui::AdaptiveColor& color, QWidget* parent)
    : KitButton(parent), m_title(title), m_color(color), m_fade(new ui::Motion(this, T::chartSelection()))
{
    setLabel(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AdminLegendChip::setState(bool on, bool pinned, bool animated)
{
    if (on == m_on && pinned == m_pinned) return;
    if (on != m_on) {
        // The present opacity is read before the target changes and the motion restarts, since it
        // is computed from both. A chip at 0.7 on its way down to 0.5 that is turned on again thus
        // fades from 0.7 to 1 without a jump.
        m_fadeFrom = opacity();
        m_fadeTo = on ? 1.0 : 0.5;
        m_fade->start();
        if (!animated) m_fade->finish();
    }
    m_on = on;
    m_pinned = pinned;
    update();
}

double AdminLegendChip::opacity() const { return ui::blend(m_fadeFrom, m_fadeTo, m_fade->progress()); }

void AdminLegendChip::setTitle(const QString& title)
{
    if (title == m_title) return;
    m_title = title;
    setLabel(title);
    updateGeometry();
    update();
}

QSize AdminLegendChip::sizeHint() const
{
    const double title = ui::paint::textWidth(ui::kitFont(T::typeSize::subheadline, FontWeight::medium), m_title);
    // The mark's box is as wide as the larger of dot and check mark whether or not the chip is
    // pinned, so pinning does not change the width and shift the chips beside it.
    return {ui::ceilInt(2 * kChipPadding + std::max(kMarkerSize, ui::scaledSize(T::admin::legendCheckSize)) + kMarkerGap + title), int(kChipHeight)};
}

namespace {

// The legend chip's face: the grey of the chart kit's chips, the marker's box, the title.
AdminChipFace legendFace(const QString& title, const ui::PaintContext* ctx)
{
    QColor grey(118, 118, 128);
    // Without a context only the geometry is wanted, as in `markerRect`; the ink is then an
    // invalid colour, so such a face must not be drawn.
    grey.setAlphaF(ctx && ctx->scheme == ui::Scheme::dark ? 0.26 : 0.12);
    return {grey, kChipPadding, std::max(kMarkerSize, ui::scaledSize(T::admin::legendCheckSize)), kMarkerGap, title, ui::kitFont(T::typeSize::subheadline, FontWeight::medium),
            ctx ? ctx->color(T::inkPrimary()) : QColor()};
}

}  // namespace

QRectF AdminLegendChip::markerRect() const
{
    // At the leading edge of the mark's box, centred across the chip.
    const double size = m_pinned ? std::max(kMarkerSize, ui::scaledSize(T::admin::legendCheckSize)) : kMarkerSize;
    const QRectF box = adminChipMarkBox(QRectF(rect()), legendFace(m_title, nullptr), layoutDirection());
    const double x = layoutDirection() == Qt::RightToLeft ? box.right() - size : box.left();
    return QRectF(x, (height() - size) / 2, size, size);
}

void AdminLegendChip::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QColor color = ctx.color(m_color);
    // The box handed to the callback is ignored: `markerRect` works it out from the same face, so
    // the painted mark and the rectangle callers ask for stay the same.
    paintAdminChip(painter, QRectF(rect()), legendFace(m_title, &ctx), ctx, [&](const QRectF&) {
        const QRectF marker = markerRect();
        if (m_pinned) {
            ui::paintSymbol(painter, marker, QStringLiteral("checkmark.circle.fill"), ui::scaledSize(T::admin::legendCheckSize), FontWeight::bold,
                            color);
        } else {
            // A ring drawn inside the dot's edge, filled while the series is on.
            painter.setPen(QPen(color, T::admin::legendRingStroke));
            painter.setBrush(m_on ? QBrush(color) : QBrush(Qt::NoBrush));
            // The pen is centred on the outline, so half its width would fall outside; moving the
            // ellipse in by that half keeps the ring within the marker.
            constexpr double half = T::admin::legendRingStroke / 2;
            painter.drawEllipse(marker.adjusted(half, half, -half, -half));
        }
    });
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitChartControls.cpp"
