/*
 * Keeps one selection record (card, source, programme and amount text) and draws the sheet from
 * it. User input changes m_selection and then runs refresh(), which works the figures out again
 * from the document and pushes them into the labels, chips, tokens and Save button; a change in
 * the document runs the same refresh(). The two menus are filled when they are about to open.
 * Saving works the figures out once more, marks the sheet as saving and passes copies of the
 * selection to a coroutine, which closes the sheet only if the redemption succeeds.
 */
#include "features/rewards/RedeemMilesSheet.h"

#include "model/document/KeptResultsOwner.h"
#include "ui/PlainText.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/rewards/LoyaltyBadgeView.h"
#include "features/rewards/RewardSheetParts.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/RewardAmountText.h"
#include "ui/Accent.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/tokens/Rewards.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
namespace RMF = model::rewards;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kRedeemAmountSize = T::rewards::redeemAmountSize;
constexpr double kRedeemProgramBadgeSize = T::rewards::redeemProgramBadgeSize;
constexpr double kRedeemResultSize = T::rewards::redeemResultSize;

// Gives null both when there is no document and when no card has this id, so callers need a single
// check. The pointer leads into the given data's own list and must not be used after that data is
// gone or the list has changed.
const model::CreditLine* redeemLine(const std::optional<model::AppData>& data, const QString& id)
{
    if (!data) return nullptr;
    for (const model::CreditLine& line : data->creditLines)
        if (line.id == id) return &line;
    return nullptr;
}

}  // namespace

// The rewards object is held as a plain reference and cards as a raw pointer, so both must outlive
// the sheet. The events and the store are held through QPointer and are tested before use.
RedeemMilesSheet::RedeemMilesSheet(app::RewardActions& rewards, app::AppEvents& events,
                                   app::DocumentView& store, const CardServices* cards, const QString& initialLineId,
                                   QWidget* parent)
    : ui::EntrySheet(parent, 520, 700),
      m_rewards(rewards), m_app(&events),
      m_store(&store),
      m_cards(cards),
      m_initialLineId(initialLineId),
      m_inputRate(currency::displayRate())
{
    setObjectName(QStringLiteral("redeemMilesSheet"));
    // Accepting or closing the sheet deletes it. Whoever keeps a pointer to it needs a guarded
    // one, as runRedeem() does for itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setCenter(new ui::EntrySheetTitle(localize(u"rewards.redeemToMilesTitle"), {}, this));
    setSaveLabel(localize(u"rewards.redeemButton"));

    // The amount, its unit and the miles it gives.
    auto* amountBlock = new QWidget(this);
    auto* amountColumn = new QVBoxLayout(amountBlock);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(T::rewards::redeemAmountSpacing);
    m_amount = new ui::BareLineEdit(kRedeemAmountSize, FontWeight::semibold, amountBlock);
    m_amount->setObjectName(QStringLiteral("redeemAmount"));
    m_amount->setLetterSpacing(-0.8);
    m_amount->setLayoutAlignment(Qt::AlignHCenter);
    m_amount->setPlaceholderText(QStringLiteral("0"));
    m_amount->setAccessibleName(localize(u"rewards.stepEnterAmount"));
    amountColumn->addWidget(m_amount);
    m_unit = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, rewardsMutedInk(), amountBlock);
    m_unit->setObjectName(QStringLiteral("redeemUnit"));
    m_unit->setTextFormat(Qt::PlainText);
    m_unit->setAlignment(Qt::AlignCenter);
    amountColumn->addWidget(m_unit);
    m_result = new ui::AnimatedNumber(QString(), amountBlock);
    m_result->setObjectName(QStringLiteral("redeemResult"));
    m_result->setTextFont(ui::kitFont(kRedeemResultSize));
    m_result->setColor(rewardsResultInk());
    m_result->setAlignment(Qt::AlignCenter);
    amountColumn->addSpacing(T::rewards::redeemAmountSpacing);
    amountColumn->addWidget(m_result);
    addContent(amountBlock);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("redeemAmountIssue"));
    addContent(m_issue);
    // Normalised as it is typed: grouped digits, at most 15 whole ones, and decimals only for
    // points (cashback is whole rupiah).
    ui::AmountTyping::install(m_amount, ui::AmountTyping::Form::normal, RMF::redeemAmountRule(m_selection.source).decimals);
    // textEdited fires for the user's typing and not for setText(), so setAmountText() can write
    // to the field without being called again by its own change.
    connect(m_amount, &QLineEdit::textEdited, this, &RedeemMilesSheet::setAmountText);

    m_chips = transactions::relaxed(new ui::EntryChips(true, this));
    m_chips->setObjectName(QStringLiteral("redeemChips"));
    addContent(m_chips);

    // The card and source, and the programme.
    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, this));
    m_cardMenu = new QMenu(this);
    m_cardMenu->setObjectName(QStringLiteral("redeemCardMenu"));
    m_cardToken = new ui::EntryMenuToken(localize(u"rewards.stepChooseSource"), m_cardMenu, QStringLiteral("creditcard"), tokens);
    m_cardToken->setObjectName(QStringLiteral("redeemCardToken"));
    tokens->addWidget(m_cardToken);
    m_programMenu = new QMenu(this);
    m_programMenu->setObjectName(QStringLiteral("redeemProgramMenu"));
    m_programToken = new ui::EntryMenuToken(localize(u"rewards.stepChooseProgram"), m_programMenu, QStringLiteral("airplane"), tokens);
    m_programToken->setObjectName(QStringLiteral("redeemProgramToken"));
    tokens->addWidget(m_programToken);
    addContent(tokens);
    // Both menus stay empty until they are about to open. Building them at that moment gives them
    // the current balances, rates and check marks, so refresh() has no need to touch them.
    connect(m_cardMenu, &QMenu::aboutToShow, this, &RedeemMilesSheet::rebuildCardMenu);
    connect(m_programMenu, &QMenu::aboutToShow, this, &RedeemMilesSheet::rebuildProgramMenu);

    m_caption = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, rewardsMutedInk(), this);
    m_caption->setObjectName(QStringLiteral("redeemCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    m_caption->setMinimumHeight(1);  // a wrapping label would otherwise reserve its narrowest height
    m_caption->setAlignment(Qt::AlignCenter);
    addContent(m_caption);

    connect(this, &ui::EntrySheet::saveRequested, this, &RedeemMilesSheet::redeem);
    // The document and the language may change while the sheet is open: every text follows.
    connect(&store, &app::DocumentView::stateChanged, this, &RedeemMilesSheet::refresh);
    // Must come after all the widgets exist, because choosing an entry writes to the amount field
    // and refreshes the labels, chips and tokens. The refresh() that follows covers the case where
    // there is no entry to choose and select() never ran.
    initialSelection();
    refresh();
}

// The returned function holds its own guarded pointer to the store and not the sheet, so it can be
// called after the sheet is gone. Once the store is gone too, it answers with default figures.
RMF::FiguresOf RedeemMilesSheet::figuresOf() const
{
    QPointer<app::DocumentView> store = m_store;
    return [store](const model::CreditLine& line) {
        return store ? store->kept().of<model::rewards::KeptRewardFigures>().of(line, store->dayClock()) : model::rewards::RewardFigures{};
    };
}

QList<RedeemMilesSheet::Entry> RedeemMilesSheet::entries() const
{
    if (!m_store) return {};
    return RMF::redeemEntries(m_store->state(), figuresOf());
}

// Worked out anew on each call from the document and m_selection; the sheet stores no result. That
// lets refresh(), the programme menu, "Use max" and redeem() each act on the state at that moment.
// Without a document the calculation receives null in place of the data.
RMF::RedeemResult RedeemMilesSheet::figures() const
{
    const auto& data = m_store ? m_store->state() : std::optional<model::AppData>{};
    return RMF::workRedemption(data ? &*data : nullptr, m_selection, m_inputRate, figuresOf());
}

// Prefers the card the sheet was opened for and takes the first of its entries, whatever the
// source. An empty id, or one with no entry, falls back to the first entry of the list; an empty
// list leaves the selection unset.
void RedeemMilesSheet::initialSelection()
{
    if (m_selection.lineId) return;
    const QList<Entry> list = entries();
    for (const Entry& e : list)
        if (!m_initialLineId.isEmpty() && e.lineId == m_initialLineId) {
            select(e);
            return;
        }
    if (!list.isEmpty()) select(list.first());
}

void RedeemMilesSheet::select(const Entry& entry)
{
    // Choosing the current card and source again keeps the programme and the typed amount. At the
    // start lineId is empty and equals no entry, so the first choice always goes through.
    if (m_selection.lineId == entry.lineId && m_selection.source == entry.source) return;
    m_selection.lineId = entry.lineId;
    m_selection.source = entry.source;
    // A programme belongs to a card and an amount to a source, so neither carries over. With 1,500
    // typed for a card's points, switching to the same card's cashback empties the field and asks
    // for the programme again, unless the card has just one.
    m_selection.catalogId.reset();
    m_selection.amountText.clear();
    m_amount->setText(QString());
    // The source has to be stored before this line: the decimals come from the rule for the new
    // source, and the field was set up with the rule for the earlier one.
    ui::AmountTyping::of(m_amount)->setDecimals(RMF::redeemAmountRule(m_selection.source).decimals);
    const model::CreditLine* line = m_store ? redeemLine(m_store->state(), entry.lineId) : nullptr;
    // A sole programme leaves nothing to choose, so it is taken at once and the cursor goes to the
    // amount. With two or more, catalogId stays empty and redeem() will not proceed until
    // selectProgram() has set it.
    if (line && line->milesPrograms && line->milesPrograms->size() == 1) {
        m_selection.catalogId = line->milesPrograms->first().catalogId;
        focusAmount();
    }
    refresh();
}

// Changes the programme alone. The typed amount stays, and refresh() works out its miles at the
// new rate.
void RedeemMilesSheet::selectProgram(const QString& catalogId)
{
    m_selection.catalogId = catalogId;
    focusAmount();
    refresh();
}

void RedeemMilesSheet::setAmountText(const QString& text)
{
    // When the call comes from typing, the texts already match and the field is left alone. A chip
    // passes a new text, which is written first and then read back, so the selection holds what
    // the field really shows.
    if (text != m_amount->text()) m_amount->setText(text);
    m_selection.amountText = m_amount->text();
    refresh();
}

QString RedeemMilesSheet::amountText() const { return m_amount->text(); }
QString RedeemMilesSheet::unitText() const { return m_unit->text(); }
// isVisibleTo(this) asks whether the label would show if the sheet did. Plain isVisible() would be
// false for a sheet not yet on screen, and the text would read as empty. The chip titles and
// programme title are tested in the same way.
QString RedeemMilesSheet::resultText() const { return m_result->isVisibleTo(this) ? m_result->text() : QString(); }
QString RedeemMilesSheet::captionText() const { return m_caption->text(); }
QStringList RedeemMilesSheet::chipTitles() const { return m_chips->isVisibleTo(this) ? m_chipTitles : QStringList{}; }
QString RedeemMilesSheet::cardTokenTitle() const { return m_cardToken->title(); }
QString RedeemMilesSheet::programTokenTitle() const
{
    return m_programToken->isVisibleTo(this) ? m_programToken->title() : QString();
}

void RedeemMilesSheet::focusAmount()
{
    // After the choice has been drawn, as a separate step.
    QPointer<ui::BareLineEdit> field = m_amount;
    // Having the sheet as context drops the call if the sheet is destroyed first; the field is
    // checked separately through its own guarded pointer.
    QTimer::singleShot(0, this, [field] {
        if (field) field->setFocus(Qt::OtherFocusReason);
    });
}

void RedeemMilesSheet::refresh()
{
    const RMF::RedeemResult r = figures();
    // A source not chosen yet counts as points here, in the unit, the card detail and the rate
    // text. rebuildProgramMenu() follows the same rule.
    const bool cashback = m_selection.source == model::RewardSource::cashback;
    const QString code = currency::displayCurrencyCode();
    const QString symbol = currency::currencySymbol(code);
    // Cashback is labelled with the currency's symbol, or with its code where the currency has no
    // symbol.
    m_unit->setText(cashback ? (symbol.isEmpty() ? code : symbol) : localize(u"rewards.pointsUnit"));

    // Zero miles or a missing programme hides the line altogether, so it never reads "= 0". The
    // old text stays in the hidden label, which is why resultText() tests visibility first.
    const bool showResult = r.milesResult > 0 && r.program;
    m_result->setVisible(showResult);
    if (showResult)
        m_result->setText(QStringLiteral("= ") +
                          localize(u"rewards.milesValue", {locale::LocalizeArg::figure(u"miles", r.milesResult, model::rewards::rewardFigureText(r.milesResult))}) +
                          QStringLiteral(" · ") + model::rewards::loyaltyProgramName(r.program->catalogId));

    rebuildChips(r);

    // Tokens.
    if (r.line) {
        m_cardToken->setTitle(model::displayName(*r.line));
        m_cardToken->setDetail(localize(cashback ? u"cards.cashbackLabel" : u"cards.pointsLabel"));
        // The painter runs later, after this refresh() has returned, so it takes its own copy of
        // the card and does not point into the result.
        const model::CreditLine lineCopy = *r.line;
        m_cardToken->setLeading([lineCopy, cards = m_cards](const ui::PaintContext&) {
            ui::RowPiece face;
            face.kind = ui::RowPiece::Kind::picture;
            face.pictureSize = QSizeF(26, 17);
            face.paintPicture = [lineCopy, cards](QPainter& painter, const QRectF& rect) {
                transactions::paintCardFace(painter, rect, lineCopy, ui::PaintContext::current(), cards);
            };
            return QList<ui::RowPiece>{face};
        });
    } else {
        m_cardToken->setTitle(localize(u"rewards.stepChooseSource"));
        m_cardToken->setDetail(QString());
        m_cardToken->setLeading({});
    }
    // False both without a card and for a card with no programmes. Either way the programme token
    // is hidden and the caption shows the empty-state text in place of a balance.
    const bool hasPrograms = r.line && r.line->milesPrograms && !r.line->milesPrograms->isEmpty();
    m_programToken->setVisible(hasPrograms);
    m_programToken->setTitle(r.program ? model::rewards::loyaltyProgramName(r.program->catalogId) : localize(u"rewards.stepChooseProgram"));
    if (r.program) {
        const QString programId = r.program->catalogId;
        m_programToken->setLeading([programId](const ui::PaintContext& ctx) {
            ui::RowPiece badge;
            badge.kind = ui::RowPiece::Kind::picture;
            badge.pictureSize = QSizeF(kRedeemProgramBadgeSize, kRedeemProgramBadgeSize);
            badge.paintPicture = [programId, ctx](QPainter& painter, const QRectF& rect) {
                LoyaltyBadgeView::paint(painter, rect, programId, ctx);
            };
            return QList<ui::RowPiece>{badge};
        });
    } else {
        m_programToken->setLeading({});
    }

    // Caption: what is available and the programme's rate, red once the amount is above it.
    QString caption;
    if (hasPrograms) {
        caption = RMF::availabilityText(m_selection.source.value_or(model::RewardSource::points), r.available);
        if (r.program) caption += QStringLiteral(" · ") + model::rewards::milesRateText(!cashback, r.program->unitsPerMile);
    } else {
        caption = localize(u"rewards.redeemEmptyBody");
    }
    m_caption->setText(caption);
    // Kept beside the colour so that captionWarns() can report the warning without comparing inks.
    m_captionWarns = r.exceedsAvailable;
    m_caption->setColor(r.exceedsAvailable ? rewardsWarningInk() : rewardsMutedInk());
    // What keeps Save from redeeming: an amount that does not read, else one above the balance.
    m_issue->setIssue(r.amountIssue ? r.amountIssue : r.refusal);
    // The button follows the figures of the last refresh. redeem() still tests canRedeem on new
    // figures, since it can also be called directly.
    setCanSave(r.canRedeem);
}

// Runs on each refresh, since both the suggested amounts and the marked chip depend on the balance
// and the typed text. The titles are cleared and refilled together with the chips so that the two
// lists stay in step. Without a card, a source or a balance above zero, the row is hidden and left
// empty.
void RedeemMilesSheet::rebuildChips(const RMF::RedeemResult& r)
{
    for (QWidget* chip : m_chips->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete chip;
    m_chipTitles.clear();
    const bool show = r.line && m_selection.source && r.available > 0;
    m_chips->setVisible(show);
    if (!show) return;
    const ui::AdaptiveColor accent = ui::AccentStore::shared().color();
    // The typed text is compared as a number, so the grouping of its digits does not matter: 50000
    // typed marks the chip whose value is 50000. Text that yields no number marks none of the
    // quick amounts.
    const std::optional<double> typed =
        locale::parseTypedNumber(m_selection.amountText, RMF::redeemAmountRule(m_selection.source));
    for (const double value : RMF::quickAmounts(m_selection.source, r.available)) {
        const QString title = currency::MoneyNumberFormatters::format(value, 0);
        auto* chip = new ui::EntrySelectChip(title, accent, typed && *typed == value, true, m_chips);
        chip->setObjectName(QStringLiteral("redeemQuickAmount"));
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            setAmountText(model::rewards::formatRewardAmount(0, value));
            focusAmount();
        });
        m_chips->addWidget(chip);
        m_chipTitles.append(title);
    }
    const QString useMax = localize(u"rewards.useMax");
    // Marked by comparing texts, unlike the quick amounts: the selection must hold exactly the
    // text that "Use max" puts there. The test for an empty amount keeps the chip unmarked while
    // nothing is typed.
    auto* max = new ui::EntrySelectChip(useMax, accent,
                                        !m_selection.amountText.isEmpty() && m_selection.amountText == r.availableText,
                                        true, m_chips);
    max->setObjectName(QStringLiteral("redeemUseMax"));
    connect(max, &QAbstractButton::clicked, this, [this] {
        // Reads the balance at the click and stores that same text in the selection directly, not
        // the field's version as setAmountText() does. This keeps the amount equal to
        // availableText, which the chip's mark relies on.
        const QString text = figures().availableText;
        m_amount->setText(text);
        m_selection.amountText = text;
        refresh();
        focusAmount();
    });
    m_chips->addWidget(max);
    m_chipTitles.append(useMax);
}

void RedeemMilesSheet::rebuildCardMenu()
{
    m_cardMenu->clear();
    if (!m_store) return;
    const auto& data = m_store->state();
    for (const Entry& entry : entries()) {
        const model::CreditLine* line = redeemLine(data, entry.lineId);
        if (!line) continue;
        const double available = RMF::availableToRedeem(line, entry.source, figuresOf());
        // An ampersand in an action's text marks a shortcut key, so the card's name goes through
        // withoutMnemonics() first. The programme names below get the same treatment.
        QAction* action = m_cardMenu->addAction(ui::withoutMnemonics(model::displayName(*line) + QStringLiteral(" · ") +
                                                RMF::availabilityText(entry.source, available)));
        action->setCheckable(true);
        action->setChecked(m_selection.lineId == entry.lineId && m_selection.source == entry.source);
        // The action is checkable, so picking the entry that is already checked switches it off
        // and arrives here with on false. Ignoring that keeps the current choice, and the next
        // opening rebuilds the check marks. The entry is captured by value because the list it
        // came from is temporary.
        connect(action, &QAction::triggered, this, [this, entry](bool on) {
            if (on) select(entry);
        });
    }
}

void RedeemMilesSheet::rebuildProgramMenu()
{
    m_programMenu->clear();
    const RMF::RedeemResult r = figures();
    if (!r.line || !r.line->milesPrograms) return;
    const bool points = m_selection.source != model::RewardSource::cashback;
    for (const model::CardMilesProgram& program : *r.line->milesPrograms) {
        QAction* action = m_programMenu->addAction(ui::withoutMnemonics(model::rewards::loyaltyProgramName(program.catalogId) + QStringLiteral(" · ") +
                                                   model::rewards::milesRateText(points, program.unitsPerMile)));
        action->setCheckable(true);
        action->setChecked(m_selection.catalogId == program.catalogId);
        // Copied so that the handler, which runs once the user picks, does not refer to the
        // programme inside the document.
        const QString catalogId = program.catalogId;
        connect(action, &QAction::triggered, this, [this, catalogId](bool on) {
            if (on) selectProgram(catalogId);
        });
    }
}

void RedeemMilesSheet::showEvent(QShowEvent* event)
{
    ui::EntrySheet::showEvent(event);
    // The constructor may already have chosen a card with a sole programme before the sheet was on
    // screen, so the focus is requested again when it appears. If a programme is still to be
    // chosen, or an amount is already there, the focus is left where it is.
    if (m_selection.catalogId && m_amount->text().isEmpty()) focusAmount();
}

void RedeemMilesSheet::redeem()
{
    // Ignores a second request while one is under way, so a double press does not redeem twice.
    if (isSaving()) return;
    const RMF::RedeemResult r = figures();
    if (!r.canRedeem) return;
    // The four optionals are dereferenced below, so each is tested here and not left to canRedeem
    // alone.
    if (!m_selection.lineId || !m_selection.source || !m_selection.catalogId || !r.sourceAmount) return;
    // Has to precede the call: the coroutine starts running inside it and lowers the flag when it
    // finishes, so setting it afterwards could leave the sheet marked as saving.
    setSaving(true);
    runRedeem(*m_selection.lineId, *m_selection.source, *m_selection.catalogId, *r.sourceAmount);
}

// The arguments are taken by value and live in the coroutine itself. A later change of the
// selection, or the end of the sheet, does not affect a redemption already started.
QCoro::Task<> RedeemMilesSheet::runRedeem(QString lineId, model::RewardSource source, QString catalogId, double amount)
{
    // The sheet may be closed and deleted while the redemption is awaited. After the wait, this
    // pointer is tested before any member is touched.
    QPointer<RedeemMilesSheet> self(this);
    if (!m_app) co_return;
    const bool ok = co_await m_rewards.redeemMiles(std::move(lineId), source, std::move(catalogId), amount);
    if (!self) co_return;
    setSaving(false);
    // Reports failure as well as success. After a failure the sheet stays open with its selection
    // and amount, and with the saving mark already lifted the user can try again.
    Q_EMIT redeemed(ok);
    if (ok) accept();
}

}  // namespace pennrook::features::rewards

#include "moc_RedeemMilesSheet.cpp"
