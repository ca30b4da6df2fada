/*
 * Records an extra payment of principal on a mortgage and shows what it costs and what remains.
 * The user's entries gather in m_input, and refreshFigures() works out the five figures, the issue
 * lines and the Save state from it after each change. The penalty and fee fields are optional:
 * chips bring them in and their remove buttons take them out, and rebuildOptional() builds that
 * block anew each time. save() turns the input into a prepayment, or shows the error line if it
 * cannot, and leaves the end of the write to the shared finishSave().
 */
#include "features/loans/PrepaymentSheet.h"

#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/RetiredItems.h"

#include <QtCore/QUuid>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

using locale::localize;
using model::loans::PrepaymentInput;
namespace Forms = model::loans;
namespace T = ui::DesignTokens;

namespace {

// Passing the host to the constructor installs the layout on it. The margins are zeroed so that
// nested blocks line up with the rest of the sheet instead of taking the style's default inset.
QVBoxLayout* prepaymentColumn(QWidget* host, int spacing)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

PrepaymentSheet::PrepaymentSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                                 QWidget* parent)
    : MortgageChangeSheet(loans, store, mortgage, QStringLiteral("prepaymentError"), parent)
{
    setObjectName(QStringLiteral("prepaymentSheet"));
    setCenter(new ui::EntrySheetTitle(localize(u"loans.partialPrepayment"), m_mortgage.propertyName));
    // The date must be set before the date token is built, since the token takes both its starting
    // value and its upper limit from it.
    m_input.date = store.dayClock().today();
    const QString prefix = currencyPrefix();

    auto* hero = new ui::EntryHeroAmount(QStringLiteral("0"), this);
    hero->setObjectName(QStringLiteral("prepaymentPrincipal"));
    hero->setPrefix(prefix);
    hero->setCaption(localize(u"loans.principalPaid"));
    // The handler changes one field in a copy and sends the whole input through setInput(), the
    // same way in that a caller uses, so the figures are refreshed in one place.
    connect(hero, &ui::EntryHeroAmount::textChanged, this, [this](const QString& t) {
        PrepaymentInput next = m_input;
        next.principalText = t;
        setInput(next);
    });
    addContent(hero);
    m_principalIssue = new ui::EntryIssueLine(this);
    m_principalIssue->setObjectName(QStringLiteral("prepaymentPrincipalIssue"));
    addContent(m_principalIssue);

    auto* tokens = new ui::EntryTokens(true, this);
    auto* date = new ui::EntryDateToken(m_input.date, tokens);
    date->setObjectName(QStringLiteral("prepaymentDate"));
    // m_input.date is still today here, so the latest date that can be picked is the day the sheet
    // was opened.
    date->setRange(QDate(1, 1, 1), m_input.date);
    connect(date, &ui::EntryDateToken::dateChanged, this, [this](const QDate& d) {
        PrepaymentInput next = m_input;
        next.date = d;
        setInput(next);
    });
    tokens->addWidget(date);
    addContent(tokens);

    // This host keeps a fixed place in the sheet while its contents are replaced, so the optional
    // rows come back in the same spot and the blocks below stay in order.
    m_optionalHost = new QWidget(this);
    m_optionalLayout = prepaymentColumn(m_optionalHost, T::spacing::block);
    addContent(m_optionalHost);

    auto* effectBlock = new QWidget(this);
    auto* effectColumn = prepaymentColumn(effectBlock, T::spacing::m);
    effectColumn->addWidget(new ui::EntrySectionTitle(localize(u"loans.bankConfirmedEffect"), nullptr, effectBlock));
    m_effect = new ui::EntrySheetSwitch({{int(model::MortgagePrepaymentEffect::lowerPayment), localize(u"loans.lowerPayment"), {}},
                                         {int(model::MortgagePrepaymentEffect::shorterTerm), localize(u"loans.shorterTerm"), {}}},
                                        int(m_input.effect), true, false, effectBlock);
    m_effect->setObjectName(QStringLiteral("prepaymentEffect"));
    m_effect->setAccessibleName(localize(u"loans.bankConfirmedEffect"));
    connect(m_effect, &ui::EntrySheetSwitch::optionSelected, this, [this](const QVariant& v) {
        PrepaymentInput next = m_input;
        next.effect = model::MortgagePrepaymentEffect(v.toInt());
        setInput(next);
    });
    effectColumn->addWidget(m_effect);
    addContent(effectBlock);

    m_revisedHost = new ui::EntryGroup(std::nullopt, this);
    auto* revised = new ui::EntryMoneyRow(localize(u"loans.revisedInstallment"), QStringLiteral("0"), prefix, {}, false, m_revisedHost);
    revised->setObjectName(QStringLiteral("revisedInstallment"));
    connect(revised, &ui::EntryMoneyRow::textChanged, this, [this](const QString& t) {
        PrepaymentInput next = m_input;
        next.revisedText = t;
        setInput(next);
    });
    // The cast holds because m_revisedHost was created as an EntryGroup just above. If the host
    // ever becomes another type, this line must change with it.
    static_cast<ui::EntryGroup*>(m_revisedHost)->addRow(revised);
    addContent(m_revisedHost);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("prepaymentIssue"));
    addContent(m_issue);

    m_figures = new ui::EntryGroup(std::nullopt, this);
    m_figures->setObjectName(QStringLiteral("prepaymentFigures"));
    // The order of these labels is a contract with refreshFigures(), whose amounts and visibility
    // flags use the same five positions. A new figure needs an entry in each array and a higher
    // count in both loops.
    const char16_t* labels[] = {u"loans.extraPrincipal", u"loans.penaltyAmount", u"loans.otherFees", u"loans.totalCashOut",
                                u"loans.principalAfter"};
    for (int i = 0; i < 5; ++i) {
        auto* row = new ui::EntryRow(localize(labels[i]), {}, false, m_figures);
        // Index 3 is the total cash out, the one figure set in semibold and primary ink.
        const bool total = i == 3;
        auto* value = new ui::KitLabel(QString(), 14.5, total ? ui::FontWeight::semibold : ui::FontWeight::regular,
                                       total ? T::inkPrimary() : T::inkSecondary(), row);
        row->setTrailing(value);
        m_figures->addRow(row);
        m_figureRows.append(row);
        m_figureValues.append(value);
    }
    addContent(m_figures);
    addContent(new ui::EntryHint(locale::joinSentences(localize(u"loans.prepaymentIntro"), localize(u"loans.prepaymentDesignNote")),
                                 Qt::AlignLeading, this));

    addContent(errorLine());

    connect(this, &EntrySheet::saveRequested, this, [this] { (void)save(); });
    // The optional block is filled first and the figures follow, once all the widgets
    // refreshFigures() touches have been created.
    rebuildOptional();
    refreshFigures();
}

void PrepaymentSheet::setInput(const PrepaymentInput& input)
{
    m_input = input;
    refreshFigures();
}

void PrepaymentSheet::setShowsPenalty(bool shows)
{
    m_showsPenalty = shows;
    // A removed row leaves the figures and the record: it comes back at 0.
    if (!shows) m_input.penaltyRateText = QStringLiteral("0");
    rebuildOptional();
    refreshFigures();
}

void PrepaymentSheet::setShowsFees(bool shows)
{
    m_showsFees = shows;
    // Fees go back to empty text, not to 0 as the penalty does, so the field shows its optional
    // placeholder when it is added again.
    if (!shows) m_input.otherFeesText.clear();
    rebuildOptional();
    refreshFigures();
}

// Rebuilds the optional block from the two flags. With neither on there are two chips and no
// group; with only the penalty on, a group with one row and a single chip for the fees; with both
// on, the group alone. The texts live in m_input, so a field that stays keeps its value across the
// rebuild.
void PrepaymentSheet::rebuildOptional()
{
    // Out of the tree at once, so nothing finds the old row before it goes.
    ui::retireLayoutItems(m_optionalLayout, ui::RetiredWidgets::leaveParent);
    if (m_showsPenalty || m_showsFees) {
        auto* group = new ui::EntryGroup(std::nullopt, m_optionalHost);
        if (m_showsPenalty) {
            auto* penalty = new ui::EntryTextRow(localize(u"loans.bankPenalty"), QStringLiteral("0"), {}, true, group);
            penalty->setObjectName(QStringLiteral("penaltyRate"));
            penalty->setText(m_input.penaltyRateText);
            // Typing refreshes only the figures. Going through rebuildOptional() would replace the
            // very field being typed in and take the focus from it.
            connect(penalty, &ui::EntryTextRow::textChanged, this, [this](const QString& t) {
                m_input.penaltyRateText = t;
                refreshFigures();
            });
            // This runs inside a signal of the row that is about to be retired, so the rebuild
            // must not destroy that row on the spot.
            connect(penalty, &ui::EntryRow::removeRequested, this, [this] { setShowsPenalty(false); });
            group->addRow(penalty);
        }
        if (m_showsFees) {
            auto* fees = new ui::EntryMoneyRow(localize(u"loans.optionalFees"), localize(u"common.optional"),
                                               currencyPrefix(), {}, true, group);
            fees->setObjectName(QStringLiteral("otherFees"));
            fees->setText(m_input.otherFeesText);
            connect(fees, &ui::EntryMoneyRow::textChanged, this, [this](const QString& t) {
                m_input.otherFeesText = t;
                refreshFigures();
            });
            connect(fees, &ui::EntryRow::removeRequested, this, [this] { setShowsFees(false); });
            group->addRow(fees);
        }
        m_optionalLayout->addWidget(group);
    }
    if (!(m_showsPenalty && m_showsFees)) {
        auto* chips = new ui::EntryChips(true, m_optionalHost);
        if (!m_showsPenalty) {
            auto* chip = new ui::EntryExtraChip(localize(u"loans.bankPenalty"), QStringLiteral("plus"), chips);
            chip->setObjectName(QStringLiteral("showPenalty"));
            connect(chip, &QAbstractButton::clicked, this, [this] { setShowsPenalty(true); });
            chips->addWidget(chip);
        }
        if (!m_showsFees) {
            auto* chip = new ui::EntryExtraChip(localize(u"loans.optionalFees"), QStringLiteral("plus"), chips);
            chip->setObjectName(QStringLiteral("showFees"));
            connect(chip, &QAbstractButton::clicked, this, [this] { setShowsFees(true); });
            chips->addWidget(chip);
        }
        m_optionalLayout->addWidget(chips);
    }
}

void PrepaymentSheet::refreshFigures()
{
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // The figures start from the balance in the sheet's m_mortgage, so the principal after payment
    // is measured against that balance.
    const Forms::PrepaymentFigures f = Forms::prepaymentFigures(m_input, m_mortgage.remainingBalance, display);
    // A principal or fee that has no value counts as 0 for display only. Whether the input may be
    // saved is decided separately by canSavePrepayment().
    const double amounts[] = {f.principal.value_or(0), f.penaltyAmount, f.otherFees.value_or(0), f.totalCashOut, f.principalAfter};
    // Principal, total and remaining principal show even at zero, while penalty and fees show only
    // above zero. The optional is tested before it is read, since reading an empty one is
    // undefined.
    const bool shown[] = {true, f.penaltyAmount > 0, f.otherFees && *f.otherFees > 0, true, true};
    for (int i = 0; i < 5; ++i) {
        m_figureValues[i]->setText(currency::formatMoney(amounts[i], display));
        m_figureRows[i]->setVisible(shown[i]);
    }
    // The revised instalment matters only when the payment goes down. Its text stays in m_input
    // while the row is hidden and shows again if the user switches back.
    m_revisedHost->setVisible(m_input.effect == model::MortgagePrepaymentEffect::lowerPayment);
    // The switch is set from the input, so it also follows an effect that a caller passed through
    // setInput().
    m_effect->setSelection(int(m_input.effect));
    m_principalIssue->setIssue(Forms::principalIssue(m_input, display));
    m_issue->setIssue(Forms::prepaymentIssue(m_input, display));
    setCanSave(Forms::canSavePrepayment(m_input, display));
}

QString PrepaymentSheet::errorMessage() const { return localize(u"loans.prepaymentInvalid"); }

QCoro::Task<bool> PrepaymentSheet::save()
{
    if (isSaving()) co_return false;
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // Today is read again at the time of saving, so a sheet left open past midnight is judged by
    // the new day.
    const QString today = model::calendar::dayKey(m_store.dayClock().today());
    const auto prepayment = Forms::prepaymentToSave(m_input, today, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), display);
    // An input that gives no prepayment ends here, before setSaving(true), so the sheet stays open
    // for correction and is not left in its saving state.
    if (!prepayment) {
        showError();
        co_return false;
    }
    // The saving state is set before the write begins, so that the check at the top turns away a
    // second click during the wait.
    setSaving(true);
    auto adding = m_loans.addMortgagePrepayment(*prepayment, m_mortgage.id);
    auto finishing = finishSave(std::move(adding));
    // Nothing after this wait uses a member of the sheet, so this coroutine needs no pointer check
    // of its own once it resumes.
    co_return co_await std::move(finishing);
}

}  // namespace pennrook::features::loans

#include "moc_PrepaymentSheet.cpp"
