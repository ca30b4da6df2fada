// The inspector's details card: the shared limit, installments, points, cashback, miles
// programmes, the annual fee and its waiver.

#include "features/cards/CardInspector.h"

#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardInspectorLayout.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/categories/CategoryLabels.h"
#include "platform/UserDefaults.h"
#include "interface/DocumentView.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"
#include "ui/tokens/Cards.h"
#include "locale/AmountDisplayStore.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/FigureTexts.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;
using model::CreditLineType;
namespace cards = model::cards;

namespace {

// QList::value gives the fallback for an index outside the list instead of failing. Were the
// palette to hold six colours, 0 to 5, index 6 would come out as the secondary ink.
ui::AdaptiveColor detailRowColor(int index) { return DesignTokens::chartPalette().value(index, DesignTokens::inkSecondary()); }

}  // namespace

// Collects the rows that apply to this line, in display order, and puts them into one list at the
// end. Rows created with true as their second argument are the ones wired to a click; the shared
// limit and the fee waiver only inform and pass false.
QWidget* CardInspector::buildDetailsCard()
{
    const model::AppData* d = document();
    // The figures come from the store's kept results, asked for with its day clock. Without a
    // store a default-made value stands in, so the rows below read them without a check.
    const model::rewards::RewardFigures rewards =
        m_context.store ? m_context.store->kept().of<model::rewards::KeptRewardFigures>().of(m_line, m_context.store->dayClock())
                        : model::rewards::RewardFigures{};
    QList<QWidget*> rows;
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("detailsCard"));

    if (const auto group = cards::sharedGroup(d, m_line.sharedLimitGroupId)) {
        const auto members = cards::groupMembers(d, m_line);
        // Two different used amounts appear in this row. This one, from the line's figure, stands
        // beside the group's total limit; the trailing text has the amount of this card by itself,
        // worked out with the document's installments, or with an empty list when there is no
        // document.
        const double used = cards::usedLimit(m_line, figure());
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("person.3.fill");
        c.color = accentColor(AccentStore::shared().choice());
        c.title = group->name;
        // Only a count of exactly 1 takes the singular text. The cast gives the argument one fixed
        // integer type, whatever the width of the list's size type.
        c.subtitle = localize(members.size() == 1 ? u"cards.sharedGroupDescOne" : u"cards.sharedGroupDescOther",
                              {{u"count", qint64(members.size())},
                               {u"limit", currency::formatMoney(group->totalLimit)},
                               {u"used", currency::formatMoney(used)}});
        c.trailingText = localize(u"cards.thisCardUsed",
                                  {{u"amount", currency::formatMoney(model::usedWithInstallments(
                                                   m_line, d ? d->installments : QList<model::Installment>{}, m_context.rates()))}});
        rows.append(new WalletDetailRow(c, false, card));
    }
    for (const model::Installment& plan : cards::linkedInstallments(d, m_line.id)) {
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("calendar.badge.clock");
        c.color = detailRowColor(6);
        c.title = plan.name;
        c.subtitle = localize(u"loans.installment");
        c.value = WalletRowValue{currency::formatMoney(plan.remainingBalance)};
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setLabel(localize(u"mac.walletOpenInstallment"));
        // The plan's id is copied into the handler because the loop's reference is gone by the
        // time of a click. The id to focus is set before the page is shown, so it is in place when
        // the page changes. The signal follows with or without an app.
        connect(r, &QAbstractButton::clicked, this, [this, id = plan.id] {
            if (m_context.app) {
                m_context.app->navigation().setFocusLoanID(id);
                m_context.app->navigation().showPage(app::Page::installments);
            }
            Q_EMIT installmentOpened(id);
        });
        rows.append(r);
    }
    // Both parts are needed, a programme on the line and its switch turned on. The results also
    // decide further down whether the miles row appears.
    const bool points = m_line.pointsProgram && m_line.pointsProgram->enabled;
    const bool cashback = m_line.cashbackProgram && m_line.cashbackProgram->enabled;
    if (points) {
        const model::PointsProgram& p = *m_line.pointsProgram;
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("star.fill");
        c.color = detailRowColor(3);
        c.title = localize(u"cards.pointsLabel");
        // A manual expiry date takes over the subtitle, and the earning rate and the worth are
        // then not shown. With 1,200 points in all and no expiry amount the text names 1,200; with
        // an amount of 300 it names 300.
        if (p.manualExpiryDate) {
            c.subtitle = localize(u"cards.pointsExpiryHint",
                                  {{u"amount", cards::pointsText(p.manualExpiryAmount.value_or(rewards.totalPoints))},
                                   {u"date", model::calendar::dayKeyLabel(*p.manualExpiryDate)}});
            c.subtitleColor = DesignTokens::negative();
        } else {
            // A missing award counts as 1 point. The singular text is for exactly 1, so 1.5 takes
            // the plural one.
            const double awarded = p.pointsAwarded.value_or(1);
            c.subtitle = localize(awarded == 1 ? u"cards.pointsHintOne" : u"cards.pointsHint",
                                  {locale::LocalizeArg::figure(u"pt", awarded, cards::pointsText(awarded)),
                                   {u"amount", currency::formatMoney(p.pointsPerAmount)}});
            // The worth is added only when pointsValue returns one; otherwise the subtitle ends
            // with the earning rate.
            if (const auto worth = cards::pointsValue(p, rewards.totalPoints))
                c.subtitle += QStringLiteral(" · ") + localize(u"mac.pointsWorth", {{u"amount", currency::formatMoney(*worth)}});
        }
        WalletRowValue v{cards::pointsText(rewards.totalPoints)};
        // Pending points are worded in two steps: the number gets its suffix, and the result goes
        // into the pending text. At 0 the field is left as it was.
        if (rewards.pendingPoints > 0)
            v.pending = localize(u"cards.rewardPending",
                                 {{u"amount", localize(u"cards.ptsSuffix", {{u"points", cards::pointsText(rewards.pendingPoints)}})}});
        c.value = v;
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setObjectName(QStringLiteral("pointsRow"));
        r->setLabel(localize(u"cards.editPointsTitle"));
        connect(r, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::points); });
        rows.append(r);
    }
    if (cashback) {
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("percent");
        c.color = detailRowColor(2);
        c.title = localize(u"cards.cashbackLabel");
        c.subtitle = localize(u"cards.cashbackHint", {{u"percent", locale::trimmedNumberText(m_line.cashbackProgram->ratePercent)}});
        WalletRowValue v{currency::formatMoney(rewards.totalCashback)};
        // The plus sign is added here by hand, outside the translated text; the pending points
        // above go without it.
        if (rewards.pendingCashback > 0)
            v.pending = localize(u"cards.rewardPending", {{u"amount", QStringLiteral("+") + currency::formatMoney(rewards.pendingCashback)}});
        c.value = v;
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setObjectName(QStringLiteral("cashbackRow"));
        r->setLabel(localize(u"cards.editCashbackTitle"));
        connect(r, &QAbstractButton::clicked, this, [this] { showSheet(InspectorSheet::cashback); });
        rows.append(r);
    }
    // Either programme brings the miles row, even with no miles programme chosen, since this row
    // is where the sheet for choosing them opens.
    if (points || cashback) {
        QStringList names;
        // value_or returns a temporary list, which the range-based for keeps alive until the loop
        // ends; an absent list simply gives no names.
        for (const model::CardMilesProgram& m : m_line.milesPrograms.value_or(QList<model::CardMilesProgram>{}))
            names.append(cards::milesProgramName(m.catalogId));
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("airplane");
        c.color = detailRowColor(0);
        c.title = localize(u"rewards.milesProgramsTitle");
        c.trailingText = names.isEmpty() ? localize(u"rewards.milesProgramsEmptyHint") : names.join(QStringLiteral(", "));
        c.trailingColor = names.isEmpty() ? DesignTokens::inkTertiary() : DesignTokens::inkSecondary();
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        // The app's sheet and the signal are both used, not one or the other, so a host that
        // listens hears of the click as well. The id is read from m_line at the click, not copied
        // when the row is made.
        connect(r, &QAbstractButton::clicked, this, [this] {
            if (m_context.app) m_context.app->navigation().setSheet(app::SheetRoute::milesPrograms(m_line.id));
            Q_EMIT milesProgramsRequested(m_line.id);
        });
        rows.append(r);
    }
    // The order of the tests matters, as the fee may be read only once it is known to be there. A
    // fee of 0 gives no row.
    if (m_line.type == CreditLineType::creditCard && m_line.annualFee && *m_line.annualFee > 0) {
        WalletDetailRowContent c;
        c.systemImage = QStringLiteral("calendar");
        c.color = detailRowColor(6);
        c.title = localize(u"cards.annualFeeRp");
        // The date needs both month and day; with one of them missing the row has no subtitle.
        if (m_line.annualFeeDueMonth && m_line.annualFeeDueDay)
            c.subtitle = localize(u"mac.walletFeeChargedOn",
                                  {{u"date", locale::formatDayMonth(int(*m_line.annualFeeDueMonth), int(*m_line.annualFeeDueDay))}});
        c.value = WalletRowValue{currency::formatMoney(*m_line.annualFee)};
        c.chevron = true;
        auto* r = new WalletDetailRow(c, true, card);
        r->setObjectName(QStringLiteral("annualFeeRow"));
        r->setLabel(localize(u"cards.editCard"));
        // The fee has no sheet of its own, so the row opens the whole card form and follows
        // editCard's choice between host and app.
        connect(r, &QAbstractButton::clicked, this, &CardInspector::editCard);
        rows.append(r);
    }
    // This test is wider than the one for the fee: every type but debit may show a waiver, and it
    // does so even when no fee row was made, as long as there is progress to report.
    if (m_line.type != CreditLineType::debitCard)
        if (const auto waiver = model::annualFeeWaiverProgress(m_line, m_context.rates())) {
            WalletDetailRowContent c;
            c.systemImage = QStringLiteral("checkmark.seal");
            c.color = DesignTokens::positive();
            c.title = localize(u"cards.annualFeeWaiverProgress");
            // The progress is a fraction and not a number out of 100: 0.75 shows the amount still
            // to spend, while 1 and anything above it count as met.
            c.subtitle = waiver->percent >= 1
                             ? localize(u"cards.annualFeeWaiverMet")
                             : localize(u"cards.annualFeeWaiverRemaining",
                                        {{u"amount", currency::formatMoney(cards::waiverRemaining(*waiver))}});
            c.value = WalletRowValue{cards::waiverPercentText(waiver->percent),
                                     localize(u"cards.annualFeeWaiverOf", {{u"threshold", currency::formatMoney(waiver->threshold)}}),
                                     true};
            auto* r = new WalletDetailRow(c, false, card);
            r->setObjectName(QStringLiteral("waiverRow"));
            rows.append(r);
        }

    auto* list = new TileList(DesignTokens::cardInspector::detailsDividerInset, card);
    // The rows go in as gathered, so the order of the blocks above is the order on screen. When
    // none applied, the card is still returned, with an empty list in it.
    for (QWidget* r : rows) list->addRow(r);
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(list);
    return card;
}

}  // namespace pennrook::features
