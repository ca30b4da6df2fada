// What the inspector's buttons and menus do that asks first or goes through the app: paying,
// deleting, editing the card.

#include "features/cards/CardInspector.h"

#include "ui/controls/DeleteConfirmation.h"
#include "ui/PlainText.h"
#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "interface/WindowNavigation.h"
#include "interface/TransactionActions.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardInspectorLayout.h"
#include "features/cards/PayEarlySheet.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/rewards/HotelLoyaltyProgram.h"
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

namespace {

// A confirmed operation runs to its end even when the inspector goes away meanwhile.
QCoro::Task<> awaitInspectorOperation(QCoro::Task<bool> operation) { co_await std::move(operation); }

}  // namespace

// Receives the events of the paid pill, on which buildPaymentDueSection installs the inspector as
// a filter for credit cards. The pill is recognised by its object name alone, so a rename there
// has to be matched here or the click stops working. Returning true keeps the release from the
// pill itself; whatever else arrives takes QWidget's default path.
bool CardInspector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->objectName() == QStringLiteral("paidPill") && event->type() == QEvent::MouseButtonRelease) {
        askMarkUnpaid();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Settles the shown statement in one of two ways. When offersPayEarly accepts the statement
// balance, the sheet opens and nothing is marked here; otherwise the statement is marked paid at
// once, without a question.
void CardInspector::markPaidThisMonth()
{
    if (cards::offersPayEarly(statementBalance())) {
        const model::AppData* d = document();
        QList<model::CreditLine> debit;
        // Without a document the list stays empty and the sheet still opens. The lines keep the
        // document's order, and the type alone decides, so a cash wallet of type debitCard is
        // among them.
        if (d)
            for (const model::CreditLine& l : d->creditLines)
                if (l.type == CreditLineType::debitCard) debit.append(l);
        const auto f = figure();
        auto* sheet = new PayEarlySheet(m_context, m_line, statementBalance(), unbilledAmount(), f ? f->remaining : 0, debit, this);
        // The key is the one stored when the payment section was built, not one worked out at the
        // click, so a section left open while the due state moves on still settles the statement
        // it displays.
        sheet->setStatementKey(m_shownStatementKey);
        // The member is a QPointer and the sheet deletes itself on close, so showsPayEarly() turns
        // false by itself with no closing handler.
        m_payEarly = sheet;
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->present();
        return;
    }
    if (m_context.app) awaitInspectorOperation(m_context.app->cards().setStatementPaid(m_line, true, m_shownStatementKey));
}

void CardInspector::askMarkUnpaid()
{
    // The line and the key are copied as the question opens. A refresh while the box is up may
    // replace m_line or m_shownStatementKey, and the answer still applies to the statement that
    // was asked about.
    confirm(localize(u"mac.markMonthAsNotPaid"), localize(u"mac.onlyPaidBadgeChangesPayment"), localize(u"mac.markUnpaid"),
            [model = m_context.app, line = m_line, key = m_shownStatementKey] {
                if (model) awaitInspectorOperation(model->cards().setStatementPaid(line, false, key));
            });
}

void CardInspector::askDeleteTransaction(const model::Transaction& transaction)
{
    // Only the two ids are captured, so the caller's transaction reference need not outlive this
    // call, though the action runs later.
    confirm(localize(u"spending.deleteTransactionConfirm"), localize(u"mac.removedHereYourIphoneLinked"), localize(u"bills.delete"),
            [model = m_context.app, id = transaction.id, lineId = m_line.id] {
                if (model) awaitInspectorOperation(model->transactions().deleteCardTransaction(id, lineId));
            });
}

void CardInspector::askDeleteCard()
{
    const bool cash = model::isCashWallet(m_line);
    const QString name = model::displayName(m_line);
    // A cash wallet and a card share the action and differ in wording only. The two title texts
    // also name their placeholder differently, "name" and "displayName", so the keys can't be
    // swapped without the arguments.
    confirm(cash ? localize(u"cards.deleteCashConfirmTitle", {{u"name", name}}) : localize(u"mac.delete4", {{u"displayName", name}}),
            localize(cash ? u"cards.deleteCashConfirmMessage" : u"mac.cardAllItsTransactionsAre2"),
            localize(cash ? u"cards.delete" : u"cards.deleteCard"), [model = m_context.app, line = m_line] {
                if (model) awaitInspectorOperation(model->cards().deleteCard(line));
            });
}

void CardInspector::confirm(const QString& title, const QString& message, const QString& button, std::function<void()> action)
{
    // One question at a time: an earlier box is closed before its pointer is replaced.
    if (m_confirmation) m_confirmation->close();
    const ui::DeleteConfirmation ask = ui::makeDeleteConfirmation(this, message, QString(), button);
    QMessageBox* box = ask.box;
    box->setObjectName(QStringLiteral("inspectorConfirmation"));
    box->setWindowTitle(title);
    box->setIcon(QMessageBox::Warning);
    QPushButton* destructive = ask.remove;
    destructive->setObjectName(QStringLiteral("confirmButton"));
    // The action hangs on the destructive button alone, so closing or cancelling runs nothing.
    // With the inspector as context object, the connection goes when the inspector does.
    connect(destructive, &QAbstractButton::clicked, this, std::move(action));
    m_confirmation = box;
    // open() returns at once instead of waiting for the answer, which is why the callers hand over
    // copies in their lambdas and not references to locals.
    box->open();
}

void CardInspector::editCard()
{
    // A detail sheet that opens its own card form says so; otherwise the shell opens it.
    if (isSignalConnected(QMetaMethod::fromSignal(&CardInspector::editCardRequested)))
        Q_EMIT editCardRequested(m_line);
    else if (m_context.app)
        m_context.app->navigation().setEditingCard(m_line);
}

}  // namespace pennrook::features
