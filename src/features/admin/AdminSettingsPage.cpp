/*
 * Shows the console's settings in two columns of cards: account, work queues and a refresh note on
 * one side, connected apps on the other. The cards stay for the page's life, while the rows of the
 * account, queue and app cards are thrown away and built again from the session or the console
 * when a signal reports a change. Changes made here go to the console, which is then reloaded.
 * Which apps have a key is learnt asynchronously: readKeys stores the answer and rebuilds the app
 * rows. The coroutines and the sheet's callback hold guarded pointers, because the page may be
 * gone when they continue.
 */
#include "features/admin/AdminSettingsPage.h"

#include "features/admin/AdminAppSheet.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitCard.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminPageNames.h"
#include "interface/AppEvents.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "model/admin/AdminConsoleFigures.h"
#include "model/admin/AdminDisplay.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <climits>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using app::AdminPage;
using ui::FontWeight;

// The product's web domain, the address line of the built-in app.
constexpr auto kProductDomain = "pennrook.app";

// A section's title with an optional detail at the trailing end.
class SectionHeader : public QWidget {
public:
    // The type stands outside the unnamed namespace because the page keeps a pointer to one as a
    // member. The detail label is made empty and is there from the start, so setDetail can be
    // called at any time and a header without a detail just shows its title.
    SectionHeader(const QString& title, QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
        auto* heading = new ui::ThemedLabel(title, T::typeSize::callout, FontWeight::semibold, consoleMutedInk(), this);
        heading->setAccessibleDescription(QStringLiteral("heading"));
        // The title and the detail differ in size; aligning both on the baseline makes them read
        // as one line.
        row->addWidget(heading, 0, Qt::AlignBaseline);
        row->addStretch(1);
        m_detail = new ui::ThemedLabel({}, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), this);
        m_detail->setObjectName(QStringLiteral("admin.sectionDetail"));
        row->addWidget(m_detail, 0, Qt::AlignBaseline);
    }
    void setDetail(const QString& detail) { m_detail->setText(detail); }
    QString detail() const { return m_detail->text(); }

private:
    ui::ThemedLabel* m_detail;
};

namespace {

// A card: content at full width on the card surface in corners of 20.
class Card : public QWidget {
public:
    // The card adds no margins of its own, so rows and dividers run to its edges and bring their
    // own insets.
    explicit Card(QWidget* parent) : QWidget(parent)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        ui::followTheme(this);
    }
    // Callers add rows straight to this layout, and the page keeps it to empty and refill the card
    // later.
    QVBoxLayout* rows() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A parent is painted before its children, so the surface lies under the rows.
        paintAdminCardSurface(painter, *this);
    }

private:
    QVBoxLayout* m_layout;
};

// A work-queue shortcut: the page's tile, the title, the count and a chevron.
class QueueRow : public ui::KitButton {
public:
    // The tile's colour is passed as a function and asked for at each paint, so a change of accent
    // or theme shows without building the row again.
    QueueRow(const QString& title, const QString& symbol, std::function<QColor(const ui::PaintContext&)> color,
             QWidget* parent)
        : KitButton(parent), m_title(title), m_symbol(symbol), m_color(std::move(color))
    {
        setLabel(title);
        setMinimumHeight(T::admin::settingsRowMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setDetail(const QString& detail)
    {
        // A repaint is enough: sizeHint does not depend on the detail, so the layout has nothing
        // to work out again.
        m_detail = detail;
        update();
    }
    QString detail() const { return m_detail; }
    QSize sizeHint() const override { return {T::admin::settingsRowHintWidth, T::admin::settingsRowMinHeight}; }

protected:
    double shapeRadius() const override { return 0; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // The row is drawn by hand from both ends: the tile at the leading end, the chevron and
        // then the count at the trailing end, and the title in what is left. Each rectangle is
        // mirrored here for right-to-left text, since no layout does it.
        const QRectF r = QRectF(rect()).adjusted(T::admin::settingsRowInset, 0, -T::admin::settingsRowInset, 0);
        const bool rtl = ctx.rightToLeft();
        // QRectF::right() is the true edge, left plus width, so taking the side off it gives the
        // exact start without the one-pixel correction QRect would need.
        const QRectF tile(rtl ? r.right() - T::admin::settingsTileSide : r.left(), r.center().y() - T::admin::settingsTileSide / 2,
                          T::admin::settingsTileSide, T::admin::settingsTileSide);
        ui::IconTile::paintTile(painter, tile, m_symbol, m_color(ctx), T::admin::settingsTileRadius, ctx.direction);
        const double chevron = ui::symbolBoxSize(ui::scaledSize(T::admin::settingsChevronSize));
        ui::paintSymbolForDirection(painter, QRectF(rtl ? r.left() : r.right() - chevron, r.top(), chevron, r.height()),
                                    QStringLiteral("chevron.right"), ui::scaledSize(T::admin::settingsChevronSize), FontWeight::semibold,
                                    ctx.color(T::inkSecondary()), ctx.direction);
        // The kit's digits are of one width already, so the counts line up.
        const QFont detailFont = ui::kitFont(T::typeSize::subheadline);
        // Measured before the title is placed, because the count's width limits the title's. The
        // count must be drawn in this same font, or the reserved room would not match.
        const double dw = ui::paint::textWidth(detailFont, m_detail);
        const double dx = chevron + T::spacing::m;
        ui::paint::drawTextLine(painter, QRectF(rtl ? r.left() + dx : r.right() - dx - dw, r.top(), dw + 1, r.height()),
                                m_detail, detailFont, ctx.color(T::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
        const double tx = T::admin::settingsTileSide + T::spacing::l;
        // The title gives way first. In a row 400 wide with tx = 42, dx = 18 and a count 40 wide,
        // it gets 400 - 42 - 18 - 40 - 8 = 292. In a very narrow row the result would turn
        // negative, so it stops at 0.
        const double tw = std::max(0.0, r.width() - tx - dx - dw - 8);
        ui::paint::drawTextLine(painter, QRectF(rtl ? r.right() - tx - tw : r.left() + tx, r.top(), tw, r.height()),
                                m_title, ui::kitFont(T::typeSize::body), ctx.color(T::inkPrimary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_title;
    QString m_symbol;
    std::function<QColor(const ui::PaintContext&)> m_color;
    QString m_detail;
};

// The add button at the foot of the apps card.
class AddAppRow : public ui::KitButton {
public:
    explicit AddAppRow(QWidget* parent) : KitButton(parent)
    {
        // The label is also the text that paintButton draws, so changing it here changes what is
        // seen.
        setLabel(QStringLiteral("Add App\u2026"));
        setObjectName(QStringLiteral("admin.addApp"));
        setMinimumHeight(T::admin::settingsRowMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {T::admin::settingsRowHintWidth, T::admin::settingsRowMinHeight}; }

protected:
    double shapeRadius() const override { return 0; }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r = QRectF(rect()).adjusted(T::admin::settingsRowInset, 0, -T::admin::settingsRowInset, 0);
        const bool rtl = ctx.rightToLeft();
        constexpr int box = T::admin::settingsAddSymbolBox;
        ui::paintSymbol(painter, QRectF(rtl ? r.right() - box : r.left(), r.top(), box, r.height()), QStringLiteral("plus"),
                        ui::scaledSize(T::admin::settingsAddSymbolSize), FontWeight::semibold, ctx.accentFill());
        const double w = std::max(0.0, r.width() - box - T::spacing::m);
        // In right-to-left text the plus takes the right end, so the text starts at the left edge.
        // With r from 16 to 316, a box of 20 and a gap of 8, w is 272: the text runs from 44 to
        // 316 in left-to-right text, and from 16 to 288 with the plus at 296 otherwise.
        ui::paint::drawTextLine(painter, QRectF(rtl ? r.left() : r.left() + box + T::spacing::m, r.top(), w, r.height()), label(),
                                ui::kitFont(T::typeSize::body, FontWeight::semibold), ctx.accentFill(),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }
};

// The round "…" button of an app's menu.
class MoreButton : public ui::KitButton {
public:
    explicit MoreButton(QWidget* parent) : KitButton(parent)
    {
        setLabel(QStringLiteral("More"));
        // The same side as the "showing" mark and as the room left in the built-in app's row; the
        // three share one token and change together.
        setFixedSize(T::admin::settingsMarkSide, T::admin::settingsMarkSide);
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.color(T::controlFill()));
        // An ellipse in a square is a circle, so the round shape rests on the fixed square size.
        painter.drawEllipse(QRectF(rect()));
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("ellipsis"), ui::scaledSize(T::admin::settingsMoreSymbolSize), FontWeight::bold,
                        ctx.color(T::inkPrimary()));
    }
};

// Wraps a card and its title in one box and returns the box for the caller to place. The card may
// come without a parent, as it becomes a child of the box here. Pass a pointer for the header only
// if its detail will change later; null is accepted.
QWidget* section(const QString& title, QWidget* card, SectionHeader** header, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    auto* head = new SectionHeader(title, box);
    if (header) *header = head;
    column->addWidget(head);
    card->setParent(box);
    column->addWidget(card);
    return box;
}

void clear(QVBoxLayout* layout)
{
    // takeAt hands over the layout item but not the widget in it, so the two are disposed of
    // separately. An item that holds no widget is simply deleted. The loop ends when takeAt finds
    // nothing at index 0, so an empty layout is fine.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Out of sight at once; deleted later, as a click in it may still be under way.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace

AdminSettingsPage::AdminSettingsPage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation,
                                     app::AppEvents& events, app::SessionState& session, QWidget* parent)
    : QWidget(parent), m_console(console), m_navigation(navigation), m_session(session)
{
    setObjectName(QStringLiteral("admin.settings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page holds a scaffold and is not one itself, so the banners, the title and the refresh
    // button all belong to this child.
    m_scaffold = new AdminScaffold(console, AdminPage::settings, true, this);
    outer->addWidget(m_scaffold);

    auto* grid = new QWidget(m_scaffold);
    auto* layout = new ui::EvenGrid({420, 20, INT_MAX, false}, grid);
    auto* left = new QWidget(grid);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(T::spacing::block);
    auto* right = new QWidget(grid);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(T::spacing::block);

    auto* account = new Card(nullptr);
    // What is kept is the card's layout, not the card: the rebuild methods empty and refill it
    // while the card stays in place.
    m_account = account->rows();
    leftColumn->addWidget(section(QStringLiteral("Account"), account, nullptr, left));
    auto* queues = new Card(nullptr);
    m_queues = queues->rows();
    leftColumn->addWidget(section(QStringLiteral("Management"), queues, nullptr, left));
    auto* refresh = new Card(nullptr);
    auto* note = new ui::ThemedLabel(
        QStringLiteral("The page you're on refreshes every 30 seconds while Pennrook is the active app, and whenever you "
                       "press Refresh. Theme and signing out are in Pennrook's Settings (Ctrl+,)."),
        T::typeSize::callout, FontWeight::regular, consoleMutedInk(), ui::TextLines::wrapped, refresh);
    // This card holds plain text and no rows, so it needs the margins that rows would otherwise
    // bring.
    refresh->rows()->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    refresh->rows()->addWidget(note);
    leftColumn->addWidget(section(QStringLiteral("Refresh"), refresh, nullptr, left));
    // Each column ends in a stretch, so when one is shorter than the other its cards stay at the
    // top and keep their height.
    leftColumn->addStretch(1);

    auto* apps = new Card(nullptr);
    m_apps = apps->rows();
    // section() fills m_appsHeader here. rebuildApps writes to it without a check, so this line
    // has to run before the first rebuild.
    rightColumn->addWidget(section(QStringLiteral("Apps"), apps, &m_appsHeader, right));
    rightColumn->addWidget(new ui::ThemedLabel(
        QStringLiteral("Another app's server must answer the same console requests as Pennrook's (as Tamsel's admin "
                       "server does). Its Admin API key is kept in this computer's keyring."),
        T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, right));
    rightColumn->addStretch(1);
    layout->addWidget(left);
    layout->addWidget(right);
    m_scaffold->addContent(grid);

    connect(&events, &app::AppEvents::accountChanged, this, &AdminSettingsPage::rebuildAccount);
    // The queue counts come from the console's summary and queue figures, so new data means new
    // rows.
    connect(&console, &app::AdminConsoleAccess::dataChanged, this, &AdminSettingsPage::rebuildQueues);
    // The rows are built twice: at once, with the keys known so far, and again when readKeys has
    // its answer. The list is thus up to date without waiting for the secret store.
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, [this] {
        rebuildApps();
        (void)readKeys(QPointer<AdminSettingsPage>(this));
    });
    // The signals report later changes only, so the first content is built by hand.
    rebuildAccount();
    rebuildQueues();
    rebuildApps();
    (void)readKeys(QPointer<AdminSettingsPage>(this));
}

QString AdminSettingsPage::appsDetail() const { return model::admin::connectedAppsText(m_console.apps().size()); }

// Gives the text at the end of a queue's row: 3 open feedback items read "3 open". A page without
// a count here gets an empty text, so a new queue needs its own case as well as an entry in
// rebuildQueues.
QString AdminSettingsPage::queueDetail(AdminPage page) const
{
    const auto counts = model::admin::queueCounts(m_console.summary(), m_console.queueStats());
    switch (page) {
    case AdminPage::feedback: return QString::number(counts.openFeedback) + QStringLiteral(" open");
    case AdminPage::testers: return QString::number(counts.newTesters) + QStringLiteral(" new");
    case AdminPage::errors: return QString::number(counts.recentErrors) + QStringLiteral(" in the last 24 hours");
    default: return {};
    }
}

// The built-in app and the apps of a fixture need no stored key and count as having one. For the
// others the answer can turn to false only once m_keysRead is set: an app whose id is then not in
// m_keyed is shown as keyless.
bool AdminSettingsPage::hasKey(const app::AdminAppEntry& app) const
{
    // Until the secret store has answered, no app is called keyless.
    return app.builtIn || m_console.appsAreFixture() || !m_keysRead || m_keyed.contains(app.id);
}

// While all apps are shown together no row is marked, even if currentAppId() still names one of
// them.
bool AdminSettingsPage::isShowing(const app::AdminAppEntry& app) const
{
    return !m_console.showsAllApps() && m_console.currentAppId() == app.id;
}

// The order decides which line wins. The built-in app is answered first, and a missing key comes
// before the note on user accounts, so a keyless app without users reads as "Key missing".
QString AdminSettingsPage::statusLine(const app::AdminAppEntry& app) const
{
    if (app.builtIn) return QStringLiteral("Your admin account");
    if (!hasKey(app)) return QStringLiteral("Key missing: reconnect to read this app");
    return app.hasUsers ? QStringLiteral("Admin API key") : QStringLiteral("Admin API key \u00B7 No user accounts");
}

void AdminSettingsPage::rebuildAccount()
{
    clear(m_account);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::block);
    line->setSpacing(T::spacing::l);
    const auto account = m_session.signedInAccount();
    // An empty username is treated like none at all, so both the avatar and the name line take
    // their fallback and no blank name appears.
    const std::optional<QString> username = account && account->username && !account->username->isEmpty()
                                                ? account->username
                                                : std::nullopt;
    line->addWidget(new UserAvatar(username.value_or(QStringLiteral("admin")), 44, false, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::admin::stackedTextSpacing);
    auto* name = new ui::ThemedLabel(model::admin::administratorLine(username), T::typeSize::body, FontWeight::semibold,
                                     T::inkPrimary(), row);
    name->setObjectName(QStringLiteral("admin.accountName"));
    texts->addWidget(name);
    // Without an address the label is left out altogether, so no empty line stays under the name.
    if (account && account->email && !account->email->isEmpty()) {
        auto* email = new ui::ThemedLabel(*account->email, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), row);
        email->setObjectName(QStringLiteral("admin.accountEmail"));
        texts->addWidget(email);
    }
    // The texts take all the spare width, which pushes the pill to the trailing end.
    line->addLayout(texts, 1);
    line->addWidget(new ui::StatusPill(QStringLiteral("ADMIN"), consoleRed(), row));
    m_account->addWidget(row);
}

void AdminSettingsPage::rebuildQueues()
{
    clear(m_queues);
    struct Queue {
        AdminPage page;
        const char* title;
        std::function<QColor(const ui::PaintContext&)> color;
    };
    // The order of this table is the order on the page. The colours are functions so that they are
    // looked up at paint time and not fixed when the row is built.
    const Queue queues[] = {
        {AdminPage::feedback, "Feedback & issue reports", [](const ui::PaintContext& ctx) { return ctx.accentFill(); }},
        {AdminPage::testers, "Android testers", [](const ui::PaintContext& ctx) { return ctx.color(T::chartPalette()[2]); }},
        {AdminPage::errors, "Error log", [](const ui::PaintContext& ctx) { return ctx.color(consoleRed()); }},
    };
    bool first = true;
    for (const Queue& q : queues) {
        // A divider goes before every row but the first: three queues get two dividers, and none
        // stands at the card's edge.
        if (!first) m_queues->addWidget(new ui::PNDivider(T::admin::queueDividerInset, T::spacing::xl));
        first = false;
        auto* row = new QueueRow(QString::fromUtf8(q.title), adminPageSymbol(q.page), q.color, nullptr);
        row->setObjectName(QStringLiteral("admin.queue.") + adminPageRawValue(q.page));
        row->setDetail(queueDetail(q.page));
        // The page is copied into the handler. q belongs to a local array that is gone when this
        // method returns, long before a click.
        connect(row, &QAbstractButton::clicked, this, [this, page = q.page] { m_navigation.setAdminPage(page); });
        m_queues->addWidget(row);
    }
}

// Builds the whole list again from the console's apps and the keys known at this moment. It does
// not read the keys itself: readKeys ends by calling it, and a call back would start an endless
// round.
void AdminSettingsPage::rebuildApps()
{
    clear(m_apps);
    m_appsHeader->setDetail(appsDetail());
    bool first = true;
    for (const app::AdminAppEntry& app : m_console.apps()) {
        if (!first) m_apps->addWidget(new ui::PNDivider(T::admin::appDividerInset, T::spacing::xl));
        first = false;
        auto* row = new QWidget;
        // The id is part of the name, so each app's row can be found on its own.
        row->setObjectName(QStringLiteral("admin.app.") + app.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(T::spacing::xl, T::spacing::l, T::spacing::xl, T::spacing::l);
        line->setSpacing(T::spacing::l);
        line->addWidget(new AdminAppIconView(adminAppIconFor(app.id, app.name, app.baseURL), 32, consolePink(), false, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(T::admin::stackedTextSpacing);
        texts->addWidget(new ui::ThemedLabel(app.name, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), row));
        const QString address = app.builtIn ? QString::fromLatin1(kProductDomain) : model::admin::adminAppAddress(app.baseURL);
        // Cut in the middle when too long: an address keeps its start and its end.
        auto* addressLine = new ui::ElidedLabel(address, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), Qt::ElideMiddle, row);
        // With an ignored width the address does not hold the row open: a long one is cut to the
        // room there is and does not widen the card.
        addressLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        addressLine->setObjectName(QStringLiteral("admin.appAddress"));
        texts->addWidget(addressLine);
        // The text and its colour both rest on hasKey, so the red colour and the "Key missing"
        // line appear together.
        auto* status = new ui::ThemedLabel(statusLine(app), T::typeSize::footnote, FontWeight::regular,
                                           hasKey(app) ? T::inkSecondary() : consoleRed(), row);
        status->setObjectName(QStringLiteral("admin.appStatus"));
        texts->addWidget(status);
        line->addLayout(texts, 1);
        line->addSpacing(T::spacing::m);
        // A row has either the mark or the button, so the app already shown on its own offers no
        // button to choose it again.
        if (isShowing(app)) {
            auto* mark = new QWidget(row);
            mark->setObjectName(QStringLiteral("admin.showing"));
            mark->setFixedSize(T::admin::settingsMarkSide, T::admin::settingsMarkSide);
            mark->setToolTip(QStringLiteral("Showing this app"));
            auto* check = new ui::IconTile(QStringLiteral("checkmark"), ui::AccentStore::shared().color(), 30, T::iconTile::checkRadius, mark);
            Q_UNUSED(check);
            line->addWidget(mark);
        } else {
            auto* only = new ui::PNCapsuleButton(QStringLiteral("Show Only This"),
                                                 {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, row);
            only->setObjectName(QStringLiteral("admin.showOnly"));
            // The entry is captured by value, as the loop's reference does not last until the
            // click.
            connect(only, &QAbstractButton::clicked, this, [this, app] { showOnly(app); });
            line->addWidget(only, 0, Qt::AlignVCenter);
        }
        // The built-in app can be neither reconnected nor removed here, so it has no menu; room as
        // wide as the button is left in its place.
        if (app.builtIn) {
            line->addSpacing(T::admin::settingsMarkSide);
        } else {
            auto* more = new MoreButton(row);
            more->setObjectName(QStringLiteral("admin.appMenu"));
            // A new menu is made for each click and deletes itself on closing. It is a child of
            // the button, so it also goes if the list is rebuilt while it is open.
            connect(more, &QAbstractButton::clicked, this, [this, more, app] {
                auto* menu = new QMenu(more);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                connect(menu->addAction(QStringLiteral("Reconnect\u2026")), &QAction::triggered, this,
                        [this, app] { openSheet(app)->present(); });
                connect(menu->addAction(QStringLiteral("Remove\u2026")), &QAction::triggered, this,
                        [this, app] { askToRemove(app)->open(); });
                ui::popUpMenuBelow(menu, more);
            });
            line->addWidget(more, 0, Qt::AlignVCenter);
        }
        m_apps->addWidget(row);
    }
    m_apps->addWidget(new ui::PNDivider(T::admin::appDividerInset, T::spacing::xl));
    auto* add = new AddAppRow(nullptr);
    // Without an entry the sheet is opened for a new app; "Reconnect…" passes the app's entry to
    // the same method.
    connect(add, &QAbstractButton::clicked, this, [this] { openSheet(std::nullopt)->present(); });
    m_apps->addWidget(add);
}

// Reloads with this page named as the one to read for. The result is dropped here.
void AdminSettingsPage::reloadConsole() { (void)m_console.reload(AdminPage::settings); }

void AdminSettingsPage::showOnly(const app::AdminAppEntry& app)
{
    // The scope is chosen before the reload, so that the reload runs with the new choice.
    m_console.selectScope(app.id);
    reloadConsole();
}

// Makes the sheet for a new app, or for an existing one if an entry is given, and returns it
// without showing it; the caller must call present().
AdminAppSheet* AdminSettingsPage::openSheet(std::optional<app::AdminAppEntry> reconnect)
{
    // A sheet still open from this page is closed first, so that its pointer is not simply
    // overwritten while it stays on screen.
    if (m_sheet) m_sheet->close();
    // The sheet belongs to the window and not to the page, so it can outlive the page. The guarded
    // pointer turns its callback into nothing in that case.
    QPointer<AdminSettingsPage> self(this);
    m_sheet = new AdminAppSheet(m_console, std::move(reconnect), [self] {
        if (self) self->reloadConsole();
    }, window());
    return m_sheet;
}

// Builds the question and returns it unopened; the caller opens it. Nothing is removed unless the
// box's remove button is clicked.
QMessageBox* AdminSettingsPage::askToRemove(const app::AdminAppEntry& app)
{
    const ui::DeleteConfirmation ask = adminDeleteConfirmation(
        window(), QStringLiteral("Remove ") + app.name + u'?',
        QStringLiteral("The console stops reading this app and its key is deleted from this computer. Nothing changes on its "
                       "server."),
        QStringLiteral("Remove"));
    ask.box->setObjectName(QStringLiteral("admin.removeApp"));
    // Only the id is kept for the click, and it is copied: app is a reference that need not last
    // as long as the box.
    connect(ask.remove, &QPushButton::clicked, this, [this, id = app.id] { (void)remove(QPointer(this), id); });
    return ask.box;
}

// The arguments come by value because a coroutine keeps its own copies of them; a reference could
// dangle once the caller has moved on and the coroutine is still waiting.
QCoro::Task<> AdminSettingsPage::remove(QPointer<AdminSettingsPage> page, QString id)
{
    if (!page) co_return;
    // The console is taken from the page before the wait and guarded separately, so the removal
    // can be finished even if the page closes in the meantime.
    QPointer<app::AdminConsoleAccess> console(&page->m_console);
    const bool keyGone = co_await console->removeApp(std::move(id));
    if (!console) co_return;
    // False here is about the key alone. The message goes to the console's action error, which the
    // scaffold shows in a banner, and the reload follows in either case.
    if (!keyGone) console->setActionError(QStringLiteral("The app was removed, but its key could not be deleted from the secret store."));
    (void)console->reload(AdminPage::settings);
}

// Asks which apps have a stored key and shows the answer. It runs once at construction and again
// after each change of the app list.
QCoro::Task<> AdminSettingsPage::readKeys(QPointer<AdminSettingsPage> page)
{
    if (!page) co_return;
    QPointer<app::AdminConsoleAccess> console(&page->m_console);
    const QSet<QString> keyed = co_await console->appsWithKeys();
    // The page may have been closed during the wait. The answer is held in a local until this
    // check, so nothing is written to a deleted page.
    if (!page) co_return;
    page->m_keyed = keyed;
    // From here on hasKey trusts m_keyed, so the set is stored first and the rows are rebuilt
    // last, with both in place.
    page->m_keysRead = true;
    page->rebuildApps();
}

}  // namespace pennrook::features::admin

#include "moc_AdminSettingsPage.cpp"
