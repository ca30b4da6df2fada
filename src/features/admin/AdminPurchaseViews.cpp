/*
 * Builds the widgets that show purchases: a compact row, a wider table row with buttons, a detail
 * sheet and a banner of payments that have no account yet. The rows and the sheet take an activity
 * event and a currency display and turn them into fixed text when constructed, so a changed event
 * or currency needs a new widget. The table row emits its event when clicked and leaves it to the
 * receiver to act. The sheet can look up the buyer asynchronously, and then either closes and
 * passes the result to its callback or stays open with a hint.
 */
#include "features/admin/AdminPurchaseViews.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminPurchases.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminActivityEvent;
using ui::FontWeight;
using ui::ThemedLabel;

namespace {


ThemedLabel* accentText(const QString& s, double size, FontWeight weight)
{
    auto* l = adminText(s, size, weight, T::inkPrimary());
    // This source replaces the ink given above. It asks the paint context for the accent fill, so
    // no fixed colour is stored in the label.
    l->setColorSource([](const ui::PaintContext& ctx) { return ctx.accentFill(); });
    return l;
}

// A plain button around any content: its whole rectangle takes the click.
class PlainButton : public ui::KitButton {
public:
    explicit PlainButton(QWidget* content, QWidget* parent = nullptr) : KitButton(parent)
    {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(content);
        // Without this the content, which covers the button, could take the mouse events itself.
        // The attribute also covers the content's children, so every label inside lets the click
        // through.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The button draws no text of its own, so both size hints come from the layout and follow the
    // content.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // Only the hover background is painted here; the content is a child widget and draws
        // itself on top.
        if (isHovered()) ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::hoverRadius), ctx.color(T::hoverFill()));
    }
    double shapeRadius() const override { return T::admin::hoverRadius; }
};

// The info symbol on a 24-point square.
class InfoButton : public ui::KitButton {
public:
    explicit InfoButton(QWidget* parent = nullptr) : KitButton(parent) { setFixedSize(T::admin::infoButtonSide, T::admin::infoButtonSide); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("info.circle"), ui::scaledSize(T::admin::infoSymbolSize), FontWeight::regular,
                        ctx.color(T::inkTertiary()));
    }
};

// Gives flag and name, or an empty string when either is unknown, so a flag never appears alone.
// Callers treat empty differently: the table row shows a dash, the sheet leaves the line out.
QString countryText(const AdminActivityEvent& e)
{
    const auto code = model::admin::adminPurchaseCountryCode(e);
    const auto flag = model::admin::countryFlag(code);
    const auto name = model::admin::countryName(code);
    if (!flag || !name) return {};
    return *flag + u' ' + *name;
}

}  // namespace

// The match is exact and case-sensitive. Any other plan, an empty or unknown one included, gets
// the plain calendar.
QString adminPlanSymbol(const QString& plan)
{
    if (plan == QLatin1String("lifetime")) return QStringLiteral("infinity");
    if (plan == QLatin1String("yearly")) return QStringLiteral("calendar.badge.clock");
    return QStringLiteral("calendar");
}

// Splits plans the same way as adminPlanSymbol, so a new plan should be added to both; the
// fallback here is the accent colour.
ui::AdaptiveColor adminPlanColor(const QString& plan)
{
    if (plan == QLatin1String("lifetime")) return T::chartPalette().value(6);
    if (plan == QLatin1String("yearly")) return T::chartPalette().value(2);
    return ui::AccentStore::shared().color();
}

// With the app shown, an app "Notes" and a plan label "Yearly" give "Notes · Yearly"; otherwise
// the label stands alone.
QString adminPurchaseTitle(const AdminActivityEvent& event, bool showApp)
{
    const QString plan = model::admin::adminPlanLabel(event);
    return showApp ? event.appName + QStringLiteral(" \u00b7 ") + plan : plan;
}

// ---- the revenue page's row ----------------------------------------------------------------------

AdminPurchaseRow::AdminPurchaseRow(const AdminActivityEvent& event, bool showApp,
                                   const model::admin::AdminCurrencyDisplay& currency, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("admin.purchaseRow"));
    // The parts are joined afterwards, so the separator only stands between them: app, plan and
    // source give two dots, plan and source give one.
    QStringList parts;
    if (showApp) parts << event.appName;
    parts << model::admin::adminPlanLabel(event) << model::admin::adminSourceLabel(event.source);
    m_detail = parts.join(QStringLiteral(" \u00b7 "));
    m_amount = model::admin::adminAmountText(event, currency, false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, T::spacing::m, 0, T::spacing::m);
    row->setSpacing(T::spacing::l);
    row->addWidget(new ui::IconTile(adminPlanSymbol(event.plan), adminPlanColor(event.plan), 32, T::iconTile::rowRadius));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    texts->addWidget(adminText(event.account, T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
    texts->addWidget(adminText(m_detail, T::typeSize::footnote, FontWeight::regular, T::inkTertiary()));
    // The stretch gives the texts all spare width, which pushes the amount to the trailing edge.
    row->addLayout(texts, 1);
    auto* amount = adminText(m_amount, T::typeSize::body, FontWeight::semibold, T::inkPrimary());
    amount->setObjectName(QStringLiteral("admin.purchase.amount"));
    row->addWidget(amount);
}

// ---- the transactions page's row -----------------------------------------------------------------

AdminTransactionRow::AdminTransactionRow(const AdminActivityEvent& event, bool showApp,
                                         const model::admin::AdminCurrencyDisplay& currency, QWidget* parent)
    : QWidget(parent)
{
    // Only the account cell stretches; the source, country, amount and time cells have fixed
    // widths and the info button a fixed side. That keeps the columns aligned from row to row,
    // whatever the text lengths, as long as the rows are equally wide.
    setObjectName(QStringLiteral("admin.transactionRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(T::spacing::xl, T::spacing::ml, T::spacing::xl, T::spacing::ml);
    row->setSpacing(T::spacing::ml);

    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(T::spacing::l);
    whoRow->addWidget(new AdminAppIconView(adminAppIconFor(event.appID, event.appName, {}), 32, T::chartPalette().value(4)));
    auto* names = new QVBoxLayout;
    names->setSpacing(T::spacing::xxs);
    names->addWidget(adminText(adminPurchaseTitle(event, showApp), T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
    names->addWidget(accentText(event.account, T::typeSize::footnote, FontWeight::regular));
    whoRow->addLayout(names, 1);
    // The icon and names become the content of one button, so a click anywhere on that cell
    // counts.
    auto* account = new PlainButton(who);
    // PlainButton's painting does not draw this label; the visible account name is the accent text
    // inside.
    account->setLabel(event.account);
    account->setObjectName(QStringLiteral("admin.transaction.account"));
    m_account = account;
    row->addWidget(account, 1);

    auto* source = adminText(model::admin::adminSourceLabel(event.source), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary());
    source->setFixedWidth(kSourceWidth);
    row->addWidget(source);
    const QString country = countryText(event);
    // A dash in the fainter ink holds the place of an unknown country, so the cell is never blank.
    auto* place = adminText(country.isEmpty() ? QStringLiteral("\u2014") : country, T::typeSize::subheadline, FontWeight::regular,
                       country.isEmpty() ? T::inkTertiary() : T::inkSecondary());
    place->setFixedWidth(kCountryWidth);
    row->addWidget(place);
    auto* amount = adminText(model::admin::adminAmountText(event, currency, false), T::typeSize::body, FontWeight::semibold, T::inkPrimary());
    amount->setObjectName(QStringLiteral("admin.transaction.amount"));
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    amount->setFixedWidth(kAmountWidth);
    row->addWidget(amount);
    auto* time = adminText(model::admin::adminTimeText(event.date), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary());
    time->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    time->setFixedWidth(kTimeWidth);
    row->addWidget(time);
    auto* info = new InfoButton;
    info->setLabel(QStringLiteral("Transaction details for ") + event.account);
    info->setToolTip(QStringLiteral("Transaction details"));
    info->setObjectName(QStringLiteral("admin.transaction.info"));
    m_info = info;
    row->addWidget(info);

    // Both buttons do the same thing. The lambda copies the event because the constructor's
    // reference need not outlive this call, while a click can come at any time later.
    for (QAbstractButton* b : {m_account, m_info})
        connect(b, &QAbstractButton::clicked, this, [this, event] { Q_EMIT selected(event); });
}

// ---- the transaction sheet -----------------------------------------------------------------------

AdminTransactionSheet::AdminTransactionSheet(app::AdminConsoleAccess& console, AdminActivityEvent event,
                                             model::admin::AdminCurrencyDisplay currency, OpenUser openUser, QWidget* parent)
    : DetailSheet(QStringLiteral("Transaction"), {}, parent, 480, 700), m_console(console), m_event(std::move(event)),
      m_openUser(std::move(openUser))
{
    setObjectName(QStringLiteral("admin.transactionSheet"));
    // Closing destroys the sheet, so code that keeps a pointer to it has to notice that;
    // viewAccount below relies on a QPointer for this reason.
    setAttribute(Qt::WA_DeleteOnClose);
    addAdminSheetDone(*this);
    // The parameter has been moved into the member, so from here on the event must be read through
    // this reference and not through the parameter.
    const AdminActivityEvent& e = m_event;
    bool showApp = false;
    // Read once, as the sheet opens: a later change of scope does not add or remove the app line.
    if (console.showsAllApps()) showApp = true;

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, T::spacing::xxs, 0, 0);
    headerColumn->setSpacing(T::spacing::ml);
    headerColumn->addWidget(new AdminAppIconView(adminAppIconFor(e.appID, e.appName, {}), 52, T::chartPalette().value(4)), 0,
                            Qt::AlignHCenter);
    headerColumn->addWidget(new ui::EntryHeroFigure(model::admin::adminAmountText(e, currency, false), T::inkPrimary(),
                                                    model::admin::adminPlanLabel(e) + QStringLiteral(" \u00b7 ") + e.account));
    addContent(header);

    // The lines are gathered as title and value pairs first and turned into widgets below, in the
    // order they are appended here. Optional values get a line only when present.
    m_rows.append({QStringLiteral("Customer"), e.account});
    if (showApp) m_rows.append({QStringLiteral("App"), e.appName});
    m_rows.append({QStringLiteral("Plan"), model::admin::adminPlanLabel(e)});
    m_rows.append({QStringLiteral("Source"), model::admin::adminSourceLabel(e.source)});
    m_rows.append({QStringLiteral("Date"), model::admin::adminDateTimeText(e.date, true)});
    m_rows.append({QStringLiteral("Amount"), model::admin::adminAmountText(e, currency, true)});
    if (const auto price = model::admin::adminPriceText(e)) m_rows.append({QStringLiteral("Recorded purchase price"), *price});
    if (e.exchangeRateDate) m_rows.append({QStringLiteral("Exchange rate date"), *e.exchangeRateDate});
    // Shown only when it tells something new: the paid sum is compared with the grand total, or
    // with the amount if there is no total. With amount 100, total 110 and paid 110 the line is
    // left out; without the total, 110 differs from 100 and it appears.
    if (e.customerPaid && *e.customerPaid != e.grandTotal.value_or(e.amount))
        m_rows.append({QStringLiteral("Customer paid"), currency.format(*e.customerPaid, true)});
    // A discount of zero is treated like none.
    if (e.discount && *e.discount > 0) m_rows.append({QStringLiteral("Discount"), currency.format(*e.discount, true)});
    if (const QString country = countryText(e); !country.isEmpty()) m_rows.append({QStringLiteral("Country"), country});
    if (e.refId) m_rows.append({QStringLiteral("Reference"), *e.refId});

    auto* group = new ui::EntryGroup;
    // The last argument is true for the reference line alone. It is found by its title, so
    // renaming that title above means changing it here too.
    for (const auto& [title, value] : m_rows) group->addRow(new AdminSheetRow(title, value, title == QLatin1String("Reference")));
    addContent(group);

    // The wording depends on which app the purchase belongs to and is settled now, but the hint
    // stays hidden until a search has found nobody.
    m_hint = new AdminSheetHint(e.appID == model::admin::builtInAppId()
                                    ? QStringLiteral("No Pennrook account matches this purchase anymore.")
                                    : QStringLiteral("This customer isn't in the loaded list."),
                                T::inkTertiary(), Qt::AlignHCenter);
    m_hint->setObjectName(QStringLiteral("admin.transaction.notFound"));
    m_hint->hide();
    addContent(m_hint);

    m_viewAccount = new ui::PNCapsuleButton(QStringLiteral("View Account"), {ui::PNCapsuleButtonStyle::Kind::secondary});
    m_viewAccount->setObjectName(QStringLiteral("admin.transaction.viewAccount"));
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
    centre->addStretch(1);
    centre->addWidget(m_viewAccount);
    centre->addStretch(1);
    addContent(holder);
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on after
    // its handle is gone.
    connect(m_viewAccount, &QAbstractButton::clicked, this, [this] { (void)viewAccount(); });
    // Sets the first state through the same path as later changes; it touches both the button and
    // the hint, so it has to come after both exist.
    refreshButton();
}

// Derives the button and hint from two flags, so it must be called after either changes. While
// finding, the button is disabled and says so; after a failed search it has its usual title, stays
// disabled and the hint shows; otherwise it can be pressed.
void AdminTransactionSheet::refreshButton()
{
    m_viewAccount->setTitle(m_finding ? QStringLiteral("Finding\u2026") : QStringLiteral("View Account"));
    m_viewAccount->setEnabled(!m_finding && !m_notFound);
    m_hint->setVisible(m_notFound);
}

QCoro::Task<> AdminTransactionSheet::viewAccount()
{
    // Ignores a call while a search is running, so only one runs at a time, and after one that
    // found nobody, since nothing here clears that flag.
    if (m_finding || m_notFound) co_return;
    m_finding = true;
    refreshButton();
    // The sheet may be closed, and so deleted, while the search is pending. The pointer lives in
    // the coroutine's frame and turns null then, so no member may be touched after the wait until
    // it has been checked.
    QPointer<AdminTransactionSheet> self(this);
    app::AdminConsoleAccess& console = m_console;
    auto found = co_await console.findBuyer(m_event);
    if (!self) co_return;
    m_finding = false;
    if (!found) {
        // The sheet stays open in this case, so the hint can be read.
        m_notFound = true;
        refreshButton();
        co_return;
    }
    // Closing sets off the sheet's deletion, so the callback is copied out first and the call
    // below needs no member. The sheet closes before the account opens, and an empty callback
    // simply leaves it closed.
    const OpenUser openUser = m_openUser;
    close();
    if (openUser) openUser(*found);
}

// ---- pending web payments ------------------------------------------------------------------------

QString AdminPendingBanner::titleOf(const model::admin::AdminRevenue::Pending& p)
{
    // Without a product title the name of the web checkout stands in, followed by "purchase".
    return p.productTitle.value_or(model::admin::adminWebCheckoutName() + QStringLiteral(" purchase"));
}

QString AdminPendingBanner::detailOf(const model::admin::AdminRevenue::Pending& p)
{
    // A payment without an email still gets a full line, such as "No email given · " and the time
    // it was received.
    return p.buyerEmail.value_or(QStringLiteral("No email given")) + QStringLiteral(" \u00b7 ") +
           model::admin::adminDateTimeText(p.receivedAt, false);
}

AdminPendingBanner::AdminPendingBanner(const QList<model::admin::AdminRevenue::Pending>& pending,
                                       const model::admin::AdminCurrencyDisplay& currency, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("admin-pending-lynk-banner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    // No spacing between items: the header and each payment row bring their own margins, and the
    // dividers lie between them.
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, T::spacing::m);
    header->setSpacing(T::spacing::l);
    header->addWidget(new ui::IconTile(QStringLiteral("link"), T::chartPalette().value(1), 32, T::iconTile::rowRadius), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    texts->addWidget(adminText(model::admin::adminWebCheckoutName() + QStringLiteral(" payments waiting for an account"),
                          T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
    auto* why = new ThemedLabel(QStringLiteral("The checkout email didn't match any Pennrook account, so these payments aren't "
                                               "counted in revenue or subscribers yet. They count once the buyer signs up "
                                               "with that email."),
                                T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped);
    why->setTextFormat(Qt::PlainText);
    texts->addWidget(why);
    header->addLayout(texts, 1);
    auto* close = new AdminChipIconButton(QStringLiteral("xmark"), QStringLiteral("Close pending payments banner"));
    close->setObjectName(QStringLiteral("admin-pending-lynk-close"));
    m_close = close;
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    // Collects the ids of the payments drawn below, to be sent along when the banner is closed. An
    // empty list still builds the header, with an empty set.
    QSet<QString> shown;
    for (const auto& p : pending) {
        shown.insert(p.id);
        // A divider comes before each payment, the first included, so it also separates the header
        // from the list. It is given the same indent as the row's left margin.
        column->addWidget(new ui::PNDivider(T::admin::purchaseDetailIndent));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(T::admin::purchaseDetailIndent, T::spacing::ml, 0, T::spacing::ml);
        row->setSpacing(T::spacing::l);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(T::spacing::xxs);
        lines->addWidget(adminText(titleOf(p), T::typeSize::body, FontWeight::medium, T::inkPrimary()));
        auto* detail = adminText(detailOf(p), T::typeSize::footnote, FontWeight::regular, T::inkTertiary());
        // Lets the buyer's email be selected and copied with the mouse.
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(detail);
        row->addLayout(lines, 1);
        row->addWidget(adminText(currency.format(p.amount), T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
        column->addLayout(row);
    }
    // Exactly the payments on screen are put away, however the report changes meanwhile.
    connect(close, &QAbstractButton::clicked, this, [this, shown] { Q_EMIT closed(shown); });
    ui::followTheme(this);
}

void AdminPendingBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // The pen is centred on the path, so half its width falls outside. The half-unit inset keeps a
    // line of up to 1 unit within the widget: a width of 100 gives a path from 0.5 to 99.5.
    const QPainterPath shape = ui::paint::continuousRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), T::surfaceCard::radius);
    // No brush is set, so only the outline is drawn and what lies behind the banner shows through.
    painter.setPen(QPen(ctx.color(T::divider()), T::dividerLine::thickness));
    painter.drawPath(shape);
}

}  // namespace pennrook::features::admin

#include "moc_AdminPurchaseViews.cpp"
