/*
 * Draws one page of accounts under sortable column titles and answers clicks, context menus and
 * tooltips on its rows. The row model holds the accounts with the moment and the lookups they are
 * judged by, and the delegate reads them straight from it, both to paint and to find the tooltip
 * under the pointer. Painting, tooltips and the wide header share the same column functions,
 * computed from left to right and mirrored afterwards, so they must keep using them together. The
 * table does not sort: it emits the chosen order and is then given setSort and new rows.
 */
#include "features/admin/AdminUsersTable.h"

#include <QtCore/QEvent>

#include "features/admin/kit/AdminKitMarks.h"
#include "model/admin/AdminConsoleFigures.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserFacts.h"
#include "ui/KitPainter.h"
#include "ui/Lane.h"
#include "ui/PlainText.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QEvent>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

// The plan pill's colour by tier; orange for a canceled plan.
QColor planColor(const AdminUser& u, const QDateTime& now, const ui::PaintContext& ctx)
{
    // A canceled plan is orange only while the tier is still premium. Once the account has moved
    // to another tier, it takes that tier's colour although `canceled` is still set.
    const AdminTier tier = adminUserTier(u, now);
    // The light appearance's orange in both: the pill has always been drawn so.
    if (u.canceled && tier == AdminTier::premium) return T::orange().light;
    return ctx.color(adminTierColor(tier));
}

// One font for measuring and for drawing: pillRect sizes the pill by it and paintPill writes with
// it, so the two must not drift apart.
QFont pillFont() { return ui::kitFont(T::typeSize::micro, FontWeight::semibold); }

// The pill at the leading end of its cell, as wide as its text and centred on the cell's middle.
QRectF pillRect(const QRectF& cell, const QString& text)
{
    // The 14 are 7 points of room on each side of the text. A text 40 wide gives a pill of 54; in
    // a cell of only 50 the pill is cut to 50, so it does not run into the next column.
    const double w = ui::paint::textWidth(pillFont(), text) + 14;
    const double h = 20;
    return {cell.left(), cell.center().y() - h / 2, std::min(w, cell.width()), h};
}

// The pill in `pill` (from pillRect, mirrored with its row).
void paintPill(QPainter& p, const QRectF& pill, const QString& text, const QColor& color)
{
    // The radius is half the height, which makes the ends fully round: 10 for the 20 that pillRect
    // gives. The fill is the text's own colour at 14 percent, so one colour decides the whole
    // pill.
    const QFont font = pillFont();
    const double h = pill.height();
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(color, 0.14));
    p.drawRoundedRect(pill, h / 2, h / 2);
    ui::paint::drawTextLine(p, pill, text, font, color, Qt::AlignCenter);
}

// The columns of the wide layout, after the 16 points of inset on each side.
struct WideColumns {
    QRectF account, plan, joined, online, country;
};
// The last four columns have fixed widths and the account column takes the rest. With insets of
// 16, gaps of 10 and fixed columns adding up to 400, for example, a row of 900 leaves 900 - 32 -
// 40 - 400 = 428 for the account.
WideColumns wideColumns(const QRectF& row)
{
    constexpr double gap = T::admin::usersColumnGap;
    const double plan = T::admin::usersPlanWidth, joined = T::admin::usersJoinedWidth, online = T::admin::usersOnlineWidth,
                 country = T::admin::usersCountryWidth;
    const double left = row.left() + T::admin::usersCellSideInset;
    // Held at zero because paint calls this for narrow rows too, where the fixed columns may need
    // more than the row has. Without it the account would get a negative width and pull the later
    // columns to the left.
    const double accountWidth = std::max(0.0, row.width() - 2 * T::admin::usersCellSideInset - 4 * gap - (plan + joined + online + country));
    WideColumns c;
    double x = left;
    // Each call hands out a box at `x` and moves `x` past it and one gap, so the order of the
    // calls below is the order of the columns on the screen.
    const auto take = [&](double w) {
        const QRectF r(x, row.top(), w, row.height());
        x += w + gap;
        return r;
    };
    c.account = take(accountWidth);
    c.plan = take(plan);
    c.joined = take(joined);
    c.online = take(online);
    c.country = take(country);
    return c;
}

// The narrow layout: last online over the join date at the trailing end, the handle with the plan
// pill after it, the detail line under them.
struct NarrowParts {
    QRectF trailing, handle, pill;
};
// Used by paint and by toolTipAt with the same arguments, so the areas that answer the pointer are
// the ones drawn. The fonts measured here have to match those paint uses for the same texts.
NarrowParts narrowParts(const QRectF& accountCell, double textLeft, const QString& handle, const QString& lastSeen,
                        const QString& joined)
{
    const QFont handleFont = ui::kitFont(T::typeSize::body, FontWeight::semibold);
    const QFont detailFont = ui::kitFont(T::typeSize::footnote);
    const QFont cellFont = ui::kitFont(T::typeSize::subheadline);
    // Last online and the join date stand one over the other in different fonts, so the wider of
    // the two sets the width, with 2 points to spare.
    const double trailingWidth = std::max(ui::paint::textWidth(cellFont, lastSeen), ui::paint::textWidth(detailFont, joined)) + 2;
    NarrowParts n;
    constexpr double top = T::admin::usersLineTop, line = T::admin::usersLineHeight;
    n.trailing = QRectF(accountCell.right() - trailingWidth, accountCell.top() + top, trailingWidth, line);
    const double textRight = n.trailing.left() - T::admin::usersTrailingGap;
    // The pill's room is set aside before the handle gets its width. With textLeft at 60,
    // textRight at 260 and a pill width of 70, a handle that measures 180 is held to 130, while
    // one that measures 80 keeps 81 and the pill moves up to it.
    const double handleWidth = std::min(ui::paint::textWidth(handleFont, handle) + 1, std::max(0.0, textRight - textLeft - T::admin::usersPillWidth));
    n.handle = QRectF(textLeft, accountCell.top() + top, handleWidth, line);
    n.pill = QRectF(n.handle.right() + T::admin::usersPillGap, n.handle.top(), T::admin::usersPillWidth, line);
    return n;
}

// Empty unless both the flag and the name are known, so half an answer is not shown. The wide
// layout then draws a dash, and the narrow one leaves the country out.
QString countryText(const AdminUser& u)
{
    const auto flag = countryFlag(u.country);
    const auto name = countryName(u.country);
    if (!flag || !name) return {};
    return *flag + u' ' + *name;
}

}  // namespace

// Everything a row is judged by is replaced between the begin and the end of one reset, so the
// list does not paint new accounts with an old time or key. The setters for known apps and avatar
// apps announce nothing to the view; call them before this one, and the reset repaints with them.
void AdminUsersRowModel::setRows(QList<AdminUser> rows, QString inspectedKey, QDateTime now,
                                 std::function<bool(const QString&)> proApp, std::function<QString(const QString&)> appName)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_inspected = std::move(inspectedKey);
    m_now = std::move(now);
    m_proApp = std::move(proApp);
    m_appName = std::move(appName);
    endResetModel();
}

// A flat list: a valid parent is a row, and rows have no children.
int AdminUsersRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

// The handle is given for display and for screen readers, although the delegate paints from the
// account itself and does not ask for these roles.
QVariant AdminUsersRowModel::data(const QModelIndex& index, int role) const
{
    // An index may be older than the last reset, so its row is checked against the present list
    // before it is used.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AdminUser& u = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return adminUserHandle(u);
    // Clicks are reported by this key and not by row number, because a row number means another
    // account after a new order or a new page.
    if (role == rowKeyRole) return adminUserRowKey(u);
    return {};
}

// The model is held by reference and not owned. It must be alive whenever the delegate paints or
// is asked for a tooltip.
AdminUsersRowDelegate::AdminUsersRowDelegate(const AdminUsersRowModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// The height is the same for each row, which the list relies on because it is told that its items
// have uniform sizes. A height that depends on the account would need that setting removed.
QSize AdminUsersRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}

// The index serves only for its row number; the account, the time and the lookups come from the
// model. A row past the end of the list draws nothing.
void AdminUsersRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() >= m_model.rows().size()) return;
    const AdminUser& u = m_model.rows()[index.row()];
    const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
    const QDateTime& now = m_model.now();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // This inset box carries the highlight and the ends of the dividing line. The cells are
    // measured from the full item rectangle instead, as the header and the tooltips do.
    const QRectF row = QRectF(option.rect).adjusted(T::admin::usersRowSideInset, T::admin::usersRowTopInset, -T::admin::usersRowSideInset,
                                                      -T::admin::usersRowTopInset);
    // The row is laid out from the left edge and each box then placed where it stands on the screen:
    // mirrored in a right-to-left window, the avatar at the right beside its name and the columns
    // in the order the header gives them.
    const bool rtl = ctx.rightToLeft();
    const QRectF whole(option.rect);
    // Flips a box within the whole row. In a row from 0 to 600, a box from 20 to 60 comes to stand
    // from 540 to 580. Boxes go through this once, at the moment of drawing; computing with an
    // already mirrored box would flip it back.
    const auto M = [&](const QRectF& box) { return ui::mirroredIn(box, whole, rtl); };
    // The inspected account is found by its key, so the highlight follows it when the order
    // changes. Its fill takes precedence over the hover fill.
    const bool selected = adminUserRowKey(u) == m_model.inspectedKey();
    if (selected || (option.state & QStyle::State_MouseOver)) {
        p->setPen(Qt::NoPen);
        p->setBrush(selected ? ui::withOpacity(ctx.accentFill(), 0.12) : ctx.color(T::hoverFill()));
        p->drawPath(ui::paint::continuousRect(row, T::admin::usersRowRadius));
    }
    // The line belongs to the top of the lower row, so the first row has none under the header.
    // The half point puts it in the middle of the row's first point of height.
    if (index.row() > 0) {
        p->setPen(QPen(ctx.color(T::divider()), T::dividerLine::thickness));
        const QRectF line = M(QRectF(QPointF(row.left() + T::admin::usersDividerLeading, option.rect.top() + 0.5),
                                     QPointF(row.right() - T::admin::usersDividerTrailing, option.rect.top() + 0.5)));
        p->drawLine(line.topLeft(), line.topRight());
    }

    // The full row width decides between the layouts, here as in toolTipAt and placeHeader. If one
    // of them measured another width, titles or tooltips would belong to the other layout near the
    // limit.
    const bool wide = isWide(option.rect.width());
    const QRectF inner = QRectF(option.rect).adjusted(0, 0, 0, 0);
    const WideColumns cols = wideColumns(inner);
    // Without columns the account cell is the whole row less the side insets, and narrowParts
    // divides it further.
    const QRectF accountCell = wide ? cols.account : QRectF(inner.left() + T::admin::usersCellSideInset, inner.top(), inner.width() - 2 * T::admin::usersCellSideInset, inner.height());

    // Avatar: the app's icon among several apps, else initials in the name's colour; the online dot.
    constexpr int side = T::admin::avatarSide;
    // The disc is mirrored once here; the icon, the initials and the online dot are all placed
    // from the result.
    const QRectF disc = M(QRectF(accountCell.left(), accountCell.center().y() - side / 2, side, side));
    if (const auto app = m_model.avatarApp(u.appID)) {
        AdminAppIconView::paintIcon(*p, disc.topLeft(), app->brand, side, ctx.color(T::chartPalette().value(4)), u.isOnline, ctx);
    } else {
        const QColor avatar = ctx.color(avatarColors()[avatarColorIndex(u.username)]);
        p->setPen(Qt::NoPen);
        p->setBrush(ui::withOpacity(avatar, 0.16));
        p->drawEllipse(disc);
        ui::paint::drawTextLine(*p, disc, avatarInitials(u.username), ui::kitFont(T::typeSize::micro, FontWeight::bold), avatar, Qt::AlignCenter);
        // Only the initials need the dot drawn here, as paintIcon is handed the online state and
        // gets no second call.
        if (u.isOnline) paintOnlineDot(*p, disc, ctx);
    }

    const QFont handleFont = ui::kitFont(T::typeSize::body, FontWeight::semibold);
    const QFont detailFont = ui::kitFont(T::typeSize::footnote);
    const QFont cellFont = ui::kitFont(T::typeSize::subheadline);
    const QString handle = adminUserHandle(u);
    const bool pro = m_model.isProApp(u.appID);
    const QString pill = adminPlanPillText(u, now, pro);
    QStringList details;
    // platformName answers with a dash when it has no name to give. In a line of joined details
    // that dash would only be noise, so it is skipped.
    if (const QString platform = platformName(u.platform); platform != QStringLiteral("\u2014")) details << platform;
    if (const QString app = m_model.appName(u.appID); !app.isEmpty()) details << app;
    const QString country = countryText(u);
    // Side by side in the row's reading order: a right-to-left row starts with the platform at
    // the right, each name keeping its own order; the country's dot stands before it as read.
    QString detailLine = ui::paint::piecesInReadingOrder(details, QStringLiteral("  "), ctx.direction);
    // The wide layout has a column for the country, so only the narrow one adds it here, after a
    // dot that sets it apart from the platform and app.
    if (!wide && !country.isEmpty()) {
        const QString place = QStringLiteral("\u00B7 ") + (ctx.rightToLeft() ? ui::paint::isolated(country) : country);
        // With nothing before it, the line would begin with the dot, which has no direction of its
        // own. The right-to-left mark gives the line its direction; otherwise a Latin country name
        // could decide it.
        if (detailLine.isEmpty()) detailLine = ctx.rightToLeft() ? QChar(0x200F) + place : place;
        else detailLine += QStringLiteral("  ") + place;
    }

    // toolTipAt computes the same start for its narrow layout. Change both together.
    const double textLeft = accountCell.left() + side + T::admin::usersAvatarGap;
    const QString lastSeen = adminLastSeenText(u, now);
    const QColor onlineColor = u.isOnline ? ctx.color(consoleOnline()) : ctx.color(T::inkSecondary());
    const QString joined = adminDateTimeText(u.createdAt, false);
    if (wide) {
        const QRectF text(textLeft, accountCell.top() + T::admin::usersLineTop, accountCell.right() - textLeft, T::admin::usersLineHeight);
        ui::paint::drawTextLine(*p, M(text), handle, handleFont, ctx.color(T::inkPrimary()), Qt::AlignLeft | Qt::AlignVCenter);
        // The second line is the first line's box moved down by one line height, so both keep the
        // same start and width.
        ui::paint::drawTextLine(*p, M(text.translated(0, T::admin::usersLineHeight)), detailLine, detailFont,
                                ctx.color(T::inkTertiary()), Qt::AlignLeft | Qt::AlignVCenter);
        // The pill is sized in the unmirrored column and flipped afterwards, so it stays at the
        // leading end of its cell in both directions.
        paintPill(*p, M(pillRect(cols.plan, pill)), pill, planColor(u, now, ctx));
        ui::paint::drawTextLine(*p, M(cols.joined), joined, cellFont, ctx.color(T::inkSecondary()), Qt::AlignLeft | Qt::AlignVCenter);
        // A copy, because an online account gives up the start of the column to the dot and its
        // text begins after it. Others use the full column.
        QRectF online = cols.online;
        if (u.isOnline) {
            p->setPen(Qt::NoPen);
            p->setBrush(onlineColor);
            constexpr double dot = T::admin::usersOnlineDot;
            p->drawEllipse(M(QRectF(online.left(), online.center().y() - dot / 2, dot, dot)));
            online.setLeft(online.left() + T::admin::usersOnlineDotRoom);
        }
        ui::paint::drawTextLine(*p, M(online), lastSeen, cellFont, onlineColor, Qt::AlignLeft | Qt::AlignVCenter);
        ui::paint::drawTextLine(*p, M(cols.country), country.isEmpty() ? QStringLiteral("\u2014") : country, cellFont,
                                ctx.color(country.isEmpty() ? T::inkTertiary() : T::inkSecondary()), Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        // The handle and last online share the first line; the details and the join date are drawn
        // one line height lower.
        const NarrowParts n = narrowParts(accountCell, textLeft, handle, lastSeen, joined);
        ui::paint::drawTextLine(*p, M(n.trailing), lastSeen, cellFont, onlineColor, Qt::AlignRight | Qt::AlignVCenter);
        ui::paint::drawTextLine(*p, M(n.trailing.translated(0, T::admin::usersLineHeight)), joined, detailFont, ctx.color(T::inkTertiary()),
                                Qt::AlignRight | Qt::AlignVCenter);
        // The detail line may run under the pill as far as the trailing column, so it gets more
        // room than the handle's own width.
        const double textRight = n.trailing.left() - T::admin::usersTrailingGap;
        const QRectF& text = n.handle;
        ui::paint::drawTextLine(*p, M(text), handle, handleFont, ctx.color(T::inkPrimary()), Qt::AlignLeft | Qt::AlignVCenter);
        paintPill(*p, M(pillRect(n.pill, pill)), pill, planColor(u, now, ctx));
        ui::paint::drawTextLine(*p, M(QRectF(textLeft, text.top() + T::admin::usersLineHeight, std::max(0.0, textRight - textLeft), T::admin::usersLineHeight)),
                                detailLine, detailFont, ctx.color(T::inkTertiary()),
                                Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Gives back the pen, brush and antialiasing changed above, so that the next row starts from
    // the painter's earlier state.
    p->restore();
}

// True means the event is dealt with, even where there is no tip: the tip of the place the pointer
// came from is hidden and the standard handling does not run. A missing event or a stale row
// returns false.
bool AdminUsersRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (!event || index.row() >= m_model.rows().size()) return false;
    const QString tip = toolTipAt(index, option.rect, event->pos(), ui::PaintContext::current(view).direction);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // Plain text: a name that looks like markup (or holds an "&") is shown as typed.
    QToolTip::showText(event->globalPos(), ui::plainToolTip(tip), view, option.rect);
    return true;
}

// Lays the row out again as paint did and tests the pointer against the boxes. It shows nothing
// itself, so it can be asked for any rectangle and position.
QString AdminUsersRowDelegate::toolTipAt(const QModelIndex& index, const QRect& rowRect, const QPoint& pos,
                                         Qt::LayoutDirection direction) const
{
    if (!index.isValid() || index.row() >= m_model.rows().size() || !rowRect.contains(pos)) return {};
    const AdminUser& u = m_model.rows()[index.row()];
    const QDateTime& now = m_model.now();
    const QRectF inner(rowRect);
    // The row is laid out from the left and mirrored in a right-to-left list: so is the pointer.
    const bool rtl = direction == Qt::RightToLeft;
    // Flipping the one pointer saves flipping every box. In a row from 0 to 600, a pointer at 590
    // is tested at 10, where the unmirrored avatar stands.
    const QPointF at = rtl ? QPointF(inner.left() + inner.right() - pos.x(), pos.y()) : QPointF(pos);
    const QString pill = adminPlanPillText(u, now, m_model.isProApp(u.appID));
    // Kept as a function so that the longer text is composed only when the pointer is on the pill.
    const auto pillTip = [&] { return adminPlanPillTip(u, now, m_model.isKnownApp(u.appID), m_model.isProApp(u.appID)); };
    QString account = adminUserHandle(u);
    if (!u.email.isEmpty()) account += QStringLiteral(" \u00B7 ") + u.email;
    if (isWide(rowRect.width())) {
        const WideColumns cols = wideColumns(inner);
        // The account answers over the full height of its column, avatar included, while the plan
        // answers only on the pill itself. The join date has no tip in this layout.
        if (cols.account.contains(at)) return account;
        if (pillRect(cols.plan, pill).contains(at)) return pillTip();
        if (cols.online.contains(at)) return adminLastSeenTip(u);
        if (cols.country.contains(at)) return countryName(u.country).value_or(QStringLiteral("Country unavailable"));
        return {};
    }
    // The same cell and text start as paint's narrow layout; narrowParts returns the drawn boxes
    // only when given the same input.
    const QRectF accountCell(inner.left() + T::admin::usersCellSideInset, inner.top(), inner.width() - 2 * T::admin::usersCellSideInset, inner.height());
    const NarrowParts n = narrowParts(accountCell, accountCell.left() + T::admin::avatarSide + T::admin::usersAvatarGap, adminUserHandle(u), adminLastSeenText(u, now),
                                      adminDateTimeText(u.createdAt, false));
    // The pill is tested before the account, because it lies within the stretch that the last test
    // gives to the account.
    if (pillRect(n.pill, pill).contains(at)) return pillTip();
    if (n.trailing.contains(at)) return adminLastSeenTip(u);
    // Whatever lies more than 8 points before the trailing column counts as the account, the
    // avatar and the detail line included. The trailing box is one line high, so the join date
    // under last online gives no tip.
    if (at.x() < n.trailing.left() - 8) return account;
    return {};
}

AdminUsersTable::AdminUsersTable(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header has a fixed height and no layout of its own. placeHeader sets its children's
    // positions, since they follow the columns of the rows.
    m_header = new QWidget(this);
    m_header->setFixedHeight(T::admin::usersHeaderHeight);
    const auto sortButton = [this](const QString& title, const QString& tip, const char* name) {
        auto* b = new QToolButton(m_header);
        b->setText(title);
        b->setToolTip(tip);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setFont(ui::kitFont(T::typeSize::footnote, FontWeight::semibold));
        return b;
    };
    m_byName = sortButton(QStringLiteral("User"), QStringLiteral("Sort by username, online first"), "admin.users.sortName");
    m_byJoined = sortButton(QStringLiteral("Join date"), QStringLiteral("Sort by join date, online first"), "admin.users.sortJoined");
    m_byOnline = sortButton(QStringLiteral("Last online"), QStringLiteral("Sort by last online"), "admin.users.sortOnline");
    m_tierTitle = new ui::ThemedLabel(QStringLiteral("Tier"), T::typeSize::footnote, FontWeight::semibold, T::inkTertiary(),
                                      ui::TextLines::single, m_header);
    m_countryTitle = new ui::ThemedLabel(QStringLiteral("Country"), T::typeSize::footnote, FontWeight::semibold,
                                         T::inkTertiary(), ui::TextLines::single, m_header);
    connect(m_byName, &QToolButton::clicked, this, [this] { Q_EMIT sortChosen(AdminUserSort::name); });
    connect(m_byOnline, &QToolButton::clicked, this, [this] { Q_EMIT sortChosen(AdminUserSort::lastOnline); });
    // The first press sorts by newest and further presses alternate with oldest. The button reads
    // m_sort, which changes in setSort and not here, so the owner has to answer the signal for the
    // next press to turn the order round.
    connect(m_byJoined, &QToolButton::clicked, this, [this] {
        Q_EMIT sortChosen(m_sort == AdminUserSort::newest ? AdminUserSort::oldest : AdminUserSort::newest);
    });
    column->addWidget(m_header);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("admin-user-list"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new AdminUsersRowDelegate(m_model, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // The highlight comes from the model's inspected key. A selection kept by the list as well
    // could point at another row after a reset.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT rowChosen(index.data(AdminUsersRowModel::rowKeyRole).toString());
    });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_list->indexAt(at);
        // A press below the last row has no index and opens no menu. The account is emitted as a
        // reference into the model's rows, so a receiver that keeps it beyond the call must copy
        // it.
        if (!index.isValid() || index.row() >= m_model.rows().size()) return;
        Q_EMIT menuRequested(m_model.rows()[index.row()], m_list->viewport()->mapToGlobal(at));
    });
    column->addWidget(m_list, 1);
    // The viewport also changes width when a scroll bar comes or goes, while the table itself
    // keeps its size and gets no resize event.
    m_list->viewport()->installEventFilter(this);

    m_empty = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped, this);
    m_empty->setObjectName(QStringLiteral("admin.users.empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(T::admin::usersEmptyMinHeight);
    m_empty->hide();
    column->addWidget(m_empty);
    // Comes last because it titles the sort buttons and places the header, which needs the list
    // and both column titles to exist.
    setSort(m_sort);
}

// Shows an order without applying it; the rows arrive already sorted. The arrow widens a title, so
// the header is placed again. The order by name is shown with no arrow.
void AdminUsersTable::setSort(AdminUserSort sort)
{
    m_sort = sort;
    m_byJoined->setText(sort == AdminUserSort::newest   ? QStringLiteral("Join date \u2193")
                        : sort == AdminUserSort::oldest ? QStringLiteral("Join date \u2191")
                                                        : QStringLiteral("Join date"));
    m_byOnline->setText(sort == AdminUserSort::lastOnline ? QStringLiteral("Last online \u2193") : QStringLiteral("Last online"));
    placeHeader();
}

// The text and the list take turns: any text hides the list, and an empty one brings it back.
void AdminUsersTable::setEmptyText(const QString& text)
{
    m_empty->setText(text);
    m_empty->setVisible(!text.isEmpty());
    m_list->setVisible(text.isEmpty());
}

void AdminUsersTable::scrollToRow(const QString& rowKey)
{
    const auto& rows = m_model.rows();
    const auto at = std::ranges::find(rows, rowKey, [](const AdminUser& u) { return adminUserRowKey(u); });
    // An empty key is sent to the top as well, even before asking whether a row was found. The
    // search returns the first row with the key.
    if (at == rows.end() || rowKey.isEmpty()) {
        m_list->scrollToTop();
        return;
    }
    // A row already in view does not move the list.
    m_list->scrollTo(m_model.index(int(at - rows.begin())), QAbstractItemView::EnsureVisible);
}

// Answers only while the label is really on the screen; a hidden page gives an empty text even if
// one was set.
QString AdminUsersTable::emptyText() const { return m_empty->isVisible() ? m_empty->text() : QString(); }

void AdminUsersTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHeader();
    // Rows are as wide as the list and switch between the wide and narrow layout with it; the list
    // keeps the size its rows had when they were laid out, so they are laid out again.
    if (event->size().width() != event->oldSize().width()) m_list->doItemsLayout();
}

void AdminUsersTable::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The titles stand over the rows, which a change of direction mirrors.
    if (event->type() == QEvent::LayoutDirectionChange) placeHeader();
}

// Only watches: the event goes on to the viewport, which still needs it for its own layout.
bool AdminUsersTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) placeHeader();
    return QWidget::eventFilter(watched, event);
}

void AdminUsersTable::placeHeader()
{
    // Before the list is laid out its viewport has no size of its own yet.
    const int rowWidth = m_list->viewport()->width() > 0 && m_list->isVisible() ? m_list->viewport()->width() : width();
    constexpr int rowHeight = T::admin::usersHeaderHeight;
    // The header is laid out as if it were a row as wide as the viewport, so wideColumns gives the
    // titles the same horizontal positions as the cells below.
    const QRectF row(0, 0, rowWidth, rowHeight);
    const bool wide = AdminUsersRowDelegate::isWide(rowWidth);
    m_tierTitle->setVisible(wide);
    m_countryTitle->setVisible(wide);
    // Over the rows, which are mirrored in a right-to-left list, where a scroll bar stands at the left.
    const bool rtl = isRightToLeft();
    // Added after the mirroring, which happens within the viewport's width. With a scroll bar of
    // 12 at the left the viewport begins at 12, and every title moves by the same 12.
    const int offset = m_list->isVisible() ? m_list->viewport()->geometry().left() : 0;
    const auto place = [&](QWidget* w, const QRectF& r) {
        constexpr int button = T::admin::usersHeaderButtonHeight;
        const QRectF at = ui::mirroredIn(r, row, rtl).translated(offset, 0);
        w->setGeometry(QRect(int(at.left()), int(at.center().y() - button / 2), std::max(0, int(r.width())), button));
    };
    if (wide) {
        const WideColumns c = wideColumns(row);
        // A button is as wide as its title and not as its column, so the empty part of the header
        // does not sort. The next two are also held to their columns, since an arrow makes them
        // wider.
        place(m_byName, QRectF(c.account.left(), 0, m_byName->sizeHint().width(), rowHeight));
        place(m_tierTitle, c.plan);
        place(m_byJoined, QRectF(c.joined.left(), 0, std::min(c.joined.width(), double(m_byJoined->sizeHint().width())), rowHeight));
        place(m_byOnline, QRectF(c.online.left(), 0, std::min(c.online.width(), double(m_byOnline->sizeHint().width())), rowHeight));
        place(m_countryTitle, c.country);
    } else {
        constexpr int side = T::admin::usersCellSideInset;
        place(m_byName, QRectF(side, 0, m_byName->sizeHint().width(), rowHeight));
        const double online = m_byOnline->sizeHint().width();
        const double joined = m_byJoined->sizeHint().width();
        // Placed inwards from the trailing end. In a row of 500 with an inset of 16, a gap of 10
        // and titles 80 and 70 wide, last online starts at 404 and the join date at 324.
        place(m_byOnline, QRectF(rowWidth - side - online, 0, online, rowHeight));
        place(m_byJoined, QRectF(rowWidth - side - online - T::admin::usersHeaderGap - joined, 0, joined, rowHeight));
    }
}

}  // namespace pennrook::features::admin

#include "moc_AdminUsersTable.cpp"
