// The wallet's operations: reward totals, limits and balances, money moved between lines, statement
// rows imported, a card deleted with what belongs to it outside the document, statements marked
// paid or paid early, and card pictures uploaded. Each fixes its ids, day keys, stamps and rates
// before it first waits, and hands one change to the commit.
#include "app/AppModel.h"
#include "app/NewRecordId.h"
#include "app/WalletPreferenceStore.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "interface/CardPhoto.h"
#include "model/calendar/DayKeys.h"
#include "model/cards/StatementPayments.h"
#include "model/rewards/RewardProgrammeChanges.h"
#include "model/rewards/RewardRedemptions.h"
#include "model/document/TransactionLinks.h"
#include "model/wallet/BalanceChanges.h"
#include "model/wallet/TransferChanges.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "platform/AccountGeneration.h"
#include "platform/JsonReader.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"

#include <cmath>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

// Returns a copy, so the caller may keep it across a wait while the document is replaced. An
// unknown id and a document not yet loaded both give nullopt.
std::optional<model::CreditLine> AppModel::creditLine(const QString& id) const
{
    if (!m_store || !m_store->state()) return std::nullopt;
    for (const model::CreditLine& line : m_store->state()->creditLines)
        if (line.id == id) return line;
    return std::nullopt;
}

namespace {

// The line `lineId` of the document, with its programme of `source` when one is asked for.
const model::CreditLine* cardSheetLineIn(const model::AppData& d, const QString& lineId,
                                std::optional<model::RewardSource> source = std::nullopt)
{
    // The result points into `d` and is good only as long as that document is. Null covers a
    // missing line as well as a line without the programme asked for; the callers below report
    // both as recordDeleted.
    for (const model::CreditLine& l : d.creditLines) {
        if (l.id != lineId) continue;
        if (source == model::RewardSource::points && !l.pointsProgram) return nullptr;
        if (source == model::RewardSource::cashback && !l.cashbackProgram) return nullptr;
        return &l;
    }
    return nullptr;
}

}  // namespace

QCoro::Task<RecordSaveResult> AppModel::adjustPoints(QString lineId, double total)
{
    // Whether the card and its programme are still there is the change's to find.
    if (!m_store || !std::isfinite(total)) co_return RecordSaveResult{};
    // The card is looked up in the document the change is handed, not in the one the page was
    // drawn from, so a card removed meanwhile is reported instead of being written to. The day is
    // captured here, so a commit finishing after midnight still carries the day of the press.
    RecordSaveChange change = [lineId, total, asOf = m_clock.today()](const model::AppData& d) -> model::SaveOverRecord {
        if (!cardSheetLineIn(d, lineId, model::RewardSource::points)) return std::unexpected(model::SaveOverRecordError::recordDeleted);
        return model::rewards::settingRewardTotal(d, lineId, model::RewardSource::points, total, asOf);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::adjustCashback(QString lineId, double total)
{
    if (!m_store || !std::isfinite(total)) co_return RecordSaveResult{};
    RecordSaveChange change = [lineId, total, asOf = m_clock.today()](const model::AppData& d) -> model::SaveOverRecord {
        // A card that is still in the wallet but has lost its cashback programme also ends as
        // recordDeleted, since there is no total left to set.
        if (!cardSheetLineIn(d, lineId, model::RewardSource::cashback)) return std::unexpected(model::SaveOverRecordError::recordDeleted);
        return model::rewards::settingRewardTotal(d, lineId, model::RewardSource::cashback, total, asOf);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::adjustBalance(QString lineId, double total, double remaining)
{
    if (!m_store || !std::isfinite(total) || !std::isfinite(remaining)) co_return RecordSaveResult{};
    // The adjustment's id, day, stamp and text are made once, outside the change. Were they made
    // inside it, running the change again would give the same adjustment another id.
    model::Transaction adjustment;
    adjustment.id = newRecordId();
    adjustment.date = model::calendar::dayKey(m_clock.today());
    adjustment.createdAt = m_clock.nowStamp();
    adjustment.description = locale::localize(u"cards.balanceAdjustmentDesc");
    // `day` is read separately from the adjustment's own date, and the rates are copied in, so the
    // change depends on its captures and the document alone.
    RecordSaveChange change = [lineId, total, remaining, adjustment, day = m_clock.today(),
                               rates = currency::FxContext::shared().rates()](const model::AppData& d) -> model::SaveOverRecord {
        if (!cardSheetLineIn(d, lineId)) return std::unexpected(model::SaveOverRecordError::recordDeleted);
        // The lookup above finds a missing card; an adjustment that yields no document for another
        // reason is reported the same way, as recordDeleted.
        std::optional<model::AppData> adjusted = model::wallet::adjustingBalance(d, lineId, total, remaining, adjustment, day, rates);
        if (!adjusted) return std::unexpected(model::SaveOverRecordError::recordDeleted);
        return std::move(*adjusted);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::setCardBalance(QString lineId, double balance)
{
    if (!std::isfinite(balance)) co_return RecordSaveResult{};
    // Unlike adjustBalance, this builds no adjustment transaction: the change takes just the
    // balance and the rates captured at the press.
    RecordSaveChange change = [lineId, balance, rates = currency::FxContext::shared().rates()](const model::AppData& d) -> model::SaveOverRecord {
        if (!cardSheetLineIn(d, lineId)) return std::unexpected(model::SaveOverRecordError::recordDeleted);
        return model::wallet::settingCardBalance(d, lineId, balance, rates);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

QCoro::Task<bool> AppModel::transferBetweenCards(QString fromId, QString toId, QDate date, double amount, double fee,
                                                 double received)
{
    // The transfer is prepared against the current document before anything is committed, so a
    // loaded document is needed here and not just inside the change.
    if (!m_store || !m_store->state()) co_return false;
    model::wallet::TransferRequest request;
    request.fromId = fromId;
    request.toId = toId;
    request.day = model::calendar::dayKey(date);
    request.createdAt = m_clock.nowStamp();
    // Money leaving one line and arriving on the other are two records, so two ids are drawn up
    // front.
    request.outgoingId = newRecordId();
    request.incomingId = newRecordId();
    request.amount = amount;
    request.fee = fee;
    request.received = received;
    // One copy of the rates serves both the preparation and the change. Reading them again inside
    // the change could apply the transfer at other figures than it was prepared with.
    const currency::FxRates rates = currency::FxContext::shared().rates();
    const auto prepared =
        model::wallet::prepareTransfer(*m_store->state(), request, rates, currency::MoneyDisplay::current());
    // A request the preparation turns down ends as false with nothing committed.
    if (!prepared) co_return false;
    Change change = [transfer = *prepared, rates](const model::AppData& d) {
        return model::wallet::applyingTransfer(d, transfer, rates);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::importStatementRows(QList<StatementImportRow> rows, QString lineId)
{
    if (rows.isEmpty()) co_return false;
    // The rows become transactions once, before the commit, and share one creation stamp.
    // newRecordId is handed over as a function, not called here, so that the conversion can draw
    // ids as it needs them.
    const QList<model::Transaction> transactions =
        model::wallet::statementTransactions(rows, m_clock.nowStamp(), newRecordId);
    Change change = [lineId, transactions, rates = currency::FxContext::shared().rates()](const model::AppData& d) {
        return model::wallet::importingStatement(d, lineId, transactions, rates);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteCard(model::CreditLine card)
{
    // The guard and the demo flag are taken before the wait, so what follows the commit is judged
    // against the session that asked for the deletion.
    const platform::AccountGenerationGuard generation;
    const bool demo = m_isDemo;
    Change change = [id = card.id](const model::AppData& d) { return model::TransactionLinks::deleteLine(id, d); };
    // The document goes first. If the commit fails, the uploaded picture, the secure details and
    // the capture records stay in place for a card that still exists.
    const bool deleted = co_await applyChange(std::move(change));
    if (!deleted) co_return false;
    // Demonstration cards own nothing outside the document; and what belongs to an account that was
    // signed out or switched meanwhile is no longer this session's to clear.
    if (demo || !generation.isCurrent()) co_return true;

    m_outsideEffects.deleteUploadedCardArt(card.imageUrl);
    if (const auto account = platform::UserDefaults::standard().stringValue(server::LocalAccountStorage::kActiveAccountKey))
        m_outsideEffects.deleteSecureCardDetails(card.id, *account);
    // The ids come from the card as it was passed in, because the document's own line has been
    // through the deletion by now.
    for (const model::Transaction& t : card.transactions) m_outsideEffects.removeCaptureRecord(t.id);
    co_return true;
}

namespace {

// The statement a mark or a payment is about: the one the view showed, else the one due next.
QString shownStatementKey(const QString& shown, const model::CreditLine& line, const model::calendar::Clock& clock)
{
    // A shown key that does not read as a day key falls back to the line's statement key under the
    // caller's clock. Callers pass the same frozen clock to their change, so the key and the
    // change agree on what today is.
    return model::calendar::dateFromDayKey(shown) ? shown : model::statementKey(line, clock);
}

}  // namespace

QCoro::Task<bool> AppModel::setStatementPaid(model::CreditLine line, bool paid, QString statementKey)
{
    const model::calendar::Clock clock = frozenClock();
    const QString key = shownStatementKey(statementKey, line, clock);
    // The shared limit group is captured with the line's id, so the mark is made for the group the
    // view knew, whatever the document says by the time the change runs.
    Change change = [id = line.id, group = line.sharedLimitGroupId, paid, key, clock](const model::AppData& d) {
        return model::cards::settingStatementPaid(d, id, group, paid, key, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::payCardBill(model::CreditLine card, std::optional<QString> payingLineId, double amount,
                                        QString statementKey)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    if (!(amount > 0)) co_return false;
    const model::calendar::Clock clock = frozenClock();
    // The language is read once, so that both descriptions below come out in the same one.
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // Two ids: paymentId and outgoingId are both handed to the preparation, whether or not a
    // paying line was chosen.
    const QString outgoingId = model::rewards::newRedemptionId();
    const QString paymentId = model::rewards::newRedemptionId();
    const QString cardName = card.bankName + u' ' + card.productName;
    model::cards::StatementPayment payment = model::cards::prepareStatementPayment(
        card, payingLineId, amount, paymentId, outgoingId, locale::localize(u"cards.fullPaymentDescription", {}, language),
        locale::localize(u"cards.paymentToDescription", {{u"name", cardName}}, language), clock);
    // Set after the preparation so that the statement the view showed wins over the key the
    // preparation left there.
    payment.statementKey = shownStatementKey(statementKey, card, clock);
    const auto rates = currency::FxContext::shared().snapshot();
    Change change = [payment, rates, clock](const model::AppData& d) {
        return model::cards::payingStatement(d, payment, *rates, clock);
    };
    const bool paidOff = co_await applyChange(std::move(change));
    // The paying source is remembered for this card only once the payment is in. A payment made
    // without a paying line is stored as "other", which keeps it apart from a card with nothing
    // remembered.
    if (paidOff)
        platform::UserDefaults::standard().setString(payEarlySourceKey(card.id),
                                                     payingLineId.value_or(QStringLiteral("other")));
    co_return paidOff;
}

QUrl AppModel::cardArtServer() const { return m_client.baseUrl(); }

model::cards::WalletPreferences AppModel::walletPreferences() const
{
    return loadWalletPreferences(platform::UserDefaults::standard());
}

// Both states are passed on, so the store function can tell what this edit changed from what it
// merely carried along.
void AppModel::setWalletPreferences(const model::cards::WalletPreferences& before,
                                    const model::cards::WalletPreferences& after)
{
    storeWalletPreferences(platform::UserDefaults::standard(), before, after);
}

QCoro::Task<AppModel::CardArtUpload> AppModel::uploadCardArt(QByteArray jpeg)
{
    server::APIClient& client = m_client;
    auto reply = co_await client.upload<CardPhoto::UploadResponse>(QString::fromLatin1(CardPhoto::kUploadPath),
                                                                   std::move(jpeg), QByteArrayLiteral("image/jpeg"));
    // There are three outcomes: a url on success, a refusal text when the server itself said no,
    // and neither when the upload failed in another way. Callers have to treat that last case as a
    // failure without a reason.
    CardArtUpload out;
    if (reply) out.url = reply->url;
    // The server answered and said no: its reason, as every server error is shown.
    else if (reply.error().is(server::APIError::Kind::server)) out.refusal = reply.error().message();
    co_return out;
}

}  // namespace pennrook::app
