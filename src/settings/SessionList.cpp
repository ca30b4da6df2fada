/*
 * Turns account sessions into display rows, serves them through a list model and paints each as a
 * tile, two lines of text and a trailing control. The sign-out button is not a widget: the
 * delegate draws it and tests mouse events against the same rectangle, so painting and clicking
 * must share signOutRect(). A completed click only emits signOutClicked with the row number.
 * Progress comes back when the caller builds new rows with a working id and passes them to
 * setRows().
 */
#include "settings/SessionList.h"

#include "settings/AccountComponents.h"
#include "settings/AccountSheets.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "locale/Localize.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

// Row geometry, in points (the texts' sizes pass through the text-size preference).
constexpr double kSessionSide = T::settings::sessionSide;
constexpr double kVertical = T::settings::vertical;
constexpr double kSessionSpacing = T::spacing::l;
constexpr double kSessionTile = T::settings::sessionTile;
constexpr double kTileRadius = T::settings::tileRadius;
constexpr double kSessionMinHeight = T::settings::sessionMinHeight;
constexpr double kSessionNameSize = ui::DesignTokens::typeSize::body;
constexpr double kDetailSize = ui::DesignTokens::typeSize::footnote;
constexpr double kPillSize = ui::DesignTokens::typeSize::callout;
constexpr double kSpinnerFrame = T::settings::spinnerFrame;

// Used both to measure the button in signOutRect() and to draw its label; two different fonts
// would make the label miss its capsule.
QFont buttonFont() { return ui::kitFont(T::capsuleButton::smallFontSize, ui::FontWeight::semibold); }

ui::PNCapsuleButtonStyle buttonStyle()
{
    return {.kind = ui::PNCapsuleButtonStyle::Kind::secondary, .small = true};
}

}  // namespace

// At most one sign-out is shown as running, named by its session id. With sessions 1, 2 and 3 and
// working set to 2, row 2 gets the spinner and rows 1 and 3 get a dimmed button, because
// canSignOut is false for every row until working is empty.
QList<SessionRow> sessionRows(const QList<app::AccountSession>& sessions, std::optional<qint64> working,
                              const QDateTime& now)
{
    QList<SessionRow> rows;
    rows.reserve(sessions.size());
    for (const app::AccountSession& s : sessions)
        rows.append({s, ActiveSessionsSheet::deviceSymbol(s.deviceName),
                     localize(u"account.lastActive", {{u"time", relativeAccountDate(s.lastUsedAt, now)}}),
                     working == s.id, !working.has_value()});
    return rows;
}

void SessionListModel::setRows(QList<SessionRow> rows)
{
    // The whole list is replaced as a model reset, so indexes and selection held by a view do not
    // survive an update.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QVariant SessionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const SessionRow& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return r.session.deviceName;
    case Qt::AccessibleTextRole:
        // The mark of the current device exists only as painted pixels, so the accessible name has
        // to say it.
        return r.session.isCurrent ? r.session.deviceName + QStringLiteral(", ") + localize(u"account.thisDevice")
                                   : r.session.deviceName;
    case Qt::AccessibleDescriptionRole: return r.lastActive;
    default: return {};
    }
}

QSize SessionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The same sum as the text block in paint(): name line, a gap of 2, detail line. Lines of 20
    // and 16 give 38, to which the vertical padding is added. The minimum height applies until
    // larger text outgrows it.
    const double text = ui::paint::lineHeight(ui::kitFont(kSessionNameSize)) + 2 + ui::paint::lineHeight(ui::kitFont(kDetailSize));
    return QSize(option.rect.width(), int(std::ceil(std::max(kSessionMinHeight, text + 2 * kVertical))));
}

QRectF SessionRowDelegate::signOutRect(const QRectF& row, Qt::LayoutDirection direction)
{
    // The width follows the translated label, so it changes with language and text size. In a row
    // from 0 to 400, a button 80 wide starts at 320 less the side margin, or at the side margin
    // itself when right to left.
    const double width = std::ceil(ui::paint::textWidth(buttonFont(), localize(u"account.signOutSwipe"))
                                   + 2 * T::capsuleButton::smallSidePadding);
    const double height = T::capsuleButton::smallHeight;
    const double left = direction == Qt::RightToLeft ? row.left() + kSessionSide : row.right() - kSessionSide - width;
    return {left, row.center().y() - height / 2, width, height};
}

void SessionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast requires the view to use a SessionListModel directly; a proxy model in between
    // would break it. The symbol and the sign-out state are not available through data().
    const auto* model = static_cast<const SessionListModel*>(index.model());
    const SessionRow& row = model->row(index.row());
    const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
    const bool rtl = ctx.rightToLeft();
    const QRectF r = option.rect;
    // Lane offsets count from the leading edge, so the positions below are written once and serve
    // both directions.
    const ui::LeadingLanes lanes(r, rtl);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The device tile.
    const QColor accent = ctx.color(ui::AccentStore::shared().color());
    const QRectF tileLane = lanes.lane(kSessionSide, kSessionTile);
    const QRectF tile(tileLane.left(), r.center().y() - kSessionTile / 2, kSessionTile, kSessionTile);
    ui::paint::fillPath(*painter, ui::paint::continuousRect(tile, kTileRadius), ui::withOpacity(accent, 0.15));
    ui::paintSymbol(*painter, tile, row.symbol, ui::scaledSize(kSessionTile * 0.48), ui::FontWeight::semibold, accent);

    // The trailing control: the spinner of this row's sign-out, else the Sign out button.
    double trailing = kSessionSide;
    if (row.working) {
        const QRectF frame = lanes.lane(r.width() - kSessionSide - kSpinnerFrame, kSpinnerFrame);
        painter->setPen(QPen(ctx.color(T::inkTertiary()), 2.0, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree: this is three quarters of a circle, from
        // three o'clock counterclockwise to six o'clock. The angles are constant, so the spinner
        // stands still.
        painter->drawArc(QRectF(frame.center().x() - 7, frame.center().y() - 7, 14, 14), 0, 270 * 16);
        trailing += kSpinnerFrame + kSessionSpacing;
    } else {
        const QRectF button = signOutRect(r, ctx.direction);
        const ui::PNCapsuleButtonStyle style = buttonStyle();
        // The blocked state wins over the pressed one, so a button that cannot be used never shows
        // a press.
        painter->setOpacity(!row.canSignOut ? 0.45 : (m_pressedRow == index.row() ? T::capsuleButton::pressedOpacity : 1.0));
        ui::paint::fillPath(*painter, ui::paint::capsule(button), style.background(ctx));
        ui::paint::drawTextLine(*painter, button, localize(u"account.signOutSwipe"), buttonFont(), style.foreground(ctx),
                                Qt::AlignCenter, T::capsuleButton::minimumScale);
        // Without this reset the dimming would carry over to the pill and both text lines.
        painter->setOpacity(1.0);
        trailing += button.width() + kSessionSpacing;
    }

    // The name (with the mark of this device) over the last activity.
    const double x = kSessionSide + kSessionTile + kSessionSpacing;
    // Clamped at zero, since a narrow row can have less room than the tile and the trailing
    // control take.
    const double textWidth = std::max(0.0, r.width() - x - trailing);
    const QFont nameFont = ui::kitFont(kSessionNameSize);
    const QFont detailFont = ui::kitFont(kDetailSize);
    const double block = ui::paint::lineHeight(nameFont) + 2 + ui::paint::lineHeight(detailFont);
    const double top = r.center().y() - block / 2;
    double nameWidth = textWidth;
    QRectF pill;
    if (row.session.isCurrent) {
        const QFont pillFont = ui::kitFont(kPillSize, ui::FontWeight::semibold);
        const QString mark = localize(u"account.thisDevice");
        // The 18 and 6 added here are the insets of 9 and 3 on each side that are taken off again
        // when the mark is drawn.
        const double pillWidth = std::ceil(ui::paint::textWidth(pillFont, mark) + 18);
        const double pillHeight = std::ceil(ui::paint::lineHeight(pillFont, mark) + 6);
        // The pill keeps its full width and the name gives way. With 220 available and a pill of
        // 90, the name gets at most 122: a name of 60 puts the pill 68 after the text's start,
        // while one of 300 is held to 122 and the pill ends exactly at 220.
        nameWidth = std::min(ui::paint::textWidth(nameFont, row.session.deviceName), std::max(0.0, textWidth - pillWidth - 8));
        const QRectF pillLane = lanes.lane(x + nameWidth + 8, pillWidth);
        pill = QRectF(pillLane.left(), top + (ui::paint::lineHeight(nameFont) - pillHeight) / 2, pillWidth, pillHeight);
        const QColor green = ctx.color(T::positive());
        ui::paint::fillPath(*painter, ui::paint::capsule(pill), ui::withOpacity(green, 0.14));
        ui::paint::drawTextLine(*painter, pill.adjusted(9, 3, -9, -3), mark, pillFont, green, Qt::AlignCenter);
    }
    const QRectF nameLane = lanes.lane(x, nameWidth);
    ui::paint::drawTextLine(*painter, QRectF(nameLane.left(), top, nameLane.width(), ui::paint::lineHeight(nameFont)),
                            row.session.deviceName, nameFont, ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    // The pill sits on the name line only, so the detail line has the full width.
    const QRectF detailLane = lanes.lane(x, textWidth);
    ui::paint::drawTextLine(*painter,
                            QRectF(detailLane.left(), top + ui::paint::lineHeight(nameFont) + 2, detailLane.width(),
                                   ui::paint::lineHeight(detailFont)),
                            row.lastActive, detailFont, ctx.color(T::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
    painter->restore();
}

// Handles a click as a press and a release on the same button. Returning false leaves the event to
// the view's normal handling.
bool SessionRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    const auto* sessions = static_cast<const SessionListModel*>(model);
    if (!index.isValid() || index.row() >= sessions->rowCount()) return false;
    const SessionRow& row = sessions->row(index.row());
    // Matches what paint() shows: neither the spinner nor a dimmed button reacts.
    if (row.working || !row.canSignOut) return false;
    const QRectF button = signOutRect(option.rect, option.direction);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !button.contains(mouse->position())) return false;
        m_pressedRow = index.row();
        // The pressed look depends on m_pressedRow, which the view knows nothing about, so it has
        // to be told to repaint.
        if (auto* view = const_cast<QWidget*>(option.widget)) view->update();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Releasing outside the button or on another row cancels the click.
        const bool hit = m_pressedRow == index.row() && button.contains(mouse->position());
        // Cleared before the signal, so a receiver that replaces the rows at once does not leave a
        // pressed mark on whichever row takes this position.
        m_pressedRow = -1;
        if (auto* view = const_cast<QWidget*>(option.widget)) view->update();
        if (hit) Q_EMIT signOutClicked(index.row());
        return hit;
    }
    return false;
}

}  // namespace pennrook::settings

#include "moc_SessionList.cpp"
