/*
 * Draws the settings page on which an account is paired with a partner, and runs the requests
 * behind it: load, create an invite, join, leave and change what is shared. Page state lives in
 * members, and rebuild() throws the old widgets away and draws the one card that card() picks from
 * them. Requests are static coroutines that hold the page through a QPointer, because it may be
 * destroyed while they wait; they change members first and redraw afterwards. Creating an invite,
 * joining and leaving share m_busy, so one of them runs at a time, while a load has its own flag.
 * A one-second timer runs just while a valid invite code is on screen.
 */
#include "settings/PartnerSettings.h"

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/entry/EntryRows.h"
#include "ui/PlainText.h"
#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "model/document/DocumentSettings.h"
#include "platform/JsonReader.h"
#include "ui/controls/Tiles.h"
#include "model/household/JoinCode.h"
#include "settings/AccountComponents.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/controls/GlassControls.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <chrono>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::PNCapsuleButton;
using ui::PNCapsuleButtonStyle;
using PartnerButtonKind = ui::PNCapsuleButtonStyle::Kind;

namespace {

// What one sharing switch needs besides its state, which sharingBlock() reads from the document
// when it draws the row.
struct SharingRowFacts {
    model::SharingCategory category;
    const char16_t* titleKey;
    const char* symbol;
    // Index into T::chartPalette(), used for both the switch and its icon tile, so it has to stay
    // inside that palette.
    int palette;
};

// The order here is the order of the rows on the page. The palette numbers 0 to 7 each occur once,
// so no two rows share a palette entry.
constexpr SharingRowFacts kSharingRows[] = {
    {model::SharingCategory::wallet, u"account.sharingWallet", "creditcard.fill", 0},
    {model::SharingCategory::spendingIncome, u"account.sharingSpendingIncome", "arrow.up.arrow.down", 7},
    {model::SharingCategory::netWorth, u"account.sharingNetWorth", "chart.xyaxis.line", 2},
    {model::SharingCategory::bills, u"account.sharingBills", "calendar.badge.clock", 1},
    {model::SharingCategory::mortgage, u"account.sharingMortgage", "house.fill", 6},
    {model::SharingCategory::installment, u"account.sharingInstallment", "repeat", 4},
    {model::SharingCategory::goals, u"account.sharingGoals", "target", 5},
    {model::SharingCategory::rewards, u"account.sharingRewards", "trophy", 3},
};

// The two people's symbol on a rounded square of the partner colour.
class PartnerBadge : public QWidget {
public:
    explicit PartnerBadge(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(T::settings::partnerBadgeSide, T::settings::partnerBadgeSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto ctx = ui::PaintContext::current(this);
        // The colour is resolved while painting, not stored, so a repaint picks up the current
        // appearance. Palette entry 4 is also the colour of the partner's avatar in pairedCard().
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::radius::xl), ctx.color(T::chartPalette().at(4)));
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("person.2.fill"), ui::scaledSize(T::settings::partnerSymbolSize), FontWeight::semibold,
                        Qt::white);
    }
};

// A centred, wrapping text line of the household cards.
ui::ThemedLabel* partnerText(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color)
{
    // Created without a parent: the layout the caller adds it to has to take it over.
    auto* label = new ui::ThemedLabel(text, size, weight, color, ui::TextLines::wrapped);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// The join button fades to half while the code is not complete.
void setJoinButtonEnabled(QWidget* button, bool enabled)
{
    button->setEnabled(enabled);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    // A widget holds one graphics effect and owns it. The effect is made on the first call and
    // reused afterwards, since the join field calls this on the same button with each edit.
    if (!fade) {
        fade = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(fade);
    }
    fade->setOpacity(enabled ? 1.0 : 0.5);
}

// Puts stretch on both sides so that a button keeps its natural width in a column that would
// otherwise widen it. The holder has no parent until the caller adds it to a layout.
QWidget* partnerCentred(QWidget* widget)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(widget);
    row->addStretch(1);
    return holder;
}

}  // namespace

// Builds an empty column, wires the events and draws once. No request is made here; the first load
// waits for showEvent(). The clock defaults to the current UTC time and can be replaced through
// setClock().
PartnerSettings::PartnerSettings(app::AreaContext& app, QWidget* parent)
    : SettingsPage(locale::localize(u"account.householdTitle"), parent),
      m_app(app),
      m_now([] { return QDateTime::currentDateTimeUtc(); }),
      m_content(new QWidget),
      m_contentColumn(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("partnerSettings"));
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(T::spacing::block);
    addWidget(m_content);
    // One tick a second. The timer is only configured here; inviteContent() starts it.
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &PartnerSettings::tick);
    if (!m_app.session().signedInAccount()) m_isLoading = false;

    // Reloads only when the email differs from the one of the last load, so an account event that
    // leaves the email as it was costs no request. Before the page was first shown nothing is
    // loaded, because showEvent() will do it.
    connect(&m_app.events(), &app::AppEvents::accountChanged, this, [this] {
        const auto account = m_app.session().signedInAccount();
        const std::optional<QString> key = account ? account->email : std::nullopt;
        if (m_shownOnce && key != m_loadKey) load();
    });
    // Runs again after each store change, possibly with the document it already follows.
    // UniqueConnection keeps the slots from being connected twice, and it works because they are
    // member functions; Qt cannot compare lambdas that way.
    auto followDocument = [this] {
        if (!m_app.document()) return;
        connect(m_app.document(), &app::DocumentView::stateChanged, this, &PartnerSettings::rebuild, Qt::UniqueConnection);
        connect(m_app.document(), &app::DocumentView::partnerChanged, this, &PartnerSettings::followSyncedPartner,
                Qt::UniqueConnection);
    };
    followDocument();
    // The document may be a different object now, so the connections are made again before the
    // redraw reads from it.
    connect(&m_app.events(), &app::AppEvents::storeChanged, this, [this, followDocument] {
        followDocument();
        rebuild();
    });
    rebuild();
}

// The clock decides both whether an invite has expired and how much time the countdown shows, so
// the page is redrawn at once with the new one.
void PartnerSettings::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    rebuild();
}

// The order of the tests is the rule: a missing account or the demo wins over everything, then a
// running first load, and only then does the household count. pairedCard() relies on this, as it
// reads m_household without testing it.
PartnerSettings::Card PartnerSettings::card() const
{
    if (!m_app.session().signedInAccount() || m_app.session().isDemo()) return Card::signedOut;
    if (m_isLoading) return Card::loading;
    if (m_household) return Card::paired;
    return Card::unpaired;
}

// Loads on the first show only. Hiding the page and showing it again keeps what it has; later
// loads come from a changed account or a changed partner.
void PartnerSettings::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    load();
}

// ---- Loading ---------------------------------------------------------------------------------------

void PartnerSettings::load()
{
    const auto account = m_app.session().signedInAccount();
    // Remembered before the request starts, so an account event with the same email that arrives
    // during the wait does not start a second load.
    m_loadKey = account ? account->email : std::nullopt;
    runLoad(QPointer<PartnerSettings>(this));
}

// Compares the partner in the synced document with the one on the page and reads the household
// again when they differ.
void PartnerSettings::followSyncedPartner()
{
    // Only a page that has read the household, and not while a call of its own will tell anew.
    if (!m_shownOnce || m_loadRunning || m_busy || !m_app.document()) return;
    // Both sides become optional ids, so "no partner" compares like a value. Document 7 and page
    // none differ and cause a load, as do 7 and 9; none on both sides, or 7 on both, does nothing.
    const auto& synced = m_app.document()->partner();
    const std::optional<qint64> partner = synced ? std::optional(synced->id) : std::nullopt;
    const std::optional<qint64> shown = m_household ? std::optional(m_household->partner.id) : std::nullopt;
    if (partner != shown) load();
}

// Reads household and invite, then lets the document catch up. The page is tested after each wait,
// before its members are touched again.
QCoro::Task<> PartnerSettings::runLoad(QPointer<PartnerSettings> page)
{
    app::AreaContext& context = page->m_app;
    // Without an account, or in the demo, no request is made. finishCall() still runs, so whoever
    // waits for callFinished() is answered on this path too.
    if (!context.session().signedInAccount() || context.session().isDemo()) {
        page->m_isLoading = false;
        page->finishCall();
        co_return;
    }
    // Stays set until the document reload below is over as well, so a partner change reported in
    // the meantime does not make followSyncedPartner() start another load.
    page->m_loadRunning = true;
    // A reload while something is on screen keeps it there instead of the spinner.
    page->m_isLoading = !page->m_household && !page->m_invite;
    page->rebuild();
    auto loaded = co_await context.household().loadHousehold();
    if (!page) co_return;
    // A successful answer replaces both values, including with nothing, so a household that has
    // ended disappears here. A failure keeps what was known and adds only the error line.
    if (loaded) {
        page->m_household = loaded->first;
        page->m_invite = loaded->second;
        page->m_errorMessage.reset();
    } else {
        page->m_errorMessage = locale::localize(u"account.householdConnError");
    }
    // The document is held through a QPointer of its own, and the page is tested a second time
    // because it can also go away during this wait.
    if (QPointer<app::DocumentView> document = context.document()) {
        const std::chrono::milliseconds staleAfter = std::chrono::seconds(60);
        co_await document->reloadIfStale(staleAfter);
        if (!page) co_return;
    }
    // Both flags are cleared before finishCall(), whose redraw asks card() and would otherwise
    // show the spinner again.
    page->m_loadRunning = false;
    page->m_isLoading = false;
    page->finishCall();
}

QString PartnerSettings::errorText(const app::RequestFailure& failure) const
{
    return accountFailureText(failure, u"account.householdConnError");
}

// Common end of load, invite, join and leave. Callers clear their flags first; the count and the
// widgets are then up to date before the signal, so a receiver can inspect the finished page.
void PartnerSettings::finishCall()
{
    ++m_callsFinished;
    rebuild();
    Q_EMIT callFinished();
}

// ---- Invite ----------------------------------------------------------------------------------------

std::optional<QDateTime> PartnerSettings::inviteExpiry() const
{
    // Empty without an invite. The date is parsed from the server's text on each call, so it
    // cannot differ from the invite held.
    if (!m_invite) return std::nullopt;
    return parseServerDate(m_invite->expiresAt);
}

// An invite that is absent or has no readable date counts as expired. The end itself is expired
// too: with an expiry of 12:00:00 the code holds at 11:59:59 and no longer at 12:00:00, the same
// limit as in inviteContent().
bool PartnerSettings::inviteIsExpired() const
{
    const auto expiry = inviteExpiry();
    return !expiry || *expiry <= m_now();
}

void PartnerSettings::showInviteTab()
{
    m_errorMessage.reset();
    m_tab = Tab::invite;
    rebuild();
    // A new code is requested only when there is no valid one, so going back and forth between the
    // tabs keeps the code the partner may already have been given.
    if (inviteIsExpired()) generateInvite();
}

void PartnerSettings::showJoinTab()
{
    // The error line is shared by both tabs, so an error from creating an invite must not remain
    // under the join field.
    m_errorMessage.reset();
    m_tab = Tab::join;
    rebuild();
}

void PartnerSettings::generateInvite()
{
    // The coroutine runs at once up to its first wait and sets m_busy on the way, so a second
    // click handled after this call is turned away here.
    if (m_busy) return;
    runGenerate(QPointer<PartnerSettings>(this));
}

QCoro::Task<> PartnerSettings::runGenerate(QPointer<PartnerSettings> page)
{
    page->m_errorMessage.reset();
    // Set before the redraw, which reads it to disable the buttons that would start another
    // request.
    page->m_busy = true;
    page->rebuild();
    app::AreaContext& context = page->m_app;
    auto created = co_await context.household().createHouseholdInvite();
    if (!page) co_return;
    // A new code has not been copied yet, so the copied mark of the previous one goes. On failure
    // the earlier invite stays and only the error is added.
    if (created) {
        page->m_invite = *created;
        page->m_copied = false;
    } else {
        page->m_errorMessage = page->errorText(created.error());
    }
    // Cleared before finishCall() redraws; in the other order the buttons would stay disabled
    // until some later redraw.
    page->m_busy = false;
    page->finishCall();
}

void PartnerSettings::copyCode()
{
    if (!m_invite) return;
    // The code as received, without the space it is shown with.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(m_invite->code);
    m_copied = true;
    // Each copy gets its own number, so only the timer of the latest one takes the mark away.
    // Copies at 0 s and 1.5 s: the timer at 2 s carries the old number and does nothing, and the
    // mark goes at 3.5 s. With the page as context the timer does not fire after its destruction.
    const quint64 serial = ++m_copySerial;
    QTimer::singleShot(2000, this, [this, serial] {
        if (serial != m_copySerial) return;
        m_copied = false;
        rebuild();
    });
    rebuild();
}

QString PartnerSettings::countdownText() const
{
    // The label exists only while a valid code is on screen; otherwise the text is empty.
    return m_countdownLabel ? m_countdownLabel->text() : QString();
}

// Changes the label's text in place instead of rebuilding the page each second, which would also
// replace the code a user may be selecting.
void PartnerSettings::tick()
{
    const auto expiry = inviteExpiry();
    if (!expiry || !m_countdownLabel) {
        m_countdown.stop();
        return;
    }
    // Milliseconds turned into seconds with their fraction: 1500 ms left gives 1.5. Zero already
    // counts as expired, as in inviteIsExpired().
    const double remaining = double(m_now().msecsTo(*expiry)) / 1000.0;
    if (remaining <= 0) {
        // Expired while shown: the block changes at once, without a request.
        m_countdown.stop();
        // The redraw reads the clock again, finds the code expired and offers the button for a new
        // one.
        rebuild();
        return;
    }
    m_countdownLabel->setText(
        locale::localize(u"account.householdCodeExpiresIn", {{u"time", model::household::formatCountdown(remaining)}}));
}

// ---- Join ------------------------------------------------------------------------------------------

void PartnerSettings::setJoinCode(const QString& edited)
{
    // The field is corrected only when its text differs from the normalized code. setText() does
    // not emit textEdited, so the handler in joinContent() is not entered from here.
    m_joinCode = model::household::normalizeJoinCode(edited);
    if (m_joinField && m_joinField->text() != m_joinCode) m_joinField->setText(m_joinCode);
    rebuild();
}

void PartnerSettings::submitJoin()
{
    // The length is tested here although the button is disabled for an incomplete code, because
    // the Return key in the field leads here directly.
    if (m_busy || m_joinCode.size() != model::household::kJoinCodeLength) return;
    runJoin(QPointer<PartnerSettings>(this));
}

QCoro::Task<> PartnerSettings::runJoin(QPointer<PartnerSettings> page)
{
    page->m_errorMessage.reset();
    page->m_busy = true;
    page->rebuild();
    app::AreaContext& context = page->m_app;
    // A copy, because the field can still be edited during the wait and would change m_joinCode.
    const QString code = page->m_joinCode;
    auto joined = co_await context.household().joinHousehold(code);
    if (!page) co_return;
    // Setting the household is what makes card() switch to the paired card; the invite and the
    // typed code have served their purpose. After a failure the code stays in the field, so it can
    // be corrected rather than typed again.
    if (joined) {
        page->m_household = *joined;
        page->m_invite.reset();
        page->m_joinCode.clear();
    } else {
        page->m_errorMessage = page->errorText(joined.error());
    }
    page->m_busy = false;
    page->finishCall();
}

// ---- Leave -----------------------------------------------------------------------------------------

void PartnerSettings::leaveButtonAction()
{
    if (m_busy) return;
    // A reason is present after an attempt that did not leave. The button then already reads as
    // discarding and leaving, so this press acts without another question.
    if (m_unsyncedReason) {
        leave(true);
        return;
    }
    const QString partner = m_household ? m_household->partner.username : QString();
    const ui::DeleteConfirmation ask =
        ui::makeDeleteConfirmation(this, locale::localize(u"account.householdLeaveConfirmTitle", {{u"partner", partner}}),
                                   locale::localize(u"account.householdLeaveConfirm"), locale::localize(u"account.householdLeaveButton"));
    QMessageBox* box = ask.box;
    box->setObjectName(QStringLiteral("leaveConfirmation"));
    QPushButton* confirm = ask.remove;
    confirm->setObjectName(QStringLiteral("confirmAction"));
    box->escapeButton()->setObjectName(QStringLiteral("cancelAction"));
    // The first attempt never discards. If it does not succeed in leaving, runLeave() stores the
    // reason and the card shows a warning before the next press.
    connect(confirm, &QPushButton::clicked, this, [this] { leave(false); });
    m_confirm = box;
    // open() returns at once instead of waiting for the answer, so the leaving itself hangs on the
    // confirm button's signal.
    box->open();
}

void PartnerSettings::leave(bool discard)
{
    // Tested again because another request may have begun while the question was open.
    if (m_busy) return;
    runLeave(QPointer<PartnerSettings>(this), discard);
}

// Three ends are possible: the request failed, the household was left, or the answer says it was
// not left and may carry a message.
QCoro::Task<> PartnerSettings::runLeave(QPointer<PartnerSettings> page, bool discard)
{
    page->m_errorMessage.reset();
    page->m_busy = true;
    page->rebuild();
    app::AreaContext& context = page->m_app;
    auto outcome = co_await context.household().leaveHousehold(discard);
    if (!page) co_return;
    if (!outcome) {
        // After a failed request the earlier warning no longer holds, so the next press asks for
        // confirmation again and starts without discarding.
        page->m_unsyncedReason.reset();
        page->m_errorMessage = page->errorText(outcome.error());
    } else if (outcome->left) {
        page->m_unsyncedReason.reset();
        page->m_household.reset();
    } else {
        // The household stays, so the paired card remains and now shows the warning and the button
        // that discards.
        page->m_unsyncedReason = outcome->message;
    }
    page->m_busy = false;
    page->finishCall();
}

// ---- Sharing ---------------------------------------------------------------------------------------

void PartnerSettings::setSharing(model::SharingCategory category, bool enabled)
{
    // A sharing change does not take m_busy, so it neither blocks the other requests nor waits for
    // them. It does not go through finishCall() either, so callFinished() is not emitted for it.
    runSharing(QPointer<PartnerSettings>(this), category, enabled);
}

QCoro::Task<> PartnerSettings::runSharing(QPointer<PartnerSettings> page, model::SharingCategory category, bool enabled)
{
    app::AreaContext& context = page->m_app;
    co_await context.household().setSharing(category, enabled);
    // The switch shows the document: a refused edit leaves it as it was.
    if (page) page->rebuild();
}

// ---- Drawing ---------------------------------------------------------------------------------------

void PartnerSettings::rebuild()
{
    // The timer and both pointers belong to the widgets about to be removed. They are reset first,
    // so tick(), setJoinCode() and countdownText() meet null instead of a widget that is gone;
    // inviteContent() and joinContent() set them anew.
    m_countdown.stop();
    m_countdownLabel = nullptr;
    m_joinField = nullptr;
    // takeAt() hands over the layout item, and deleting that item does not delete its widget, so
    // the two are disposed of separately.
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once (a click may still be running in it), gone later.
            w->hide();
            // Also takes the old widgets out of reach of findChild() on m_content, which
            // joinContent() uses to find the current join button by name.
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }

    switch (card()) {
    case Card::signedOut: {
        // The demo gets its own text, because there the card appears even when an account is
        // signed in.
        const QString text = m_app.session().isDemo() ? locale::localize(u"mac.showingDemoDataNothingSigned")
                                               : locale::localize(u"mac.notSigned") + QLatin1Char(' ') +
                                                     locale::localize(u"mac.signFromPennrookWindow");
        auto* note = partnerText(text, T::typeSize::footnote, FontWeight::regular, T::inkSecondary());
        note->setObjectName(QStringLiteral("partnerSignedOutNote"));
        auto* cardWidget = headerCard(note);
        cardWidget->setObjectName(QStringLiteral("partnerSignedOutCard"));
        m_contentColumn->addWidget(cardWidget);
        break;
    }
    case Card::loading: {
        auto* cardWidget = new SettingsCard(16);
        cardWidget->setObjectName(QStringLiteral("partnerLoadingCard"));
        cardWidget->column()->addSpacing(T::spacing::xxxl);
        cardWidget->column()->addWidget(new features::ProgressSpinner, 0, Qt::AlignHCenter);
        cardWidget->column()->addSpacing(T::spacing::xxxl);
        m_contentColumn->addWidget(cardWidget);
        break;
    }
    case Card::paired:
        m_contentColumn->addWidget(pairedCard());
        // sharingBlock() dereferences the document and its state, so it is drawn only when both
        // exist. A state that arrives later brings the block in through stateChanged.
        if (m_app.document() && m_app.document()->state()) m_contentColumn->addWidget(sharingBlock());
        break;
    case Card::unpaired: m_contentColumn->addWidget(unpairedView()); break;
    }
}

// The badge, title and introduction with the caller's widget below them: a note when signed out,
// the two tabs when unpaired. The card takes the content over.
QWidget* PartnerSettings::headerCard(QWidget* content)
{
    auto* cardWidget = new SettingsCard(24);
    auto* column = cardWidget->column();
    column->setSpacing(T::spacing::ml);
    column->addSpacing(T::spacing::xs);
    column->addWidget(new PartnerBadge, 0, Qt::AlignHCenter);
    column->addSpacing(T::spacing::xs);
    column->addWidget(partnerText(locale::localize(u"account.householdShareTitle"), T::typeSize::headline,
                                  FontWeight::semibold, T::inkPrimary()));
    auto* intro = partnerText(locale::localize(u"account.householdIntro"), T::typeSize::subheadline, FontWeight::regular,
                              T::inkSecondary());
    column->addWidget(intro);
    column->addWidget(content);
    return cardWidget;
}

QWidget* PartnerSettings::unpairedView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("partnerUnpaired"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    auto* tabs = new QWidget;
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, T::spacing::m, 0, 0);
    tabRow->setSpacing(T::spacing::ml);
    tabRow->addStretch(1);
    auto* invite = new PNCapsuleButton(locale::localize(u"account.householdTabInvite"),
                                       {m_tab == Tab::invite ? PartnerButtonKind::accent : PartnerButtonKind::secondary});
    invite->setObjectName(QStringLiteral("householdInviteTab"));
    invite->setSystemImage(QStringLiteral("plus"));
    // Pressing this tab can start a request, so it is disabled while one runs. The join tab only
    // switches the view and stays usable.
    invite->setEnabled(!m_busy);
    connect(invite, &QAbstractButton::clicked, this, &PartnerSettings::showInviteTab);
    tabRow->addWidget(invite);
    auto* join = new PNCapsuleButton(locale::localize(u"account.householdTabJoin"),
                                     {m_tab == Tab::join ? PartnerButtonKind::accent : PartnerButtonKind::secondary});
    join->setObjectName(QStringLiteral("householdJoinTab"));
    connect(join, &QAbstractButton::clicked, this, &PartnerSettings::showJoinTab);
    tabRow->addWidget(join);
    tabRow->addStretch(1);
    column->addWidget(headerCard(tabs));

    // The invite tab without an invite draws no content, as while the first code is being created.
    // Just the header card shows then, with an error below it if the request failed.
    if (m_tab == Tab::invite && m_invite)
        column->addWidget(inviteContent());
    else if (m_tab == Tab::join)
        column->addWidget(joinContent());
    if (m_errorMessage) {
        auto* error = new AccountErrorText(*m_errorMessage);
        error->setObjectName(QStringLiteral("partnerError"));
        error->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
        column->addWidget(error);
    }
    return view;
}

QWidget* PartnerSettings::inviteContent()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("householdInvite"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::xxl);
    const auto expiry = inviteExpiry();
    // Read once, so that the expiry test and the first countdown value refer to the same moment.
    const QDateTime now = m_now();
    if (expiry && *expiry > now) {
        column->addWidget(partnerText(locale::localize(u"account.householdCodeLabel"), T::typeSize::subheadline,
                                      FontWeight::regular, T::inkSecondary()));
        // Formatted for reading only; copyCode() puts the plain code on the clipboard.
        auto* code = new ui::ThemedLabel(model::household::formatInviteCode(m_invite->code), 30, FontWeight::bold, T::inkPrimary());
        code->setObjectName(QStringLiteral("householdCode"));
        QFont mono = code->font();
        mono.setFamily(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        mono.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        code->setFont(mono);
        // A code reads from left to right in right-to-left languages too.
        code->setLayoutDirection(Qt::LeftToRight);
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        code->setAlignment(Qt::AlignHCenter);
        column->addWidget(code);
        const double remaining = double(now.msecsTo(*expiry)) / 1000.0;
        // Kept in a member so that tick() can renew the text without a redraw.
        m_countdownLabel = partnerText(
            locale::localize(u"account.householdCodeExpiresIn", {{u"time", model::household::formatCountdown(remaining)}}),
            T::typeSize::subheadline, FontWeight::regular, T::inkSecondary());
        m_countdownLabel->setObjectName(QStringLiteral("householdCountdown"));
        column->addWidget(m_countdownLabel);
        auto* copy = new PNCapsuleButton(locale::localize(m_copied ? u"account.householdCopied" : u"account.householdCopyCode"),
                                         {PartnerButtonKind::secondary, true});
        copy->setObjectName(QStringLiteral("householdCopy"));
        copy->setSystemImage(m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
        connect(copy, &QAbstractButton::clicked, this, &PartnerSettings::copyCode);
        column->addWidget(partnerCentred(copy));
        // Started last, when the label exists. rebuild() stops the timer at its beginning, so it
        // does not outlive this block.
        m_countdown.start();
    } else {
        auto* expired = partnerText(locale::localize(u"account.householdCodeExpired"), T::typeSize::subheadline,
                                    FontWeight::regular, T::inkSecondary());
        expired->setObjectName(QStringLiteral("householdCodeExpired"));
        column->addWidget(expired);
        auto* renew = new PNCapsuleButton(
            locale::localize(m_busy ? u"account.householdGenerating" : u"account.householdGenerateNew"), {PartnerButtonKind::accent});
        renew->setObjectName(QStringLiteral("householdGenerateNew"));
        // While a new code is on its way the button stays visible with the busy label but cannot
        // start a second request.
        renew->setEnabled(!m_busy);
        connect(renew, &QAbstractButton::clicked, this, &PartnerSettings::generateInvite);
        column->addWidget(partnerCentred(renew));
    }
    return box;
}

QWidget* PartnerSettings::joinContent()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("householdJoin"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::xxl);
    column->addWidget(partnerText(locale::localize(u"account.householdJoinLabel"), T::typeSize::subheadline,
                                  FontWeight::regular, T::inkSecondary()));
    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::l);
    row->addStretch(1);
    // Filled from m_joinCode, so a redraw, for instance when the document changes, does not lose
    // what was typed.
    auto* field = new QLineEdit(m_joinCode);
    field->setObjectName(QStringLiteral("householdJoinField"));
    field->setPlaceholderText(locale::localize(u"account.householdJoinPlaceholder"));
    field->setAlignment(Qt::AlignCenter);
    field->setFixedSize(T::settings::joinFieldWidth, T::settings::joinFieldHeight);
    field->setFrame(false);
    QFont mono = ui::kitFont(T::settings::joinCodeSize, FontWeight::semibold);
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    field->setFont(mono);
    // A radius of half the height makes the ends fully round.
    field->setStyleSheet(QStringLiteral("QLineEdit { border-radius: %1px; padding: 0 16px; background: %2; }")
                             .arg(T::settings::joinFieldHeight / 2)
                             .arg(ui::PaintContext::current(this).color(T::chipFill()).name()));
    // textEdited reports typing only, so the setText() below does not call this again. There is no
    // rebuild() here, since that would replace the field in the middle of typing; the button is
    // updated directly instead.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_joinCode = model::household::normalizeJoinCode(text);
        if (m_joinField && m_joinField->text() != m_joinCode) m_joinField->setText(m_joinCode);
        if (auto* button = m_content->findChild<PNCapsuleButton*>(QStringLiteral("householdJoinButton")))
            setJoinButtonEnabled(button, !m_busy && m_joinCode.size() == model::household::kJoinCodeLength);
    });
    connect(field, &QLineEdit::returnPressed, this, &PartnerSettings::submitJoin);
    m_joinField = field;
    row->addWidget(field);
    auto* connectButton = new PNCapsuleButton(
        locale::localize(m_busy ? u"account.householdJoining" : u"account.householdJoinButton"), {PartnerButtonKind::accent});
    connectButton->setObjectName(QStringLiteral("householdJoinButton"));
    // The same condition as in the edit handler, needed here for a field that starts with a
    // complete code or is drawn while a request runs.
    setJoinButtonEnabled(connectButton, !m_busy && m_joinCode.size() == model::household::kJoinCodeLength);
    connect(connectButton, &QAbstractButton::clicked, this, &PartnerSettings::submitJoin);
    row->addWidget(connectButton);
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// Needs m_household to be set; rebuild() calls it only when card() has answered paired.
QWidget* PartnerSettings::pairedCard()
{
    auto* cardWidget = new SettingsCard(24);
    cardWidget->setObjectName(QStringLiteral("partnerPairedCard"));
    auto* column = cardWidget->column();
    column->setSpacing(T::spacing::l);
    const auto account = m_app.session().signedInAccount();
    const QString own = account ? accountInitial(*account) : QStringLiteral("?");
    const QString partnerName = m_household->partner.username;
    // "anna" gives "A"; an empty name gives a question mark, so the avatar is never blank.
    const QString partnerInitial = partnerName.isEmpty() ? QStringLiteral("?") : partnerName.left(1).toUpper();
    auto* avatars = new QWidget;
    auto* avatarRow = new QHBoxLayout(avatars);
    avatarRow->setContentsMargins(0, 0, 0, 0);
    avatarRow->setSpacing(T::spacing::xs);
    avatarRow->addStretch(1);
    avatarRow->addWidget(new AccountAvatar(own, ui::AccentStore::shared().color(), 52));
    auto* partnerAvatar = new AccountAvatar(partnerInitial, T::chartPalette().at(4), 52);
    partnerAvatar->setObjectName(QStringLiteral("partnerAvatar"));
    avatarRow->addWidget(partnerAvatar);
    avatarRow->addStretch(1);
    column->addWidget(avatars);
    auto* pairedWith = partnerText(locale::localize(u"account.householdPairedWith", {{u"partner", QLatin1Char('@') + partnerName}}),
                                   T::typeSize::headline, FontWeight::semibold, T::inkPrimary());
    pairedWith->setObjectName(QStringLiteral("partnerPairedWith"));
    column->addWidget(pairedWith);
    column->addWidget(partnerText(locale::localize(u"account.householdSince", {{u"date", formatAccountDate(m_household->since)}}),
                                  T::typeSize::subheadline, FontWeight::regular, T::inkSecondary()));
    if (m_errorMessage) {
        auto* error = new AccountErrorText(*m_errorMessage);
        error->setObjectName(QStringLiteral("partnerError"));
        error->setAlignment(Qt::AlignHCenter);
        column->addWidget(error);
    }
    if (m_unsyncedReason) {
        auto* warning = partnerText(locale::localize(u"mac.accountHouseholdUnsyncedLeave"), T::typeSize::subheadline,
                                    FontWeight::regular, T::negative());
        warning->setObjectName(QStringLiteral("partnerUnsyncedWarning"));
        column->addWidget(warning);
        // Two levels: the outer value says that leaving was held back, the inner one is the
        // explanation, which may be missing. Without it the general warning stands alone.
        if (*m_unsyncedReason)
            column->addWidget(partnerText(**m_unsyncedReason, T::typeSize::footnote, FontWeight::regular, T::inkSecondary()));
    }
    // Busy is tested first, so the button shows the progress text during a discarding attempt as
    // well, when a reason is still stored.
    const char16_t* leaveKey = m_busy ? u"account.householdLeaving"
                               : m_unsyncedReason ? u"account.householdDiscardAndLeave"
                                                  : u"account.householdLeaveButton";
    auto* leaveButton = new PNCapsuleButton(locale::localize(leaveKey), {PartnerButtonKind::destructive});
    leaveButton->setObjectName(QStringLiteral("householdLeave"));
    leaveButton->setEnabled(!m_busy);
    connect(leaveButton, &QAbstractButton::clicked, this, &PartnerSettings::leaveButtonAction);
    column->addSpacing(T::spacing::xs);
    column->addWidget(partnerCentred(leaveButton));
    return cardWidget;
}

// Needs a document with a loaded state. The switches are drawn from that state and keep no copy of
// their own, so a redraw returns them to what the document holds.
QWidget* PartnerSettings::sharingBlock()
{
    auto* block = new SettingsBlock(locale::localize(u"account.sharedDataSection"));
    block->setObjectName(QStringLiteral("sharingBlock"));
    const model::AppData& data = *m_app.document()->state();
    for (const auto& facts : kSharingRows) {
        auto* row = new SettingsToggleRow(locale::localize(facts.titleKey), data.isShared(facts.category),
                                          T::chartPalette().at(facts.palette));
        const std::string_view raw = platform::rawString(facts.category);
        // The raw name is a string view, which need not end in a null character, so its length is
        // passed along.
        row->setObjectName(QStringLiteral("sharing.") + QString::fromLatin1(raw.data(), qsizetype(raw.size())));
        // The kit's row shows an icon only when given one: put the category's symbol in.
        auto* tile = new ui::IconTile(QString::fromLatin1(facts.symbol), T::chartPalette().at(facts.palette),
                                      T::settings::rowTileSide, T::settings::rowTileRadius);
        // The cast is unchecked and relies on the kit's row using a horizontal layout; a change of
        // that layout has to be followed here.
        static_cast<QHBoxLayout*>(row->layout())->insertWidget(0, tile, 0, Qt::AlignVCenter);
        const model::SharingCategory category = facts.category;
        // clicked comes from a press and not from setting the switch in code, so drawing the rows
        // writes nothing. It passes the new position, and the category is captured by value
        // because the handler outlives the loop.
        connect(row->toggle(), &QAbstractButton::clicked, this, [this, category](bool on) { setSharing(category, on); });
        block->addRow(row);
    }
    auto* footer = new SettingsHint(locale::localize(u"mac.accountSharingFooter"), T::inkSecondary());
    block->setFooter(footer);
    return block;
}

}  // namespace pennrook::settings

#include "moc_PartnerSettings.cpp"
