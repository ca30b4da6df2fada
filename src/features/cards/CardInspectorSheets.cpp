// The sheets the inspector opens: limit, balance, points, cashback, statement import and moving
// money.

#include "features/cards/CardInspector.h"

#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardInspectorLayout.h"
#include "features/cards/CardLimitSheet.h"
#include "features/cards/CardTotalSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/StatementImportSheet.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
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

// The dialog from presentSheet comes first, then the pay early one; null when neither is there.
QDialog* CardInspector::presentedSheet() const { return m_sheetDialog ? m_sheetDialog.data() : m_payEarly.data(); }

// Shows one sheet at a time: an earlier one is closed before the new one takes its place in
// m_sheetDialog. The dialog must come from new, since it deletes itself on closing.
void CardInspector::presentSheet(QDialog* dialog)
{
    if (m_sheetDialog) m_sheetDialog->close();
    m_sheetDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, this, [this] { m_sheet.reset(); });
    // The app's own sheet types know how to present themselves and are tried first; any other
    // dialog falls to QDialog::open, which is window modal and returns at once without waiting for
    // an answer.
    if (auto* entry = qobject_cast<EntrySheet*>(dialog))
        entry->present();
    else if (auto* detail = qobject_cast<DetailSheet*>(dialog))
        detail->present();
    else
        dialog->open();
}

// Collects the card's figures once and opens the dialog for the kind asked for. The dialogs get
// their values as they are at this moment; balance, points and cashback also get a function that
// saves the total entered. Cases that emit a signal do so after the sheet has been presented.
void CardInspector::showSheet(InspectorSheet sheet)
{
    m_sheet = sheet;
    const model::AppData* d = document();
    // Taken once so that the used and the shown limit below rest on the same figure.
    const auto f = figure();
    const QString name = model::displayName(m_line);
    // Without a store the rewards are default figures, and the points and cashback sheets start
    // from those.
    const model::rewards::RewardFigures rewards =
        m_context.store ? m_context.store->kept().of<model::rewards::KeptRewardFigures>().of(m_line, m_context.store->dayClock())
                        : model::rewards::RewardFigures{};
    // The save functions copy this pointer and the id instead of capturing the inspector. The name
    // is also that of a namespace, but a name before :: is never looked up as a variable, so
    // model::isCashWallet still means the namespace below.
    app::AreaContext* model = m_context.app;
    const QString id = m_line.id;
    switch (sheet) {
    // The points and cashback totals are passed only for a program that exists and is enabled. An
    // absent value thus tells the sheet there is no program, which differs from a total of 0.
    case InspectorSheet::limit: {
        presentSheet(new CardLimitSheet(
            m_context, m_line, cards::usedLimit(m_line, f), cards::shownLimit(m_line, f),
            cards::sharedGroup(d, m_line.sharedLimitGroupId), int(cards::groupMembers(d, m_line).size()),
            m_line.pointsProgram && m_line.pointsProgram->enabled ? std::optional(rewards.totalPoints) : std::nullopt,
            m_line.cashbackProgram && m_line.cashbackProgram->enabled ? std::optional(rewards.totalCashback) : std::nullopt, this));
        return;
    }
    case InspectorSheet::balance:
        // The one total here that is signed money, so a balance below zero can be given; it also
        // passes the rate and the card, which the points and cashback sheets leave out.
        presentSheet(new CardTotalSheet(
            localize(u"cards.editBalanceTitle"), name, localize(u"cards.balanceField"),
            localize(model::isCashWallet(m_line) ? u"cards.cashBalanceHint" : u"cards.balanceAdjustHint"), balance(),
            cards::TotalKind::signedMoney, lineRate(), m_line,
            [model, id](double value) -> QCoro::Task<app::RecordSaveResult> {
                // With no app there is nothing to save to, and a default result is returned
                // without a call.
                if (!model) co_return app::RecordSaveResult{};
                // A QCoro::Task starts running at once, so the captured model and id are read
                // before the first suspension. After it the coroutine needs only its own local
                // task, not the closure.
                auto setting = model->cards().setCardBalance(id, value);
                co_return co_await std::move(setting);
            },
            this));
        return;
    case InspectorSheet::points:
        // Saving hands over the total entered, not a difference from the old one; the same holds
        // for cashback.
        presentSheet(new CardTotalSheet(
            localize(u"cards.editPointsTitle"), name, localize(u"cards.totalPointsField"), localize(u"cards.pointsAdjustHint"),
            rewards.totalPoints, cards::TotalKind::points, std::nullopt, std::nullopt,
            [model, id](double value) -> QCoro::Task<app::RecordSaveResult> {
                if (!model) co_return app::RecordSaveResult{};
                auto adjusting = model->cards().adjustPoints(id, value);
                co_return co_await std::move(adjusting);
            },
            this));
        return;
    case InspectorSheet::cashback:
        presentSheet(new CardTotalSheet(
            localize(u"cards.editCashbackTitle"), name, localize(u"cards.totalCashbackRp"), localize(u"cards.cashbackAdjustHint"),
            rewards.totalCashback, cards::TotalKind::money, std::nullopt, std::nullopt,
            [model, id](double value) -> QCoro::Task<app::RecordSaveResult> {
                if (!model) co_return app::RecordSaveResult{};
                auto adjusting = model->cards().adjustCashback(id, value);
                co_return co_await std::move(adjusting);
            },
            this));
        return;
    case InspectorSheet::importStatement:
        presentSheet(new StatementImportSheet(m_context, m_line, this));
        Q_EMIT importStatementRequested(m_line);
        return;
    // Moving money has one dialog for its three kinds. The kind asked for decides which of the
    // three starting cards is filled in.
    case InspectorSheet::exchange:
    case InspectorSheet::transfer:
    case InspectorSheet::topUp: {
        // Gives the card's id for the requested kind and nothing for the others: for an exchange,
        // the transfer and top-up presets are empty and the exchange preset holds the id.
        const auto preset = [&](InspectorSheet kind) { return sheet == kind ? std::optional<QString>(id) : std::nullopt; };
        presentSheet(new DebitTransferSheet(m_context, walletLines(), preset(InspectorSheet::transfer),
                                            preset(InspectorSheet::exchange), preset(InspectorSheet::topUp), this));
        // The kind goes out with the id, since the dialog is shared and a listener could not
        // otherwise tell the three apart.
        Q_EMIT moveMoneyRequested(sheet, m_line.id);
        return;
    }
    }
}

}  // namespace pennrook::features
