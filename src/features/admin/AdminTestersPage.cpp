/*
 * Shows the people who signed up for the Android test and moves them through three states: new,
 * added, emailed. The constructor builds the fixed widgets once; from then on rebuild, run after
 * data changes and after most actions, fills in figures, button titles, list rows and the detail
 * column. Bulk buttons, row menus and detail buttons meet in run, mostly by way of a confirmation
 * box, and run lets one action through at a time. The selection, the filter and the "Copied"
 * feedback are page state that outlives the rows, which each rebuild makes anew.
 */
#include "features/admin/AdminTestersPage.h"

#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/GeometryLayout.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>
#include <limits>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;
using Kind = AdminTesterConfirmation::Kind;

namespace {

// The product's public sign-up page for the Android test.
constexpr auto kSignupAddress = "pennrook.app/android";

// Shared by the filter menu, the pills and the rows' accessible labels, so a state reads the same
// everywhere. A value outside the three gives an empty text.
QString statusTitle(AdminTesterStatus s)
{
    switch (s) {
    case AdminTesterStatus::new_: return QStringLiteral("New");
    case AdminTesterStatus::added: return QStringLiteral("Added");
    case AdminTesterStatus::emailed: return QStringLiteral("Emailed");
    }
    return {};
}

// Carries out a confirmed action and then calls done. The arguments are taken by value because the
// coroutine goes on after its caller has returned; references to the caller's locals would be dead
// after the first co_await.
QCoro::Task<> runAction(QPointer<AdminTestersPage> page, app::AdminGrowthAccess* growth, AdminTesterConfirmation c,
                        std::function<void(AdminTestersPage*)> done)
{
    QList<qint64> ids;
    for (const auto& t : c.testers) ids.append(t.id);
    switch (c.kind) {
    case Kind::markAllAdded: co_await growth->markTestersAdded(std::move(ids)); break;
    case Kind::email: co_await growth->sendInstallEmail(std::move(ids)); break;
    case Kind::remove:
        // Deletion handles one tester: the first id is used and further ones are ignored. The
        // callers here pass exactly one.
        if (!ids.isEmpty()) co_await growth->deleteTester(ids.front());
        break;
    }
    // The page may have been closed during the wait; the guarded pointer is then null and done is
    // skipped.
    if (page) done(page);
}

// The accent is read at the time of the call, so widgets made by a later rebuild pick up a changed
// accent.
ui::AdaptiveColor statusColor(AdminTesterStatus s)
{
    switch (s) {
    case AdminTesterStatus::new_: return ui::AccentStore::shared().color();
    case AdminTesterStatus::added: return T::positive();
    case AdminTesterStatus::emailed: return T::inkTertiary();
    }
    return {};
}

constexpr int kTesterRow = T::admin::testerRowHeight;

// Built from the id, as in "email:42", so it can never equal the "new" key used for copying all
// new addresses.
QString copyKeyOf(const AdminTester& t) { return QStringLiteral("email:") + QString::number(t.id); }

// The action buttons at their own sizes, in the first arrangement that fits the width: all on one
// line; the first two on a line above the rest; each on its own line.
class ActionRowLayout : public ui::GeometryLayout {
public:
    using GeometryLayout::GeometryLayout;
    static constexpr double spacing = 10;

protected:
    // Measures the lines that linesFor picks for the offered width. Three buttons 200, 150 and 180
    // wide and 36 high need 550 on one line, giving a height of 36. At 400 the first two (360)
    // stand above the third: 36 + 10 + 36 = 82. At 300 even that pair is too wide, so they stack:
    // 3 * 36 + 2 * 10 = 128.
    QSizeF sizeFor(const ui::geometry::Proposal& p, const std::vector<ui::geometry::Measure>& items) const override
    {
        const auto sizes = idealSizes(items);
        const auto lines = linesFor(sizes, p.width.value_or(std::numeric_limits<double>::infinity()));
        double width = 0, height = 0;
        for (const auto& line : lines) {
            const QSizeF s = lineSize(sizes, line);
            width = std::max(width, s.width());
            height += s.height();
        }
        height += spacing * double(std::max<qsizetype>(0, lines.size() - 1));
        // An offered width is taken whole, even if the lines are narrower; without one the width
        // is that of the widest line.
        return {p.width.value_or(width), height};
    }

    // Repeats the choice of lines made in sizeFor, from the real width. Both must go through
    // linesFor, or the buttons would be placed in more or fewer lines than the height was reserved
    // for.
    std::vector<ui::geometry::Placement> placementsIn(const QRectF& b,
                                                      const std::vector<ui::geometry::Measure>& items) const override
    {
        const auto sizes = idealSizes(items);
        std::vector<ui::geometry::Placement> placed(items.size());
        double y = b.top();
        for (const auto& line : linesFor(sizes, b.width())) {
            const double lineHeight = lineSize(sizes, line).height();
            double x = b.left();
            for (const int i : line) {
                const QSizeF s = sizes[size_t(i)];
                placed[size_t(i)] = {{x, y + (lineHeight - s.height()) / 2}, {s.width(), s.height()}};
                x += s.width() + spacing;
            }
            y += lineHeight + spacing;
        }
        return placed;
    }

    // The stacked arrangement is the narrowest one, and it needs the widest single button.
    double minimumWidth(const std::vector<ui::geometry::Measure>& items) const override
    {
        double widest = 0;
        for (const QSizeF s : idealSizes(items)) widest = std::max(widest, s.width());
        return widest;
    }

private:
    static std::vector<QSizeF> idealSizes(const std::vector<ui::geometry::Measure>& items)
    {
        std::vector<QSizeF> sizes;
        for (const auto& measure : items) sizes.push_back(measure(ui::geometry::Proposal::unspecified()));
        return sizes;
    }

    static QSizeF lineSize(const std::vector<QSizeF>& sizes, const QList<int>& line)
    {
        // The spacing stands between buttons, so a line of three adds 20. The lower bound keeps an
        // empty line at zero instead of a negative width.
        double width = spacing * double(std::max<qsizetype>(0, line.size() - 1)), height = 0;
        for (const int i : line) {
            width += sizes[size_t(i)].width();
            height = std::max(height, sizes[size_t(i)].height());
        }
        return {width, height};
    }

    static QList<QList<int>> linesFor(const std::vector<QSizeF>& sizes, double width)
    {
        const int n = int(sizes.size());
        QList<int> all;
        for (int i = 0; i < n; ++i) all.append(i);
        const auto fits = [&](const QList<QList<int>>& lines) {
            // The small tolerance lets a line that is exactly as wide as the room pass in spite of
            // rounding in the sums.
            return std::ranges::all_of(lines, [&](const QList<int>& l) { return lineSize(sizes, l).width() <= width + 1e-6; });
        };
        if (fits({all})) return {all};
        // With one or two buttons this arrangement would equal the single line that has just
        // failed, so they go straight to the stack. The stack is not tested: it is the last resort
        // and is used even when a button is wider than the room.
        if (n > 2) {
            const QList<QList<int>> twoLines{all.mid(0, 2), all.mid(2)};
            if (fits(twoLines)) return twoLines;
        }
        QList<QList<int>> stacked;
        for (const int i : all) stacked.append(QList<int>{i});
        return stacked;
    }
};

}  // namespace

// ---- rows ----------------------------------------------------------------------------------------

AdminTesterRow::AdminTesterRow(const AdminTester& tester, bool first, bool selected, QWidget* parent)
    : KitButton(parent),
      m_tester(tester),
      m_subtitle(adminTesterSubtitle(tester, QDateTime::currentDateTimeUtc())),
      m_first(first),
      m_selected(selected)
{
    // Avatar and pill are real child widgets at the two ends of the row; the address and the line
    // under it are painted by paintButton into the stretch between them. The subtitle is worked
    // out against the current time at construction, so it is renewed when a rebuild makes new
    // rows.
    setObjectName(QStringLiteral("testers.row.") + QString::number(tester.id));
    setLabel(tester.email + QStringLiteral(", ") + statusTitle(tester.status));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(ui::scaledSize(kTesterRow)));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(T::spacing::ml, 0, T::spacing::ml, 0);
    line->setSpacing(T::spacing::l);
    auto* avatar = new UserAvatar(adminTesterLocalPart(tester.email), 32, false, this);
    avatar->setFixedSize(T::admin::avatarSide, T::admin::avatarSide);
    line->addWidget(avatar);
    line->addStretch(1);
    auto* pill = new ui::StatusPill(statusTitle(tester.status), statusColor(tester.status), this);
    pill->setObjectName(QStringLiteral("testers.row.status"));
    line->addWidget(pill);
    // Without this the two children would take the pointer, and clicks on them would not reach the
    // row, which is the button.
    for (QWidget* w : {static_cast<QWidget*>(avatar), static_cast<QWidget*>(pill)}) w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The position in this list is the contract with the page: menuChosen carries it and rebuild
// switches on it. The empty string at 2 is the separator and keeps its number, so Delete is 3. A
// new entry in the middle has to be matched there. Titles with an ellipsis lead to a confirmation;
// "Mark Added" runs at once.
QStringList AdminTesterRow::menuTitles(AdminTesterStatus status)
{
    const QString first = status == AdminTesterStatus::new_    ? QStringLiteral("Mark Added")
                          : status == AdminTesterStatus::added ? QStringLiteral("Send Install Email\u2026")
                                                               : QStringLiteral("Send Again\u2026");
    return {first, QStringLiteral("Copy Email"), QString(), QStringLiteral("Delete\u2026")};
}

QSize AdminTesterRow::sizeHint() const { return {T::admin::testerRowWidth, int(ui::scaledSize(kTesterRow))}; }

double AdminTesterRow::shapeRadius() const { return T::admin::testerRowRadius; }

void AdminTesterRow::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const bool rtl = ctx.rightToLeft();
    if (!m_first) {
        // The divider starts past the avatar: 54 from the leading edge, 10 from the trailing one.
        constexpr int from = T::admin::testerRowSideInset + T::admin::avatarSide + T::admin::testerAvatarGap;
        constexpr int to = T::admin::testerRowSideInset;
        // Mirrored for right-to-left by swapping the two insets. In a row 400 wide the line is 400
        // - 54 - 10 = 336 long and runs from 54 to 390, or from 10 to 346 when mirrored.
        const int length = width() - from - to;
        const QRectF divider = rtl ? QRectF(to, 0, length, T::dividerLine::thickness) : QRectF(from, 0, length, T::dividerLine::thickness);
        painter.fillRect(divider, ctx.color(T::divider()));
    }
    const QRectF face = QRectF(rect()).adjusted(0, T::admin::testerFaceInset, 0, -T::admin::testerFaceInset);
    if (m_selected || isHovered()) {
        QColor tint = ctx.accentFill();
        // Selection goes before hover: a selected row keeps the stronger tint while the pointer is
        // over it.
        tint.setAlphaF(m_selected ? 0.12 : 0.05);
        ui::paint::fillPath(painter, ui::paint::continuousRect(face, T::admin::testerFaceRadius), tint);
    }
    // The pill's width depends on its status text, so the room for the painted text is worked out
    // from the pill itself. Changing the margins in the constructor's layout without these insets
    // would let the text run under the pill or away from the avatar.
    const auto* pill = findChild<ui::StatusPill*>();
    const double lead = T::admin::testerRowSideInset + T::admin::avatarSide + T::admin::testerAvatarGap,
                 trail = T::admin::testerRowSideInset + (pill ? pill->sizeHint().width() : 0) + T::admin::testerPillGap;
    // Never below zero, so a very narrow row elides its texts rather than passing on a negative
    // width.
    const double w = std::max(0.0, width() - lead - trail);
    const QFont emailFont = ui::kitFont(T::typeSize::body, FontWeight::semibold), subFont = ui::kitFont(T::typeSize::footnote);
    const double eh = ui::paint::lineHeight(emailFont), sh = ui::paint::lineHeight(subFont);
    // Both lines and the gap between them are centred as one block in the row's height.
    const double top = (height() - eh - T::admin::testerLineGap - sh) / 2;
    const double x = rtl ? width() - lead - w : lead;
    // Cut in the middle, which keeps the start of the address and the end of its domain readable;
    // the subtitle below is cut at its end.
    const QString email = QFontMetricsF(emailFont).elidedText(m_tester.email, Qt::ElideMiddle, w);
    ui::paint::drawTextLine(painter, QRectF(x, top, w, eh), email, emailFont, ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    const QString sub = QFontMetricsF(subFont).elidedText(m_subtitle, Qt::ElideRight, w);
    ui::paint::drawTextLine(painter, QRectF(x, top + eh + T::admin::testerLineGap, w, sh), sub, subFont, ctx.color(T::inkSecondary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
}

void AdminTesterRow::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup returns at once while the menu stays open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList titles = menuTitles(m_tester.status);
    for (int i = 0; i < titles.size(); ++i) {
        if (titles[i].isEmpty()) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(titles[i], this, [this, i] { Q_EMIT menuChosen(i); });
    }
    menu->popup(event->globalPos());
}

// Builds what stays for the life of the page. Buttons made here with an empty title get theirs
// from rebuild, which therefore runs last, once every widget it touches exists.
AdminTestersPage::AdminTestersPage(app::AdminConsoleAccess& console, QWidget* parent)
    : AdminScaffold(console, AdminPage::testers, true, parent),
      m_console(console),
      m_growth(console.growth())
{
    m_filterMenu = new GrowthMenuButton(QStringLiteral("testers-filter"), this);
    m_filterMenu->menu()->addAction(QStringLiteral("All testers"), this, [this] { setFilter(std::nullopt); });
    for (AdminTesterStatus s : {AdminTesterStatus::new_, AdminTesterStatus::added, AdminTesterStatus::emailed})
        m_filterMenu->menu()->addAction(statusTitle(s), this, [this, s] { setFilter(s); });
    addTrailing(m_filterMenu);

    // Signed up, new, in Play Console and still needed; the e-mailed count has no card.
    auto* stats = new QWidget(this);
    auto* grid = new ui::EvenGrid({200, 12, INT_MAX, false}, stats);
    const auto card = [&](const char* id, const QString& title, const QString& symbol, const ui::AdaptiveColor& color) {
        auto* c = new AdminStatCard(title, symbol, color, stats);
        c->setObjectName(QStringLiteral("testers.stat.") + QLatin1String(id));
        grid->addWidget(c);
        return c;
    };
    m_signedUp = card("signed", QStringLiteral("Signed Up"), QStringLiteral("person.2"), T::info());
    m_new = card("new", QStringLiteral("New"), QStringLiteral("sparkles"), ui::AccentStore::shared().color());
    m_inPlayConsole = card("added", QStringLiteral("In Play Console"), QStringLiteral("checkmark.circle"), statusColor(AdminTesterStatus::added));
    m_needed = card("needed", QStringLiteral("Needed"), QStringLiteral("target"), T::amber());
    addContent(stats);

    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("testers.actions"));
    auto* row = new ActionRowLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    m_copy = new ui::GlassCapsuleButton({}, QStringLiteral("doc.on.doc"), actions);
    m_copy->setObjectName(QStringLiteral("testers.copy"));
    m_markAll = new ui::GlassCapsuleButton(QStringLiteral("Mark All New as Added"), QStringLiteral("checkmark.circle"), actions);
    m_markAll->setObjectName(QStringLiteral("testers.markAll"));
    m_emailAdded = new ui::GlassCapsuleButton({}, QStringLiteral("envelope"), actions);
    m_emailAdded->setObjectName(QStringLiteral("testers.email"));
    row->addWidget(m_copy);
    row->addWidget(m_markAll);
    row->addWidget(m_emailAdded);
    addContent(actions);
    connect(m_copy, &QAbstractButton::clicked, this, &AdminTestersPage::copyNewEmails);
    // The list of testers is gathered at the click, not when the page is built, so the box speaks
    // of those who are new at that moment.
    connect(m_markAll, &QAbstractButton::clicked, this,
            [this] { confirm({Kind::markAllAdded, testersWith(AdminTesterStatus::new_)})->open(); });
    connect(m_emailAdded, &QAbstractButton::clicked, this,
            [this] { confirm({Kind::email, testersWith(AdminTesterStatus::added)})->open(); });

    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(T::spacing::xxl);
    auto* listCard = new GrowthCard({}, body);
    m_scroll = new QScrollArea(listCard);
    ui::scrollToContentStops(m_scroll);
    m_scroll->setObjectName(QStringLiteral("admin-testers-list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QWidget(m_scroll);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_empty = new ui::ThemedLabel(QStringLiteral("No sign-ups yet."), T::typeSize::callout, FontWeight::regular, T::inkSecondary(), m_rows);
    m_empty->setObjectName(QStringLiteral("testers.empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(T::admin::testersEmptyMinHeight);
    // The empty label, "Load more" and the stretch are permanent and stand in this order. rebuild
    // inserts the tester rows at index 0 and up, which keeps them above these three.
    m_rowLayout->addWidget(m_empty);
    m_loadMore = new ui::GlassCapsuleButton(QStringLiteral("Load more testers"), {}, m_rows);
    m_loadMore->setObjectName(QStringLiteral("testers.loadMore"));
    m_rowLayout->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    m_rowLayout->addStretch(1);
    m_scroll->setWidget(m_rows);
    // Has to follow setWidget, which turns the background filling on.
    m_rows->setAutoFillBackground(false);  // the rows stand on the card (the scroll area fills its widget)
    listCard->body()->addWidget(m_scroll);
    connect(m_loadMore, &QAbstractButton::clicked, this, [this] { (void)m_growth.loadMoreTesters(); });
    // The stretch factors share the width 64 to 36: of 1000 free, the list gets 640 and the detail
    // column 360.
    columns->addWidget(listCard, 64, Qt::AlignTop);
    m_detail = new QWidget(body);
    m_detail->setObjectName(QStringLiteral("testers.detail"));
    auto* detailColumn = new QVBoxLayout(m_detail);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(T::spacing::l);
    columns->addWidget(m_detail, 36, Qt::AlignTop);
    addContent(body);
    // Testers can change through either object, since the figures fall back to the console's
    // summary; both lead to the same full refresh.
    connect(&m_growth, &app::AdminGrowthAccess::testersChanged, this, &AdminTestersPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::dataChanged, this, &AdminTestersPage::rebuild);
    rebuild();
}

// Looks through all testers loaded so far and pays no heed to the filter. The bulk buttons and
// their counts rest on this, so with the list filtered to "Emailed" they still act on the new and
// the added ones, and testers not loaded yet are not included.
QList<AdminTester> AdminTestersPage::testersWith(AdminTesterStatus status) const
{
    QList<AdminTester> out;
    for (const auto& t : m_growth.testers())
        if (t.status == status) out.append(t);
    return out;
}

void AdminTestersPage::setFilter(std::optional<AdminTesterStatus> filter)
{
    m_filter = filter;
    rebuild();
}

void AdminTestersPage::select(qint64 id)
{
    // A click on the row already selected changes nothing, so the rows are not made again for it.
    if (m_selected == id) return;
    m_selected = id;
    rebuild();
}

namespace {
// Puts the texts on the clipboard as one line and shows "Copied" under `key` for 2 s; a later copy
// under another key takes the feedback over, and this one's reset then leaves it alone.
void copyTexts(AdminTestersPage* page, QString& copied, const QStringList& texts, const QString& key, std::function<void()> changed)
{
    // With nothing to copy, the clipboard keeps what it had.
    if (texts.isEmpty()) return;
    QGuiApplication::clipboard()->setText(texts.join(QStringLiteral(", ")));
    copied = key;
    // The timer has the page as its context, so it is dropped if the page is destroyed first. That
    // matters because the lambda holds a reference to the page's own member.
    QTimer::singleShot(2000, page, [&copied, key, changed] {
        if (copied != key) return;
        copied.clear();
        changed();
    });
    changed();
}
}  // namespace

// Remembers whose addresses were copied, beyond the two seconds of feedback, because the
// confirmation texts are given that set. It is replaced by the next copy of new addresses; copying
// a single tester's address leaves it alone.
void AdminTestersPage::copyNewEmails()
{
    const QList<AdminTester> fresh = testersWith(AdminTesterStatus::new_);
    if (fresh.isEmpty()) return;
    QStringList emails;
    m_copiedNewIds.clear();
    for (const auto& t : fresh) {
        emails.append(t.email);
        m_copiedNewIds.insert(t.id);
    }
    copyTexts(this, m_copied, emails, QStringLiteral("new"), [this] { rebuild(); });
}

void AdminTestersPage::copyEmail(const AdminTester& tester)
{
    copyTexts(this, m_copied, {tester.email}, copyKeyOf(tester), [this] { rebuild(); });
}

// Uses the bulk action with a list of one and asks for no confirmation. Selecting the tester first
// lets the detail column and the scroll position follow it when its new status moves it within the
// list.
void AdminTestersPage::markAdded(const AdminTester& tester)
{
    m_selected = tester.id;
    run({Kind::markAllAdded, {tester}});
}

// Direct children come in the order they were created, which is the order shown, since rebuild
// creates the rows from top to bottom. The placing of the kept row counts on that.
QList<AdminTesterRow*> AdminTestersPage::rows() const { return m_rows->findChildren<AdminTesterRow*>(Qt::FindDirectChildrenOnly); }

// Asks whether the label would be visible if the page were, so the answer holds before the page is
// on screen.
QString AdminTestersPage::emptyText() const { return m_empty->isVisibleTo(this) ? m_empty->text() : QString(); }

// Prepares the box and returns it unopened; callers open it without blocking, and the outcome
// arrives through the action button's click. Cancelling leads to no call at all.
QMessageBox* AdminTestersPage::confirm(AdminTesterConfirmation c)
{
    QMessageBox* box = nullptr;
    QPushButton* action = nullptr;
    if (c.kind == Kind::remove) {
        // Removing a tester asks as every deletion does: Return and Escape keep them.
        const ui::DeleteConfirmation ask = adminDeleteConfirmation(window(), adminConfirmationTitle(c),
                                                                      adminConfirmationMessage(c, m_copiedNewIds),
                                                                      adminConfirmationButton(c));
        box = ask.box;
        action = ask.remove;
    } else {
        box = new QMessageBox(window());
        box->setAttribute(Qt::WA_DeleteOnClose);
        // The texts can contain addresses and names typed in by testers; as plain text they appear
        // literally and are not read as markup.
        box->setTextFormat(Qt::PlainText);
        box->setText(adminConfirmationTitle(c));
        ui::setPlainInformativeText(box, adminConfirmationMessage(c, m_copiedNewIds));
        action = addAdminButton(box, adminConfirmationButton(c), QMessageBox::AcceptRole);
        addAdminButton(box, QString::fromUtf16(kAdminCancel), QMessageBox::RejectRole);
        // Return accepts here, in contrast to the deletion box above.
        box->setDefaultButton(action);
    }
    box->setObjectName(QStringLiteral("testers.confirm"));
    action->setObjectName(QStringLiteral("testers.confirm.action"));
    // The confirmation is captured by value, so the action covers the testers named in the box
    // even if the list has changed while it was open.
    connect(action, &QPushButton::clicked, this, [this, c] {
        // A mail to one tester selects that tester, so the detail column shows the result; a bulk
        // mail leaves the selection as it is.
        if (c.kind == Kind::email && c.testers.size() == 1) m_selected = c.testers.front().id;
        run(c);
    });
    return box;
}

void AdminTestersPage::run(AdminTesterConfirmation c)
{
    if (m_working) return;  // one action at a time; a second is dropped, not queued
    m_working = true;
    // Run before the action starts so that the action buttons are already disabled during the
    // wait. The callback clears the flag first and then rebuilds, which enables them again.
    rebuild();
    (void)runAction(QPointer<AdminTestersPage>(this), &m_growth, std::move(c), [](AdminTestersPage* page) {
        page->m_working = false;
        page->rebuild();
    });
}

// Brings the whole page in line with the data and the page's own state. The order matters in the
// list part: the selected row's position is read before the old rows go, and the new scroll
// position is worked out after the new rows are in.
void AdminTestersPage::rebuild()
{
    m_filterMenu->setTitle(m_filter ? statusTitle(*m_filter) : QStringLiteral("All testers"));
    // The testers' own figures come first, then those in the console's summary. With neither, the
    // cards show the default values below instead of staying blank.
    const auto stats = m_growth.testerStats() ? m_growth.testerStats()
                       : m_console.summary()   ? m_console.summary()->testers
                                               : std::nullopt;
    const AdminTesterStats s = stats.value_or(AdminTesterStats{0, 0, 0, 0, 12});
    m_signedUp->setFigure(QString::number(s.total), QStringLiteral("From ") + QString::fromLatin1(kSignupAddress));
    m_new->setFigure(QString::number(s.new_), QStringLiteral("Not in Play Console yet"), ui::AccentStore::shared().color());
    m_inPlayConsole->setFigure(QString::number(s.added), QStringLiteral("In the Pennrook testers list"), statusColor(AdminTesterStatus::added));
    m_needed->setFigure(QString::number(s.needed), QStringLiteral("Testers for the 14-day test"));

    // Counted from the loaded testers, not from the figures on the cards, because these are the
    // testers the buttons will act on. The two can differ while more are waiting to be loaded.
    const qsizetype fresh = testersWith(AdminTesterStatus::new_).size();
    const qsizetype added = testersWith(AdminTesterStatus::added).size();
    m_copy->setTitle(adminCopyNewLabel(fresh, m_copied == QLatin1String("new")));
    m_copy->setSystemImage(m_copied == QLatin1String("new") ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    m_copy->setEnabled(fresh > 0);
    m_markAll->setEnabled(fresh > 0 && !m_working);
    m_emailAdded->setTitle(adminEmailAddedLabel(added));
    m_emailAdded->setEnabled(added > 0 && !m_working);

    const QList<AdminTester> shown = adminShownTesters(m_growth.testers(), m_filter);
    const auto selected = adminSelectedTester(shown, m_selected);
    // The selected tester keeps its place in the list's window as the rows are made again: one
    // marked added moves down into its group, and the list scrolls with it.
    // Rows made by a rebuild whose placing is still to come have no place yet: the first one counts.
    if (selected && !m_keptInView)
        for (const AdminTesterRow* row : rows())
            if (row->tester().id == selected->id)
                m_keptInView = KeptInView{selected->id, row->y() - m_scroll->verticalScrollBar()->value()};
    // Deleted later and not at once, because a rebuild can start from a signal of one of these
    // very rows. Taking away the parent is what removes them right now, from the layout and from
    // rows(), so that the calls below find the new rows alone.
    for (AdminTesterRow* row : rows()) row->deleteLater();
    for (AdminTesterRow* row : rows()) row->setParent(nullptr);
    int at = 0;
    for (const auto& t : shown) {
        auto* row = new AdminTesterRow(t, at == 0, selected && selected->id == t.id, m_rows);
        m_rowLayout->insertWidget(at++, row);
        connect(row, &QAbstractButton::clicked, this, [this, id = t.id] { select(id); });
        // The tester is captured by value: the list it comes from is local to this rebuild, while
        // the menu may be used long after.
        connect(row, &AdminTesterRow::menuChosen, this, [this, t](int item) {
            // The numbers are positions in menuTitles. 2 is the separator and never arrives.
            switch (item) {
            case 0:
                if (t.status == AdminTesterStatus::new_) markAdded(t);
                else confirm({Kind::email, {t}})->open();
                break;
            case 1: copyEmail(t); break;
            case 3: confirm({Kind::remove, {t}})->open(); break;
            default: break;
            }
        });
    }
    // Tells an empty list apart from a filter that matches nobody.
    m_empty->setText(m_growth.testers().isEmpty() ? QStringLiteral("No sign-ups yet.") : QStringLiteral("No testers here yet."));
    m_empty->setVisible(shown.isEmpty());
    m_loadMore->setVisible(m_growth.hasMoreTesters());
    m_loadMore->setEnabled(!m_growth.isLoadingMoreTesters());
    // Room for every row up to 520, at least 120, and 40 more for "Load more testers".
    const double extra = m_growth.hasMoreTesters() ? 52 : 12;
    // Whatever does not fit scrolls inside the card. With rows of 60, three rows and nothing more
    // to load need 3 * 60 + 12 = 192, while twenty would need 1212 and are held at 520, before
    // scaling.
    m_scroll->setFixedHeight(int(std::min(std::max(ui::scaledSize(kTesterRow) * double(shown.size()) + extra, ui::scaledSize(T::admin::testerListMinHeight)),
                                          ui::scaledSize(520))));
    if (m_keptInView) {
        // The row's new top, the rows standing one under the other; the list scrolls there once
        // its range has grown to the new rows.
        std::optional<int> top;
        int y = 0;
        for (const AdminTesterRow* row : rows()) {
            if (row->tester().id == m_keptInView->id) top = y;
            // Added up from the size hints because the layout has not placed the new rows yet, so
            // their y() would not help.
            y += row->sizeHint().height();
        }
        if (top) {
            // Continues the example above: if the row has moved to 420, the list scrolls to 420 -
            // 50 = 370 and the row stays 50 below the top. The wait for the event loop is needed
            // since the scroll bar limits values to its present range. The target is captured by
            // value, so it does not depend on m_keptInView, which is reset here.
            QTimer::singleShot(0, this, [this, value = *top - m_keptInView->offset] {
                m_keptInView.reset();
                m_scroll->verticalScrollBar()->setValue(value);
            });
        } else {
            // The tester is not in the new list, for instance because of the filter, so there is
            // no place to keep.
            m_keptInView.reset();
        }
    }
    rebuildDetail(selected);
}

// Empties the column and fills it again for the given tester; with none it stays hidden and the
// list card stands alone.
void AdminTestersPage::rebuildDetail(const std::optional<AdminTester>& tester)
{
    growthClearLayout(m_detail->layout());
    m_detail->setVisible(tester.has_value());
    if (!tester) return;
    // A copy of its own, which the button handlers below capture in turn, so they work on the
    // tester as it was when the column was built.
    const AdminTester t = *tester;
    auto* column = static_cast<QVBoxLayout*>(m_detail->layout());

    // The status (and language) over the address, which wraps rather than being cut.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(T::spacing::l);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(T::spacing::s);
    pills->addWidget(new ui::StatusPill(statusTitle(t.status), statusColor(t.status), header));
    // The pill is left out when no language name is known, while the facts below keep their row
    // and show a dash.
    if (const auto language = adminTesterLanguageName(t))
        pills->addWidget(new ui::StatusPill(*language, T::inkSecondary(), header));
    pills->addStretch(1);
    headerColumn->addLayout(pills);
    auto* email = growthLabel(t.email, T::typeSize::headline, FontWeight::medium, T::inkPrimary(), header, QStringLiteral("testers.detail.emailText"), true);
    email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headerColumn->addWidget(email);
    column->addWidget(new ui::Tile(header, T::tile::padding, T::tile::radius, false, m_detail));

    auto* facts = new AdminInfoCard(m_detail);
    facts->setObjectName(QStringLiteral("testers.detail.facts"));
    const QString dash = QStringLiteral("\u2014");
    facts->addRow(QStringLiteral("Name"), t.name.value_or(dash));
    facts->addRow(QStringLiteral("Country"), adminTesterCountryText(t.country));
    facts->addRow(QStringLiteral("Language"), adminTesterLanguageName(t).value_or(dash));
    facts->addRow(QStringLiteral("Signed up"), adminDateTimeText(t.createdAt, true));
    facts->addRow(QStringLiteral("Added"), t.addedAt ? adminDateTimeText(*t.addedAt, true) : QStringLiteral("Not yet"));
    facts->addRow(QStringLiteral("Install email"), t.emailedAt ? adminDateTimeText(*t.emailedAt, true) : QStringLiteral("Not sent"));
    column->addWidget(facts);

    // The status action above copying the address and deleting the sign-up; none while one runs.
    auto* actions = new QWidget(m_detail);
    actions->setObjectName(QStringLiteral("testers.detail.actions"));
    // Disabling the container disables the buttons in it, copying included, and the rebuild at the
    // end of the action creates an enabled one.
    actions->setEnabled(!m_working);
    auto* stack = new QVBoxLayout(actions);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(T::spacing::ml);
    const bool fresh = t.status == AdminTesterStatus::new_;
    using Look = ui::PNCapsuleButtonStyle::Kind;
    const auto capsule = [actions](const QString& title, const QString& symbol, Look kind) {
        auto* b = new ui::PNCapsuleButton(title, {kind, false, true}, actions);
        b->setSystemImage(symbol);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };
    // The status action: a new sign-up is marked added (primary); an added tester's first install
    // e-mail is the page's call to action (accent); sending again is secondary.
    auto* status = fresh ? capsule(QStringLiteral("Mark Added"), QStringLiteral("checkmark"), Look::primary)
                   : t.status == AdminTesterStatus::added
                       ? capsule(QStringLiteral("Send Install Email"), QStringLiteral("envelope"), Look::accent)
                       : capsule(QStringLiteral("Send Again"), QStringLiteral("envelope"), Look::secondary);
    // Both mail variants share one object name; the mark button has its own.
    status->setObjectName(fresh ? QStringLiteral("testers.detail.markAdded") : QStringLiteral("testers.detail.email"));
    if (fresh) connect(status, &QAbstractButton::clicked, this, [this, t] { markAdded(t); });
    else connect(status, &QAbstractButton::clicked, this, [this, t] { confirm({Kind::email, {t}})->open(); });
    stack->addWidget(status);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(T::spacing::ml);
    // Compared with this tester's key, so after a copy the feedback shows for that tester and not
    // for another one selected in the meantime. The reset after two seconds rebuilds the column
    // and brings the normal title back.
    const bool copied = m_copied == copyKeyOf(t);
    auto* copy = capsule(copied ? QStringLiteral("Copied") : QStringLiteral("Copy Email"),
                         copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), Look::secondary);
    copy->setObjectName(QStringLiteral("testers.detail.copy"));
    connect(copy, &QAbstractButton::clicked, this, [this, t] { copyEmail(t); });
    auto* remove = capsule(QStringLiteral("Delete\u2026"), QStringLiteral("trash"), Look::destructive);
    remove->setObjectName(QStringLiteral("testers.detail.delete"));
    connect(remove, &QAbstractButton::clicked, this, [this, t] { confirm({Kind::remove, {t}})->open(); });
    pair->addWidget(copy);
    pair->addWidget(remove);
    stack->addLayout(pair);
    column->addWidget(actions);
    column->addStretch(1);
}

}  // namespace pennrook::features::admin

#include "moc_AdminTestersPage.cpp"
