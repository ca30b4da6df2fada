/*
 * Builds the compact tray panel: a header with an add button, a changing middle part, and four
 * action rows. The header and rows live as long as the panel, while rebuild() replaces the middle
 * with either the money figures or a status message. Changes in the account, document, rates,
 * language or accent lead to rebuild(), but only while the panel is visible; showing it rebuilds
 * in any case. The panel follows one document at a time through bindStore(), which must run
 * whenever the app's document changes. Actions first open the main window and then ask its
 * navigation for the task.
 */
#include "features/tray/TrayPanel.h"

#include "interface/CurrentChoices.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "ui/page/ShellKit.h"
#include "model/bills/BillBrand.h"
#include "model/cards/KeptLineFigures.h"
#include "model/categories/CategoryStyle.h"
#include "ui/Accent.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/Tiles.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Tray.h"

#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using locale::localize;
using ui::FontWeight;
using ui::PaintContext;

namespace {

// The narrowest the panel gets. rebuild() widens it from here when an action row needs more room.
constexpr int kWidth = T::tray::width;
// The most the panel grows to for an action whose title runs long in some languages.
constexpr int kMaxWidth = T::tray::maxWidth;
constexpr int kInset = T::tray::inset;

ui::AdaptiveColor trayFromHex(const model::categories::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

// A rounded panel in a token colour or the accent.
class Panel : public QWidget {
public:
    // The accent flag picks between the accent fill and the plain surface. The colour is looked up
    // on each paint and not stored here.
    Panel(bool accent, double radius, QWidget* parent) : QWidget(parent), m_accent(accent), m_radius(radius)
    {
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const PaintContext ctx = PaintContext::current(this);
        ui::paintSurface(*this, m_radius, m_accent ? ctx.accentFill() : ctx.color(T::surface()));
    }

private:
    bool m_accent;
    double m_radius;
};

// A recognised brand drawn as its initial on its colour.
class BrandBadge : public QWidget {
public:
    // Text and colours are copied out of the brand here, so painting does not need the brand
    // object again.
    BrandBadge(const model::bills::BillBrand& brand, QWidget* parent)
        : QWidget(parent), m_text(brand.iconText()), m_fill(ui::colorFromHex(brand.hex)), m_ink(ui::colorFromHex(brand.foregroundHex()))
    {
        setFixedSize(T::tray::brandSide, T::tray::brandSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::radius::m), m_fill);
        ui::paint::drawTextLine(painter, QRectF(rect()), m_text, ui::kitFont(T::typeSize::subheadline, FontWeight::bold), m_ink, Qt::AlignCenter, 0.6);
    }

private:
    QString m_text;
    QColor m_fill;
    QColor m_ink;
};

// The plus in a filled circle of the header.
class AddButton : public ui::KitButton {
public:
    explicit AddButton(QWidget* parent) : ui::KitButton(parent) { setFixedSize(T::tray::addButtonSide, T::tray::addButtonSide); }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        // The opacity applies to all that is painted after it, so a disabled button fades as a
        // whole, circle and plus together.
        if (!isEnabled()) painter.setOpacity(0.45);
        ui::paint::fillPath(painter, ui::paint::capsule(shapeRect()), ctx.color(T::controlFill()));
        // The pressed shade goes over the fill but under the symbol, which keeps the plus at full
        // strength.
        if (isEnabled() && isDown()) ui::paint::fillPath(painter, ui::paint::capsule(shapeRect()), ctx.color(T::overlay07()));
        ui::paintSymbol(painter, shapeRect(), QStringLiteral("plus"), ui::scaledSize(T::tray::addSymbolSize), FontWeight::bold, ctx.color(T::inkPrimary()));
    }
    void changeEvent(QEvent* event) override
    {
        // The faded look depends on the enabled state, so a change of it needs a repaint. The
        // event still goes on to the base class for its own handling.
        if (event->type() == QEvent::EnabledChange) update();
        ui::KitButton::changeEvent(event);
    }
};

// A one pixel line with empty space around it. The line sits at y = 2, so the fixed height has to
// be at least 3 for it to show.
class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(T::tray::hairlineHeight);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 2, width(), 1), PaintContext::current(this).color(T::mutedFill()));
    }
};

// A given ink is used for both the light and the dark look, so such a figure keeps its colour
// until it is built again. Without one the figure takes the primary ink token, which adapts.
ui::Figure* figure(const QString& text, double size, QWidget* parent, std::optional<QColor> ink = std::nullopt)
{
    auto* f = new ui::Figure(text, size, parent);
    if (ink) f->setColor(ui::AdaptiveColor{*ink, *ink});
    else f->setColor(T::inkPrimary());
    return f;
}

}  // namespace

// ---- TrayRow

TrayRow::TrayRow(const QString& title, const QString& shortcut, QWidget* parent) : ui::KitButton(parent)
{
    setFixedHeight(T::tray::rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTexts(title, shortcut);
}

// Called on each rebuild, since titles change with the language. A new text changes the width the
// row wants, hence updateGeometry() as well as a repaint.
void TrayRow::setTexts(const QString& title, const QString& shortcut)
{
    m_title = title;
    m_shortcut = shortcut;
    setLabel(title);
    updateGeometry();
    update();
}

// The width is the chrome plus both texts, but never less than the inside of a panel of normal
// width. A title of 180 and a shortcut of 60 ask for the chrome plus 240. The chrome has to cover
// what paintButton() takes away, which is the padding on both sides and the gap before the
// shortcut; otherwise a title measured here would not fit when drawn.
QSize TrayRow::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::callout);
    const double wanted = T::tray::rowChrome + ui::paint::textWidth(font, m_title) +
                          (m_shortcut.isEmpty() ? 0 : ui::paint::textWidth(font, m_shortcut));
    return {std::max(kWidth - 2 * kInset, ui::ceilInt(wanted)), T::tray::rowHeight};
}

void TrayRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) update();
    ui::KitButton::changeEvent(event);
}

double TrayRow::shapeRadius() const { return T::radius::m; }

// Splits the row into a title and a shortcut at the far end. With content from 0 to 300, a
// shortcut 50 wide and a gap of 10, the title gets 0 to 240 and the shortcut 250 to 300.
void TrayRow::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    // A disabled row never lights up.
    if (isEnabled() && isHovered()) ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::radius::m), ctx.color(T::hoverFill()));
    const QRectF content = r.adjusted(T::tray::rowPadding, 0, -T::tray::rowPadding, 0);
    const QFont font = ui::kitFont(T::typeSize::callout);
    // The gap is counted in only when there is a shortcut, so a row without one gives its full
    // width to the title.
    const double shortcutWidth = m_shortcut.isEmpty() ? 0 : ui::paint::textWidth(font, m_shortcut) + T::tray::shortcutGap;
    QRectF title = content.adjusted(0, 0, -shortcutWidth, 0);
    QRectF hint(content.right() - shortcutWidth + T::tray::shortcutGap, content.top(), shortcutWidth - T::tray::shortcutGap,
                content.height());
    // Right to left swaps the two places but keeps their widths: in the same example the title
    // moves to 60 to 300 and the shortcut to 0 to 50.
    if (ctx.rightToLeft()) {
        title.moveRight(content.right());
        hint.moveLeft(content.left());
    }
    ui::paint::drawTextLine(painter, title, m_title, font, ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    // Without a shortcut the hint rectangle has a negative width, so it must not be used.
    if (!m_shortcut.isEmpty())
        ui::paint::drawTextLine(painter, hint, m_shortcut, font, ctx.color(T::inkTertiary()), Qt::AlignTrailing | Qt::AlignVCenter);
}

// ---- TrayPanel

TrayPanel::TrayPanel(app::AreaContext& app, Actions actions, QWidget* parent)
    : QWidget(parent), m_app(app), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("trayPanel"));
    // A starting width only; the rebuild() at the end of the constructor sets the one that fits
    // the titles.
    setFixedWidth(kWidth);
    ui::followTheme(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(kInset, kInset, kInset, kInset);
    root->setSpacing(T::spacing::ml);

    auto* header = new QHBoxLayout;
    header->setSpacing(T::tray::headerSpacing);
    header->addWidget(new AppIconView(26, this));
    m_title = new ui::ThemedLabel(localize(u"notifications.brand"), T::typeSize::subtitle, FontWeight::bold, T::inkPrimary(), this);
    header->addWidget(m_title);
    header->addStretch(1);
    auto* add = new AddButton(this);
    add->setObjectName(QStringLiteral("tray.add"));
    m_addButton = add;
    header->addWidget(add);
    root->addLayout(header);

    // Holds a single widget, the figures or the status box, which rebuild() swaps. Keeping it in a
    // layout of its own leaves the header above and the rows below untouched.
    m_body = new QVBoxLayout;
    m_body->setSpacing(T::spacing::ml);
    root->addLayout(m_body);
    root->addWidget(new Hairline(this));

    auto* rows = new QVBoxLayout;
    rows->setSpacing(T::spacing::xxs);
    // The rows start without titles, and rebuild() fills in the titles and the shortcut text in
    // the current language. The shortcuts are shown as text; the row itself only handles the
    // click.
    m_rowAdd = new TrayRow(QString(), QStringLiteral("Ctrl+N"), this);
    m_rowAdd->setObjectName(QStringLiteral("tray.addTransaction"));
    m_rowClipboard = new TrayRow(QString(), QStringLiteral("Shift+Ctrl+V"), this);
    m_rowClipboard->setObjectName(QStringLiteral("tray.logFromClipboard"));
    m_rowOpen = new TrayRow(QString(), QString(), this);
    m_rowOpen->setObjectName(QStringLiteral("tray.open"));
    m_rowQuit = new TrayRow(QString(), QStringLiteral("Ctrl+Q"), this);
    m_rowQuit->setObjectName(QStringLiteral("tray.quit"));
    for (TrayRow* r : {m_rowAdd, m_rowClipboard, m_rowOpen, m_rowQuit}) rows->addWidget(r);
    root->addLayout(rows);

    const auto openMain = [this] {
        // Calling an empty std::function throws, so a caller may leave an action out only because
        // of this test.
        if (m_actions.openMainWindow) m_actions.openMainWindow();
    };
    // The main window is asked for first, so the add form is requested after it has been told to
    // open.
    const auto openAdd = [this, openMain] {
        openMain();
        m_app.navigation().setShowAddTransaction(true);
    };
    connect(add, &QAbstractButton::clicked, this, openAdd);
    connect(m_rowAdd, &QAbstractButton::clicked, this, openAdd);
    connect(m_rowClipboard, &QAbstractButton::clicked, this, [this, openMain] {
        openMain();
        m_app.navigation().logFromClipboard();
    });
    connect(m_rowOpen, &QAbstractButton::clicked, this, openMain);
    connect(m_rowQuit, &QAbstractButton::clicked, this, [this] {
        if (m_actions.quit) m_actions.quit();
    });

    // A hidden panel skips the work, and showEvent() makes up for whatever was missed.
    const auto maybeRebuild = [this] {
        if (isVisible()) rebuild();
    };
    connect(&app.events(), &app::AppEvents::accountChanged, this, maybeRebuild);
    connect(&app.events(), &app::AppEvents::isLockedChanged, this, maybeRebuild);
    connect(&app.events(), &app::AppEvents::isDemoChanged, this, maybeRebuild);
    // Rebinding happens even while the panel is hidden. Otherwise it would stay connected to the
    // previous document.
    connect(&app.events(), &app::AppEvents::storeChanged, this, [this, maybeRebuild] {
        bindStore();
        maybeRebuild();
    });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, maybeRebuild);
    // The safe-to-spend amount gets its ink as a fixed colour when it is built, so a new accent
    // needs a rebuild and not just a repaint.
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, maybeRebuild);
    bindStore();
    rebuild();
}

// Moves the panel's connections from the previous document to the current one. The old ones are
// dropped first, so calling this twice for the same document does not make each change rebuild
// twice. With no document the list stays empty and m_store is null.
void TrayPanel::bindStore()
{
    for (const auto& c : m_storeConnections) disconnect(c);
    m_storeConnections.clear();
    m_store = m_app.document();
    if (!m_store) return;
    const auto maybeRebuild = [this] {
        if (isVisible()) rebuild();
    };
    m_storeConnections.append(connect(m_store, &app::DocumentView::stateChanged, this, maybeRebuild));
    m_storeConnections.append(connect(m_store, &app::DocumentView::fxRevisionChanged, this, maybeRebuild));
}

// Gives the normal width, but the fixed width set by rebuild() wins where the rows need more. The
// height comes from the layout and follows the current contents.
QSize TrayPanel::sizeHint() const { return {kWidth, QWidget::sizeHint().height()}; }

QString TrayPanel::statusMessage() const
{
    switch (m_status) {
    case Status::figures: return {};
    case Status::signedOut: return localize(u"mac.signFromPennrookWindow");
    case Status::locked: return localize(u"account.lockedTitle");
    case Status::loading: return localize(u"mac.loading");
    }
    return {};
}

// Keeps the converted entries until the document, its state revision or its rate revision changes,
// so a rebuild for a new language or accent reuses them. If the state revision goes from 12 to 13,
// the next call computes them again. The given document is not part of the test, so it must be the
// state of m_store, which must not be null. The result refers to m_rows, and a later call may
// replace its contents.
const QList<model::spending::SpendingDisplayEntry>& TrayPanel::displayRows(const model::AppData& document)
{
    if (m_rowsStore != m_store || m_rowsRevision != m_store->stateRevision() || m_rowsFxRevision != m_store->fxRevision()) {
        m_rows = model::spending::displayEntries(document, *currency::FxContext::shared().snapshot());
        m_rowsStore = m_store;
        m_rowsRevision = m_store->stateRevision();
        m_rowsFxRevision = m_store->fxRevision();
    }
    return m_rows;
}

// Rebuilds on every showing, because changes that arrived while the panel was hidden were skipped.
void TrayPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuild();
}

// Brings the whole panel up to date: binding, enabled actions, texts, width, and then the middle
// part. It can run at any time and any number of times, as the old middle part is taken out before
// a new one goes in.
void TrayPanel::rebuild()
{
    // The model may announce another change before the store's own.
    if (m_store != m_app.document()) bindStore();
    // Adding needs both a session that may edit and an open document. The header button and both
    // logging rows share this one answer.
    const bool canAdd = m_app.session().canEdit() && m_app.document();
    m_addButton->setEnabled(canAdd);
    m_rowAdd->setEnabled(canAdd);
    m_rowClipboard->setEnabled(canAdd);
    m_title->setText(localize(u"notifications.brand"));
    m_addButton->setLabel(localize(u"mac.addTransaction"));
    // The keys as the menus write them: the key sequence's own text, in its one order of modifiers.
    const auto keys = [](QKeyCombination combination) { return QKeySequence(combination).toString(QKeySequence::NativeText); };
    m_rowAdd->setTexts(localize(u"mac.addTransaction"), keys(Qt::CTRL | Qt::Key_N));
    m_rowClipboard->setTexts(localize(u"mac.logFromClipboard"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    m_rowOpen->setTexts(localize(u"mac.openPennrook"), QString());
    m_rowQuit->setTexts(localize(u"mac.quitPennrook"), keys(Qt::CTRL | Qt::Key_Q));
    // Wide enough for every action's title beside its shortcut.
    int widest = 0;
    for (const TrayRow* r : {m_rowAdd, m_rowClipboard, m_rowOpen, m_rowQuit}) widest = std::max(widest, r->sizeHint().width());
    // Row hints never fall below the normal width less the insets, so short titles give exactly
    // kWidth. Longer ones widen the panel up to kMaxWidth, beyond which a row gets less room than
    // it asked for.
    setFixedWidth(std::clamp(widest + 2 * kInset, kWidth, kMaxWidth));

    if (m_status_view) {
        // Out of the tree at once, so the panel never holds two sets of figures.
        m_body->removeWidget(m_status_view);
        m_status_view->hide();
        m_status_view->setParent(nullptr);
        // Deletion waits for the event loop, so a widget of the old part that is still handling an
        // event is not destroyed under it.
        m_status_view->deleteLater();
    }
    app::DocumentView* store = m_app.document();
    // All three are needed: a document can exist before its state has been loaded, and
    // buildFigures() takes that state by reference.
    if (m_app.session().canEdit() && store && store->state()) {
        m_status = Status::figures;
        m_status_view = buildFigures(*store->state());
    } else {
        // The order matters, and a demo session skips the first two cases. No account and no demo
        // means signed out; an account that is locked means locked; a demo, or an unlocked account
        // whose state is not there yet, falls through to loading.
        if (!m_app.session().signedInAccount() && !m_app.session().isDemo()) m_status = Status::signedOut;
        else if (m_app.session().isLocked() && !m_app.session().isDemo()) m_status = Status::locked;
        else m_status = Status::loading;
        // Clears the last figures, so none from an earlier account or document remain while a
        // message is shown.
        m_figures = {};
        auto* box = new Panel(false, T::tray::panelRadius, this);
        box->setObjectName(QStringLiteral("tray.status"));
        box->setMinimumHeight(T::tray::statusMinHeight);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(T::spacing::block, T::spacing::l, T::spacing::block, T::spacing::l);
        auto* text = new ui::ThemedLabel(statusMessage(), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), box);
        text->setObjectName(QStringLiteral("tray.statusMessage"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        l->addWidget(text);
        m_status_view = box;
    }
    m_body->addWidget(m_status_view);
    adjustSize();
}

// Computes the figures into m_figures and then builds fresh widgets from them. The widgets hold
// finished text and are not updated later; new numbers mean a new section. It needs m_store to be
// bound and the given document to be its state, which rebuild() sees to before calling. The caller
// places the returned section in the body layout.
QWidget* TrayPanel::buildFigures(const model::AppData& document)
{
    app::DocumentView& store = *m_store;
    // The credit lines and the final figures use this same snapshot, so both are worked out at the
    // same rates.
    const auto rates = currency::FxContext::shared().snapshot();
    const model::CreditLineFigures lines =
        store.kept().of<model::cards::KeptLineFigures>().figures(store.state(), rates, store.dayClock());
    m_figures = model::tray::make(document, lines, displayRows(document), store.dayClock(), *rates);

    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("tray.figures"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::ml);

    // Credit remaining.
    auto* credit = new Panel(false, T::tray::panelRadius, section);
    credit->setObjectName(QStringLiteral("tray.credit"));
    auto* c = new QVBoxLayout(credit);
    c->setContentsMargins(T::spacing::block, T::spacing::block, T::spacing::block, T::spacing::block);
    c->setSpacing(T::spacing::xs);
    c->addWidget(new ui::ThemedLabel(localize(u"mac.creditRemaining"), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), credit));
    auto* remaining = figure(currency::formatMoney(m_figures.credit.remaining), 24, credit);
    remaining->setObjectName(QStringLiteral("tray.creditRemaining"));
    c->addWidget(remaining);
    c->addSpacing(T::spacing::s);
    c->addWidget(new ui::LineBar(m_figures.credit.fraction, T::inkPrimary(), T::lineBar::thickness, credit));
    column->addWidget(credit);

    // Safe to spend per day and spent today.
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(T::spacing::m);
    // The daily amount is optional. When it is absent its tile is left out and the spent-today
    // tile takes the full row; with both present, equal stretch halves the row.
    if (m_figures.safePerDay) {
        auto* safe = new Panel(true, T::tray::panelRadius, section);
        safe->setObjectName(QStringLiteral("tray.safeToSpend"));
        auto* s = new QVBoxLayout(safe);
        s->setContentsMargins(T::spacing::l, T::spacing::l, T::spacing::l, T::spacing::l);
        s->setSpacing(T::spacing::xxs);
        // The two labels get a colour source, which works out the ink from the paint context,
        // while the amount between them takes the fixed ink read below.
        const auto ink = [](const PaintContext& ctx) { return ctx.accentInkColor(); };
        auto* label = new ui::ThemedLabel(localize(u"budget.safeToSpend"), T::typeSize::subheadline, FontWeight::regular, T::inkPrimary(), safe);
        label->setColorSource(ink);
        label->setTextOpacity(0.85);
        s->addWidget(label);
        auto* line = new QHBoxLayout;
        line->setSpacing(T::tray::statusLineSpacing);
        const QColor accentInk = PaintContext::current(this).accentInkColor();
        auto* perDay = figure(currency::formatMoney(*m_figures.safePerDay), 17, safe, accentInk);
        perDay->setObjectName(QStringLiteral("tray.safePerDay"));
        line->addWidget(perDay, 0, Qt::AlignBottom);
        auto* unit = new ui::ThemedLabel(localize(u"budget.perDayUnit"), T::typeSize::caption, FontWeight::regular, T::inkPrimary(), safe);
        unit->setColorSource(ink);
        unit->setTextOpacity(0.85);
        line->addWidget(unit, 0, Qt::AlignBottom);
        line->addStretch(1);
        s->addLayout(line);
        // Both tiles are as tall as the taller one, and the stretch keeps the contents at the top.
        s->addStretch(1);
        tiles->addWidget(safe, 1);
    }
    auto* today = new Panel(false, T::tray::panelRadius, section);
    today->setObjectName(QStringLiteral("tray.spentTodayTile"));
    auto* t = new QVBoxLayout(today);
    t->setContentsMargins(T::spacing::l, T::spacing::l, T::spacing::l, T::spacing::l);
    t->setSpacing(T::spacing::xxs);
    t->addWidget(new ui::ThemedLabel(localize(u"mac.spentToday"), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), today));
    auto* spent = figure(currency::formatMoney(m_figures.spentToday), 17, today);
    spent->setObjectName(QStringLiteral("tray.spentToday"));
    t->addWidget(spent);
    t->addStretch(1);
    tiles->addWidget(today, 1);
    column->addLayout(tiles);

    // This month's unpaid bills.
    if (!m_figures.bills.isEmpty()) {
        auto* heading = new ui::ThemedLabel(localize(u"mac.upcomingBills"), T::typeSize::subheadline, FontWeight::semibold, T::inkTertiary(), section);
        heading->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
        column->addWidget(heading);
        auto* list = new Panel(false, T::tray::panelRadius, section);
        list->setObjectName(QStringLiteral("tray.bills"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (qsizetype i = 0; i < m_figures.bills.size(); ++i) {
            const model::tray::TrayFigures::DueBill& due = m_figures.bills[i];
            // A divider goes before each row except the first, so three bills get two dividers and
            // none at the ends.
            if (i > 0) rows->addWidget(new ui::PNDivider(T::tray::billDividerInset, 0, list));
            auto* row = new QWidget(list);
            // The bill's id makes each row's name distinct, so a bill with the id b7 gives
            // "tray.bill.b7".
            row->setObjectName(QStringLiteral("tray.bill.") + due.bill.id);
            auto* r = new QHBoxLayout(row);
            r->setContentsMargins(T::spacing::l, T::spacing::m, T::spacing::l, T::spacing::m);
            r->setSpacing(T::spacing::ml);
            // Matching can be off for a single bill, in which case its name is not looked up at
            // all. With that or with no match, the bill falls back to the icon and colour of its
            // category.
            const model::bills::BillBrand* brand =
                model::bills::BillBrand::isMatchingOff(due.bill.id) ? nullptr : model::bills::BillBrand::match(due.bill.name);
            if (brand) r->addWidget(new BrandBadge(*brand, row));
            else
                r->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, due.bill.category, app::currentCategoryLooks()),
                                              trayFromHex(model::categories::categoryColor(due.bill.category, app::currentCategoryLooks())), 28, T::iconTile::compactRadius, row));
            auto* names = new QVBoxLayout;
            names->setSpacing(T::textStack::spacing);
            auto* name = new ui::ThemedLabel(due.bill.name, T::typeSize::callout, FontWeight::semibold, T::inkPrimary(), row);
            // The name's own width is ignored and it takes what is left through the stretch, so a
            // long name cannot push the amount out of the row.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            names->addWidget(name);
            auto* when = new ui::ThemedLabel(model::tray::dueText(due.days), T::typeSize::footnote, FontWeight::regular,
                                         due.days < 1 ? T::negative() : T::inkTertiary(), row);
            when->setObjectName(QStringLiteral("tray.billDue"));
            names->addWidget(when);
            r->addLayout(names, 1);
            r->addSpacing(T::spacing::m);
            r->addWidget(new ui::ThemedLabel(currency::formatMoney(due.bill.amount), T::typeSize::callout, FontWeight::semibold, T::inkPrimary(), row));
            rows->addWidget(row);
        }
        column->addWidget(list);
    }
    return section;
}

void TrayPanel::paintEvent(QPaintEvent*)
{
    // The panel fills its whole rectangle itself. The popup around it has no frame and no margins,
    // so this is the background seen behind the tiles.
    QPainter painter(this);
    painter.fillRect(rect(), PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::features

#include "moc_TrayPanel.cpp"
