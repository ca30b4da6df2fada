#include "model/sync/CollisionText.h"

#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/document/DocumentFields.h"
#include "platform/JsonReader.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace pennrook::model::sync {

namespace {

using Kind = MergeCollision::Kind;

constexpr FieldLabel kFieldLabels[] = {
    {"date", u"cards.date"},
    {"createdAt", u"spending.detailAdded"},
    {"description", u"csv.description"},
    {"amount", u"common.amount"},
    {"category", u"csv.category"},
    {"subcategory", u"csv.subcategory"},
    {"earnsPoints", u"cards.earnsPoints"},
    {"pointsOverride", u"cards.exactPointsOverride"},
    {"doubledOverride", u"cards.earns2xPoints"},
    {"foreignCurrency", u"cards.foreignTransaction"},
    {"foreignAmount", u"spending.detailForeign"},
    {"channel", u"mac.transactionsPurchase"},
    {"earnsCashback", u"cards.cashbackLabel"},
    {"cashbackOverride", u"cards.cashbackLabel"},
    {"fundedByDebitLineId", u"cards.fundedByDebitCardLabel"},
    {"fundedByDebitTransactionId", u"cards.fundedByDebitCardLabel"},
    {"adminFee", u"transactions.adminFee"},
    {"reimbursedAmount", u"spending.reimbursedLabel"},
    {"reimbursedPending", u"spending.reimbursementPending"},
    {"reimbursedToLineId", u"spending.reimbursedLabel"},
    {"reimbursedTransactionId", u"spending.reimbursedLabel"},
    {"reimbursedDate", u"spending.reimbursedLabel"},
    {"recordedByAccountId", u"spending.detailRecordedBy"},
    {"captureSource", u"automation.sourceRow"},
    {"billed", u"cards.billed"},
    {"assetId", u"assets.assetPicker"},
    {"assetLotId", u"price.lots"},
    {"currencyAmount", u"common.amount"},
    {"enabled", u"bills.on"},
    {"pointsPerAmount", u"cards.pointsLabel"},
    {"pointsAwarded", u"cards.pointsAwardedLabel"},
    {"doubleCategories", u"cards.doublePointsCategoriesOptional"},
    {"adjustment", u"cards.balanceAdjustmentDesc"},
    {"manualExpiryDate", u"cards.pointsExpiryDate"},
    {"manualExpiryAmount", u"cards.pointsExpiryAmount"},
    {"rupiahPerPoint", u"rewards.rupiahPerPointLabel"},
    {"ratePercent", u"cards.cashbackRatePercent"},
    {"minTransactionAmount", u"cards.minTransactionOptional"},
    {"minMonthlySpend", u"cards.minMonthlySpendOptional"},
    {"monthlyCap", u"cards.monthlyCapOptional"},
    {"categories", u"mac.categories"},
    {"onlineOnly", u"cards.onlineTransactionsOnly"},
    {"catalogId", u"rewards.milesProgramsTitle"},
    {"unitsPerMile", u"rewards.pointsRatePlaceholder"},
    {"name", u"assets.name"},
    {"totalLimit", u"cards.totalLimit"},
    {"ownerAccountId", u"nav.account"},
    {"type", u"csv.type"},
    {"bankName", u"cards.bank"},
    {"productName", u"cards.product"},
    {"last4", u"cards.cardNumberLast4"},
    {"expiry", u"cards.expiryLabel"},
    {"sharedLimitGroupId", u"cards.sharedLimitGroupField"},
    {"dueDay", u"bills.dueDay"},
    {"statementDay", u"cards.statementDay"},
    {"theme", u"cards.chooseCardArtTitle"},
    {"accentColor", u"account.accentColor"},
    {"imageUrl", u"cards.chooseCardArtTitle"},
    {"transactions", u"cards.transactions"},
    {"pointsProgram", u"cards.pointsLabel"},
    {"cashbackProgram", u"cards.cashbackLabel"},
    {"annualFee", u"cards.annualFeeRp"},
    {"annualFeeDueMonth", u"cards.annualFeeMonth"},
    {"annualFeeDueDay", u"cards.annualFeeDay"},
    {"annualFeeWaiverThreshold", u"cards.annualFeeWaiverThreshold"},
    {"annualFeeWaiverPeriodStart", u"cards.annualFeeWaiverPeriodStart"},
    {"paidPeriods", u"bills.paid"},
    {"milesPrograms", u"rewards.milesProgramsTitle"},
    {"billedAfterDays", u"cards.billedAfter"},
    {"billedOnStatement", u"cards.billedOnStatement"},
    {"cashWallet", u"cards.cash"},
    {"currency", u"cards.currency"},
    {"currencyLimit", u"cards.totalLimit"},
    {"frequency", u"loans.paymentFrequency"},
    {"dueMonth", u"bills.month"},
    {"autoDebit", u"bills.autoDebit"},
    {"platform", u"bills.platform"},
    {"paymentCreditLineId", u"bills.paymentCard"},
    {"autoDebitTransactionId", u"bills.autoDebit"},
    {"notes", u"bills.notes"},
    {"label", u"loans.periodLabel"},
    {"months", u"loans.durationMonths"},
    {"rate", u"cards.rate"},
    {"monthlyAmount", u"loans.monthlyInstallment"},
    {"startDate", u"price.startDate"},
    {"bankDueDay", u"loans.dueDateOfMonth"},
    {"periods", u"loans.interestPeriods"},
    {"amortization", u"loans.amortisationSchedule"},
    {"dates", u"loans.paymentDate"},
    {"paidIds", u"loans.paid"},
    {"principal", u"loans.colPrincipal"},
    {"penaltyRate", u"loans.penaltyRate"},
    {"penaltyAmount", u"loans.penaltyAmount"},
    {"otherFees", u"loans.otherFees"},
    {"effect", u"loans.bankEffect"},
    {"revisedMonthlyAmount", u"loans.revisedInstallment"},
    {"propertyName", u"loans.propertyNamePlaceholder"},
    {"originalLoan", u"loans.originalLoan"},
    {"remainingBalance", u"mac.remainingBalance"},
    {"paymentFrequency", u"loans.paymentFrequency"},
    {"monthlyInstallment", u"loans.monthlyInstallment"},
    {"weeklyInstallment", u"loans.weeklyInstallment"},
    {"interestRate", u"loans.rateAnnual"},
    {"tenorMonths", u"loans.termMonths"},
    {"schedule", u"loans.paymentSchedule"},
    {"prepayments", u"loans.prepaymentHistory"},
    {"provider", u"installments.providerLabel"},
    {"totalAmount", u"installments.totalLoanLabel"},
    {"remainingMonths", u"installments.remainingTermLabel"},
    {"schedulePaidIds", u"loans.paid"},
    {"firstPaymentMonth", u"installments.firstPaymentMonthLabel"},
    {"schedulePaymentWeeks", u"loans.paid"},
    {"kind", u"mac.kind"},
    {"symbol", u"price.instrument"},
    {"unit", u"price.units"},
    {"ratePct", u"price.ratePct"},
    {"maturityDate", u"price.maturityDate"},
    {"couponMonths", u"price.couponEvery"},
    {"units", u"price.units"},
    {"price", u"price.pricePerUnit"},
    {"fee", u"price.fee"},
    {"fromLineId", u"loans.sourceCardLabel"},
    {"fromTransactionId", u"loans.sourceCardLabel"},
    {"note", u"goal.note"},
    {"fxRate", u"cards.rate"},
    {"value", u"assets.modeManual"},
    {"updatedAt", u"price.updated"},
    {"instrument", u"price.instrument"},
    {"pricing", u"price.autoPrice"},
    {"lastPrice", u"price.currentPrice"},
    {"lastPriceCurrency", u"cards.currency"},
    {"lastPriceAt", u"price.updated"},
    {"manualPrice", u"price.manualPricing"},
    {"manualPriceAt", u"price.updated"},
    {"lots", u"price.lots"},
    {"depositCreditLineId", u"spending.depositToCardLabel"},
    {"depositTransactionId", u"spending.depositTo"},
    {"categoryKey", u"csv.category"},
    {"month", u"bills.month"},
    {"change", u"goal.change"},
    {"targetAmount", u"mac.target"},
    {"source", u"price.source"},
    {"currentAmount", u"assets.currentAmountIdr"},
    {"history", u"goal.history"},
    {"lineId", u"spending.chargeToCardLabel"},
    {"sourceAmount", u"rewards.stepEnterAmount"},
    {"miles", u"rewards.milesUnit"},
    {"transactionId", u"spending.transactionDetail"},
    {"coveredAmount", u"common.amount"},
    {"settlementTransactionId", u"spending.transactionDetail"},
    {"spendingVersion", u"categories.customSection"},
    {"assetVersion", u"categories.customSection"},
    {"expense", u"spending.expenseType"},
    {"income", u"spending.incomeType"},
    {"asset", u"assets.assetPicker"},
    {"bill", u"nav.bills"},
    {"creditLines", u"dataTransfer.cards"},
    {"sharedLimitGroups", u"cards.sharedLimitChip"},
    {"bills", u"nav.bills"},
    {"mortgages", u"loans.mortgage"},
    {"installments", u"account.sharingInstallment"},
    {"assets", u"assets.assets"},
    {"netWorthHistory", u"assets.netWorthTrend"},
    {"assetCategoryHistory", u"assets.netWorthTrend"},
    {"spendingEntries", u"nav.spending"},
    {"customCategories", u"categories.customSection"},
    {"builtInCategoryOverrides", u"mac.categories"},
    {"customSubcategories", u"categories.subcategories"},
    {"goals", u"assets.goals"},
    {"featuredGoalId", u"goal.title"},
    {"rewardRedemptions", u"rewards.historyTitle"},
    {"budgets", u"budget.title"},
    {"sharingPreferences", u"account.sharedDataSection"},
    {"excludedCategories", u"mac.countTotalsBudgets"},
    {"baseCurrency", u"cards.currency"},
    {"mainCurrency", u"currency.mainCurrency"},
    {"currencyRates", u"currency.rates"},
};

// The parts of a "where" text.
const QString kSeparator = QStringLiteral(" \u203A ");

// The rows that name a record, most telling first.
constexpr std::string_view kNamingRows[] = {"name", "propertyName", "description", "label", "catalogId",
                                            "categoryKey", "category", "date"};

QString textOf(const QString& s) { return s; }
QString textOf(const std::optional<QString>& s) { return s.value_or(QString()); }
QString textOf(const OptionalText& s) { return s.value_or(QString()); }

// What the user calls a record: its name, a card's bank and product, a budget's category and month.
template <class Record>
QString recordName(const Record& r)
{
    if constexpr (requires { r.bankName; r.productName; }) {
        return QString(r.bankName + u' ' + r.productName).trimmed();
    } else {
        QString name;
        for (const std::string_view want : kNamingRows) {
            platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
                using M = std::remove_cvref_t<decltype(r.*f.member)>;
                if (!name.isEmpty() || f.key != want) return;
                if constexpr (requires(const M& m) { textOf(m); }) name = textOf(r.*f.member);
            });
            if (!name.isEmpty()) break;
        }
        if constexpr (requires { r.categoryKey; r.month; }) name += u' ' + r.month;
        return name.trimmed();
    }
}

template <class T>
struct Element : std::false_type {};
template <class E>
struct Element<QList<E>> : std::true_type {
    using type = E;
};
template <>
struct Element<TransactionList> : std::true_type {
    using type = Transaction;
};
template <class T>
struct MapOf : std::false_type {};
template <class K, class V>
struct MapOf<QMap<K, V>> : std::true_type {};
template <class T>
struct Unwrap {
    using type = T;
    static const T* of(const T* v) { return v; }
};
template <class T>
struct Unwrap<std::optional<T>> {
    using type = T;
    static const T* of(const std::optional<T>* v) { return v && *v ? &**v : nullptr; }
};

template <class T>
concept Tabled = requires { platform::JsonFields<T>::fields; };

// A key's first name ("transactions" of "transactions[t1].amount") and what follows it.
std::pair<QStringView, QStringView> splitName(QStringView path)
{
    qsizetype end = 0;
    while (end < path.size() && path[end] != u'.' && path[end] != u'[') ++end;
    return {path.first(end), path.sliced(end)};
}

// An element's place in brackets, and what follows it. An id may hold a bracket itself, so the
// place ends at the last "]" that the rest of the key can follow.
std::pair<QString, QStringView> splitPlace(QStringView rest)
{
    for (qsizetype close = rest.size() - 1; close > 0; --close) {
        if (rest[close] != u']') continue;
        const QStringView after = rest.sliced(close + 1);
        if (after.isEmpty() || after.startsWith(u'.') || after.startsWith(u'[')) {
            // The first "]" after which the key goes on as a key does.
            for (qsizetype first = 1; first <= close; ++first) {
                if (rest[first] != u']') continue;
                const QStringView next = rest.sliced(first + 1);
                if (next.isEmpty() || next.startsWith(u'.') || next.startsWith(u'['))
                    return {rest.sliced(1, first - 1).toString(), next};
            }
        }
    }
    return {rest.sliced(1).toString(), {}};
}

template <class T>
void describeIn(const T* a, const T* b, QStringView path, QStringList& parts);

// The parts naming `rest` inside the member `name` of a record, of type M.
template <class M>
void describeMember(const M* a, const M* b, QStringView name, QStringView rest, QStringList& parts)
{
    using V = typename Unwrap<M>::type;
    const V* va = Unwrap<M>::of(a);
    const V* vb = Unwrap<M>::of(b);
    if constexpr (Element<V>::value) {
        using E = typename Element<V>::type;
        if (!rest.startsWith(u'[')) {
            parts.append(fieldLabel(name));
            return;
        }
        auto [place, after] = splitPlace(rest);
        const E* ea = nullptr;
        const E* eb = nullptr;
        if constexpr (requires(const E& e) { e.id; }) {
            for (const V* list : {va, vb}) {
                if (!list) continue;
                for (const E& e : *list)
                    if (e.id == place) {
                        (list == va ? ea : eb) = &e;
                        break;
                    }
            }
            const E* any = ea ? ea : eb;
            parts.append(fieldLabel(name));
            if constexpr (Tabled<E>)
                if (any && !recordName(*any).isEmpty()) parts.append(recordName(*any));
        } else {
            bool ok = false;
            const qsizetype at = place.toLongLong(&ok);
            if (ok && va && at >= 0 && at < va->size()) ea = &va->at(at);
            if (ok && vb && at >= 0 && at < vb->size()) eb = &vb->at(at);
            parts.append(fieldLabel(name));
            parts.append(QString::number(at + 1));
        }
        if constexpr (Tabled<E>)
            if (after.startsWith(u'.')) describeIn<E>(ea, eb, after.sliced(1), parts);
    } else if constexpr (MapOf<V>::value) {
        parts.append(fieldLabel(name));
        if (rest.startsWith(u'[')) parts.append(splitPlace(rest).first);
    } else if constexpr (Tabled<V>) {
        parts.append(fieldLabel(name));
        if (rest.startsWith(u'.')) describeIn<V>(va, vb, rest.sliced(1), parts);
    } else {
        parts.append(fieldLabel(name));
    }
}

template <class T>
void describeIn(const T* a, const T* b, QStringView path, QStringList& parts)
{
    const auto [name, rest] = splitName(path);
    bool found = false;
    platform::JsonFields<T>::fields.forEach([&](const auto& f) {
        if (found || name != QLatin1String(f.key.data(), qsizetype(f.key.size()))) return;
        found = true;
        describeMember(a ? &(a->*f.member) : nullptr, b ? &(b->*f.member) : nullptr, name, rest, parts);
    });
    if (!found) parts.append(name.toString());
}

// The document's list of records under `list`, and the one with `id` in it, named.
void describeRecord(const DocumentCollision& c, const AppData* const (&documents)[3], QStringList& parts)
{
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(documents[0]->*f.member)>;
        if (c.list != QLatin1String(f.key.data(), qsizetype(f.key.size()))) return;
        if constexpr (Element<M>::value) {
            using E = typename Element<M>::type;
            if constexpr (requires(const E& e) { e.id; }) {
                const E* found[3] = {nullptr, nullptr, nullptr};
                for (int d = 0; d < 3; ++d)
                    for (const E& e : documents[d]->*f.member)
                        if (e.id == c.recordId) {
                            found[d] = &e;
                            break;
                        }
                const E* any = found[1] ? found[1] : found[2] ? found[2] : found[0];
                parts.append(fieldLabel(c.list));
                if (any && !recordName(*any).isEmpty()) parts.append(recordName(*any));
                if (!c.at.key.isEmpty())
                    describeIn<E>(found[1] ? found[1] : found[0], found[2] ? found[2] : found[0], c.at.key, parts);
            }
        }
    });
}

QString numberText(double v)
{
    if (!std::isfinite(v)) return QString::number(v);
    if (v == std::round(v) && std::abs(v) < 1e15) {
        const qint64 whole = qint64(v);
        const QString digits = locale::groupDigits(QString::number(whole < 0 ? -whole : whole));
        return whole < 0 ? u'-' + digits : digits;
    }
    QString text = QString::number(std::abs(v), 'f', 6);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = locale::groupDigits(dot < 0 ? text : text.first(dot));
    const QString out = dot < 0 ? whole : whole + text.sliced(dot);
    return v < 0 ? u'-' + out : out;
}

QString valueText(const platform::JsonReader& r)
{
    using Type = platform::JsonReader::Type;
    switch (r.type()) {
    case Type::missing:
    case Type::null: return locale::localize(u"common.none");
    case Type::boolean: return locale::localize(r.boolValue() ? u"bills.on" : u"cards.billedAfterOff");
    case Type::integer:
    case Type::number: return numberText(r.numberValue());
    case Type::string: {
        const QString s = QString::fromUtf8(r.stringView().data(), qsizetype(r.stringView().size()));
        if (s.isEmpty()) return locale::localize(u"common.none");
        return u'\u201C' + s + u'\u201D';
    }
    case Type::array: {
        if (r.size() == 0) return locale::localize(u"common.none");
        QStringList items;
        r.forEachElement([&](const platform::JsonReader& e) { items.append(valueText(e)); });
        return items.join(QStringLiteral(", "));
    }
    case Type::object: return locale::localize(u"merge.changed");
    }
    return {};
}

QString shownValue(const QByteArray& json, const char16_t* fallback)
{
    if (json.isEmpty()) return locale::localize(fallback);
    const auto parsed = platform::JsonDocument::parse(json);
    if (!parsed) return locale::localize(fallback);
    return valueText(parsed->root());
}

}  // namespace

std::span<const FieldLabel> fieldLabels() { return kFieldLabels; }

QString fieldLabel(QStringView row)
{
    for (const FieldLabel& l : kFieldLabels)
        if (row == QLatin1String(l.row.data(), qsizetype(l.row.size()))) return locale::localize(l.textKey);
    return row.toString();
}

QString CollisionLine::text() const
{
    return locale::localize(u"merge.line", {{u"where", where}, {u"mine", mine}, {u"theirs", theirs}});
}

QList<CollisionLine> collisionLines(const QList<DocumentCollision>& collisions, const AppData& base, const AppData& mine,
                                    const AppData& theirs)
{
    const AppData* const documents[3] = {&base, &mine, &theirs};
    QList<CollisionLine> out;
    for (const DocumentCollision& c : collisions) {
        QStringList parts;
        if (c.recordId.isEmpty()) describeIn<AppData>(&mine, &theirs, c.at.key, parts);
        else describeRecord(c, documents, parts);
        CollisionLine line;
        line.where = parts.join(kSeparator);
        switch (c.at.kind) {
        case Kind::removedMineChangedTheirs:
            line.mine = locale::localize(u"merge.deleted");
            line.theirs = locale::localize(u"merge.changed");
            break;
        case Kind::changedMineRemovedTheirs:
            line.mine = locale::localize(u"merge.changed");
            line.theirs = locale::localize(u"merge.deleted");
            break;
        case Kind::bothAdded:
            line.mine = shownValue(c.at.mineJson, u"spending.detailAdded");
            line.theirs = shownValue(c.at.theirsJson, u"spending.detailAdded");
            break;
        case Kind::bothChanged:
        case Kind::bothResized:
        case Kind::lostToLength:
            line.mine = shownValue(c.at.mineJson, u"merge.changed");
            line.theirs = shownValue(c.at.theirsJson, u"merge.changed");
            break;
        }
        out.append(std::move(line));
    }
    return out;
}

}  // namespace pennrook::model::sync
