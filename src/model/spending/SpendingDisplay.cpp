#include "model/spending/SpendingDisplay.h"

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <cmath>
#include <vector>

namespace pennrook::model::spending {

// The records a list was made of: the document's lists shared as they were, and what each card
// line contributes to its rows. Never changed once rows point into it; deleted by the last row
// that holds it.
struct SpendingDisplayEntry::Records : Holders {
    QList<SpendingEntry> entries;
    QList<CreditLine> lines;
    std::vector<Card> cards;     // one per line, in line order
    std::vector<Extras> extras;  // the rows' rarer figures, where rows have any
    std::deque<QString> codes;   // the currencies manual rows' extras name, never moved once kept
    Hold base;                   // the records of a row given extras of its own, which it still reads
};

namespace {

const SpendingEntry& noEntry()
{
    static const SpendingEntry empty;
    return empty;
}

}  // namespace

// A list holds tens of thousands of rows, written when it is made and read again when it goes: one
// cache line each.
static_assert(sizeof(SpendingDisplayEntry) <= 64);

SpendingDisplayEntry::SpendingDisplayEntry() : m_record(&noEntry()), m_category(&noEntry().category) {}

QString SpendingDisplayEntry::id() const
{
    if (!m_card) return entry().id;
    return QStringLiteral("card-") + m_card->line->id + u'-' + charge().id;
}

const QString& SpendingDisplayEntry::cardName() const
{
    static const QString none;
    return m_card ? m_card->name : none;
}

const QString& SpendingDisplayEntry::lineId() const
{
    static const QString none;
    return m_card ? m_card->line->id : none;
}

SpendingDisplayEntry::Source SpendingDisplayEntry::source() const
{
    if (!m_card) return Source::manual();
    return Source::card(m_card->name, m_card->line->id, charge().id);
}

SpendingDisplayEntry::Extras& SpendingDisplayEntry::ownExtras()
{
    auto* own = new Records;
    // The records the row's record lies in: a row given its own figures before reads its texts
    // from its first records still, and its earlier figures are copied below.
    const auto* current = static_cast<const Records*>(m_records.records());
    own->base = current && current->base.records() ? current->base : m_records;
    Extras& x = own->extras.emplace_back(m_extras ? *m_extras : Extras());
    if (m_has & withNativeCurrency) x.nativeCurrency = &own->codes.emplace_back(*x.nativeCurrency);
    m_records = Hold::adopt(own);  // which may let go of the extras copied above
    m_extras = &x;
    return x;
}

void SpendingDisplayEntry::setOwnerAccountId(std::optional<qint64> value)
{
    setFigure(withOwnerAccountId, &Extras::ownerAccountId, value);
    m_has |= ownOwner;
}

void SpendingDisplayEntry::setNativeCurrency(std::optional<QString> value)
{
    Extras& x = ownExtras();
    auto* own = const_cast<Records*>(static_cast<const Records*>(m_records.records()));  // the row's alone
    own->codes.clear();
    if (value) {
        x.nativeCurrency = &own->codes.emplace_back(std::move(*value));
        m_has |= withNativeCurrency;
    } else {
        x.nativeCurrency = nullptr;
        m_has &= ~quint32(withNativeCurrency);
    }
}

bool SpendingDisplayEntry::operator==(const SpendingDisplayEntry& o) const
{
    if (type != o.type || amount != o.amount || adminFee() != o.adminFee() || reimbursedAmount() != o.reimbursedAmount() ||
        ownerAccountId() != o.ownerAccountId() || reimbursedPending != o.reimbursedPending ||
        recordedByAccountId() != o.recordedByAccountId() || nativeAmount() != o.nativeAmount() ||
        nativeCurrency() != o.nativeCurrency())
        return false;
    if (m_record == o.m_record && m_card == o.m_card) return true;  // the same record
    return isCard() == o.isCard() && id() == o.id() && category() == o.category() && subcategory() == o.subcategory() &&
           date() == o.date() && createdAt() == o.createdAt() && description() == o.description() &&
           captureSource() == o.captureSource() && source() == o.source();
}

namespace {

using pennrook::currency::FxRates;

// The one rule of re-valuation, given today's rate of the main currency and the rate of the
// record's day (unused when the record has its own amount in the main currency).
double factorFrom(double current, std::optional<double> dayRate, double amount, std::optional<double> ownMainAmount)
{
    double converted = 0;
    if (ownMainAmount) {
        converted = *ownMainAmount * current;
    } else {
        const double base = dayRate && *dayRate > 0 ? amount / *dayRate : amount;
        converted = base * current;
    }
    if (amount == 0 || !std::isfinite(converted)) return 1;
    const double factor = converted / amount;
    // A stored amount of a few thousandths against a huge own amount can still overflow here.
    return std::isfinite(factor) ? factor : 1;
}

// `rateFactor` for many records: the main currency's rates are looked up once, and the rate of a
// day once for a run of records of that day (records are mostly stored in day order).
class Valuer {
public:
    explicit Valuer(const FxRates& rates) : m_rates(rates)
    {
        if (rates.main == locale::baseCurrencyCode()) return;
        if (const auto current = rates.currentRate(rates.main); current && *current > 0) {
            m_current = *current;
            m_dayRates = rates.dayRates(rates.main);
        }
    }

    const FxRates& rates() const { return m_rates; }

    // `code` in upper case; entries typed in a currency mostly share a few codes, upper-cased once.
    const QString& upperCode(const QString& code)
    {
        if (!m_lastCode || code != *m_lastCode) {
            m_lastCode = code;
            m_lastUpper = code.toUpper();
        }
        return m_lastUpper;
    }

    // Without a rate of the main currency every factor is 1, as for nearly every record of a
    // document kept in rupiah: that answer is given where the record is read.
    [[gnu::always_inline]] double factor(QStringView day, double amount, std::optional<double> ownMainAmount = std::nullopt)
    {
        if (!m_current) return 1;
        return revalued(day, amount, ownMainAmount);
    }

private:
    [[gnu::noinline]] double revalued(QStringView day, double amount, std::optional<double> ownMainAmount)
    {
        return factorFrom(*m_current, ownMainAmount ? std::nullopt : rateOn(day), amount, ownMainAmount);
    }

    std::optional<double> rateOn(QStringView day)
    {
        const QStringView d = day.left(10);  // a day argument counts by its first 10 characters
        if (!m_last || d != m_lastDay) {
            m_lastDay = d;
            m_last = m_dayRates.at(d);
        }
        return *m_last;
    }

    const FxRates& m_rates;
    std::optional<double> m_current;
    FxRates::DayRates m_dayRates;
    QStringView m_lastDay;
    std::optional<std::optional<double>> m_last;
    std::optional<QString> m_lastCode;
    QString m_lastUpper;
};

SpendingValuation entryValuation(const SpendingEntry& e, Valuer& valuer)
{
    if (!e.foreignCurrency || !e.foreignAmount) {
        const QStringView day = e.foreignCurrency || !e.createdAt ? QStringView(e.date) : QStringView(*e.createdAt);
        return {valuer.factor(day, e.amount), {}, {}};
    }
    const QString& code = valuer.upperCode(*e.foreignCurrency);
    if (code != valuer.rates().main) return {valuer.factor(e.date, e.amount), std::abs(*e.foreignAmount), code};
    return {valuer.factor(e.date, e.amount, e.foreignAmount), {}, {}};
}

bool qualifies(const Transaction& t)
{
    static constexpr QStringView payment = u"credit_card_payment";
    static constexpr QStringView redemption = u"reward_redemption";
    if (!t.category || !(t.amount > 0)) return false;  // NaN fails too
    return *t.category != payment && *t.category != redemption;
}

// What valuing a line's transactions needs of the line, worked out once per line.
struct LineCurrency {
    explicit LineCurrency(const CreditLine& line)
        : card{line.currency}, code(line.currency ? std::optional(line.currency->toUpper()) : std::nullopt)
    {
    }
    pennrook::currency::CardCurrency card;
    std::optional<QString> code;  // upper case
};

[[gnu::always_inline]] inline SpendingValuation cardValuation(const Transaction& t, const LineCurrency& line, Valuer& valuer)
{
    if (!line.code) {
        const QStringView day = t.createdAt ? QStringView(*t.createdAt) : QStringView(t.date);
        return {valuer.factor(day, t.amount), {}, {}};
    }
    const double own = line.card.amountInCardCurrency(t.amount, t.currencyAmount, t.date, valuer.rates());
    if (*line.code != valuer.rates().main) return {valuer.factor(t.date, t.amount), std::abs(own), *line.code};
    return {valuer.factor(t.date, t.amount, own), {}, {}};
}

}  // namespace

namespace {

// Four UTF-16 units of a text, the first in the low 16 bits: the stored dates and stamps are read
// four characters at a time, since the list reads one of each for nearly every record.
quint64 fourUnits(const char16_t* text)
{
    quint64 w;
    std::memcpy(&w, text, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = (w >> 48) | ((w >> 16) & 0xFFFF'0000) | ((w << 16) & 0xFFFF'0000'0000) | (w << 48);
    return w;
}

// The form of four units: which are ASCII digits, and what the others are.
struct UnitForm {
    quint64 digits = 0;  // all ones in a digit's place
    quint64 others = 0;  // the units that are no digit, in their places
};

// The form of `pattern`, four units where '0' stands for any ASCII digit.
constexpr UnitForm formOf(const char16_t (&pattern)[5])
{
    UnitForm form;
    for (int i = 0; i < 4; ++i) {
        if (pattern[i] == u'0')
            form.digits |= quint64(0xFFFF) << (16 * i);
        else
            form.others |= quint64(pattern[i]) << (16 * i);
    }
    return form;
}

// Whether the four units `w` have the form: its other units exactly, and in its digits' places a
// unit from '0' (0x30) to '9' (0x39), that is 0x30 to 0x3F (the upper twelve bits) short of 0x3A to
// 0x3F (those that adding 6 carries into 0x40). No place carries into the next.
constexpr bool hasForm(quint64 w, UnitForm form)
{
    constexpr quint64 each = 0x0001'0001'0001'0001;
    const quint64 digits = w & form.digits;
    return ((w & ~form.digits) == form.others) & ((digits & (each * 0xFFF0)) == (form.digits & (each * 0x30))) &
           (((digits + (form.digits & (each * 6))) & (each * 0x40)) == 0);
}

// The digit in place `at` of four units of that form, and the two-digit number from there.
constexpr int digitAt(quint64 w, int at) { return int((w >> (16 * at)) & 0xF); }
constexpr int twoDigitsAt(quint64 w, int at) { return digitAt(w, at) * 10 + digitAt(w, at + 1); }

// The year, month and day of a text that starts "yyyy-MM-dd" in ASCII digits, whether or not that
// day exists; the text has at least 10 units.
struct DayParts {
    int year = 0;
    int month = 0;
    int day = 0;

    // yyyyMMdd: among texts of the form, the numbers order as the texts do.
    quint32 packed() const { return quint32(year) * 10000 + quint32(month) * 100 + quint32(day); }
};

[[gnu::always_inline]] inline bool readDay(const char16_t* text, DayParts& parts)
{
    static constexpr UnitForm year = formOf(u"0000"), month = formOf(u"-00-"), day = formOf(u"0-00");
    const quint64 a = fourUnits(text);
    const quint64 b = fourUnits(text + 4);
    const quint64 c = fourUnits(text + 6);
    if (!(hasForm(a, year) & hasForm(b, month) & hasForm(c, day))) return false;
    parts = {twoDigitsAt(a, 0) * 100 + twoDigitsAt(a, 2), twoDigitsAt(b, 1), twoDigitsAt(c, 2)};
    return true;
}

// The parts of a text that is exactly "yyyy-MM-dd" in ASCII digits.
bool readPlainDay(QStringView date, DayParts& parts)
{
    return date.size() == 10 && readDay(date.utf16(), parts);
}

// The Julian day of a year, month and day, or 0 for no such day (QDate's calendar: proleptic
// Gregorian, no year 0), by the arithmetic alone: the list works it out for every record it reads.
[[gnu::always_inline]] inline qint32 julianDayOf(const DayParts& d)
{
    static constexpr int daysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return 0;
    const bool leap = d.year % 4 == 0 && (d.year % 100 != 0 || d.year % 400 == 0);
    const int leapDay = d.month > 2 && leap ? 1 : 0;
    if (d.day > monthDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0)) return 0;
    const int y = d.year - 1;  // whole years before this one
    constexpr qint32 julianDayBeforeYearOne = 1721425;
    return julianDayBeforeYearOne + y * 365 + y / 4 - y / 100 + y / 400 + daysBefore[d.month - 1] + leapDay + d.day;
}

// yyyyMMddHHmmss of a text that starts "yyyy-MM-ddTHH:mm:ss" in ASCII digits: two such texts whose
// numbers differ order as the numbers do (equal numbers say nothing about the rest of the texts).
// `knownDay`, when given, is the plain day `dayText` was read as: a stamp made on its record's day
// starts with that very text, and its day is then not read again.
[[gnu::always_inline]] inline std::optional<quint64> packedStamp(QStringView stamp, const char16_t* dayText = nullptr,
                                                                 const DayParts* knownDay = nullptr)
{
    static constexpr UnitForm dayAndHour = formOf(u"00T0"), hourAndMinute = formOf(u"0:00"), second = formOf(u"0:00");
    if (stamp.size() < 19) return std::nullopt;
    const char16_t* text = stamp.utf16();
    DayParts day;
    const quint64 a = fourUnits(text + 8);
    const quint64 b = fourUnits(text + 12);
    const quint64 c = fourUnits(text + 15);
    if (!(hasForm(a, dayAndHour) & hasForm(b, hourAndMinute) & hasForm(c, second))) return std::nullopt;
    if (knownDay && std::memcmp(text, dayText, 10 * sizeof(char16_t)) == 0)
        day = *knownDay;
    else if (!readDay(text, day))
        return std::nullopt;
    const int hour = digitAt(a, 3) * 10 + digitAt(b, 0);
    return quint64(day.packed()) * 1'000'000 + quint64(hour * 10'000 + twoDigitsAt(b, 2) * 100 + twoDigitsAt(c, 2));
}

}  // namespace

qint32 plainDayNumber(QStringView date)
{
    DayParts parts;
    return readPlainDay(date, parts) ? julianDayOf(parts) : 0;
}

namespace {

// The currency codes the figures of manual entries point at, each kept once for as long as the
// maker's rows are being made (entries typed in a currency mostly share a few codes).
class CurrencyCodes {
public:
    explicit CurrencyCodes(std::deque<QString>& codes) : m_codes(codes) {}

    const QString* keep(QString code)
    {
        if (m_last && *m_last == code) return m_last;
        const auto it = std::find(m_codes.begin(), m_codes.end(), code);
        m_last = it != m_codes.end() ? &*it : &m_codes.emplace_back(std::move(code));
        return m_last;
    }

private:
    std::deque<QString>& m_codes;  // never moved once kept
    const QString* m_last = nullptr;
};

}  // namespace

// Makes rows over a set of records; the records must stay where they are while the maker lives.
// A record's figures are worked out first (`manual`, `charge`); its row is then made from them
// where it is to stay (a list's new last element), with the day number the caller gave.
struct SpendingRowMaker {
    using Records = SpendingDisplayEntry::Records;
    using Card = SpendingDisplayEntry::Card;
    using Holders = SpendingDisplayEntry::Holders;
    using Hold = SpendingDisplayEntry::Hold;

    // The figures few records have, kept apart from the others; an owner of a charge's row is its
    // line's.
    using Extras = SpendingDisplayEntry::Extras;

    // What a row takes from its record, worked out where the record is read: its figures, where the
    // record and its texts lie, and where its rarer figures are kept. A quarter of a row, so a
    // list's rows can be made from these in the list's order without going back to the records.
    struct Figures {
        static constexpr quint32 noExtras = ~quint32(0);

        double amount = 0;
        const void* record = nullptr;          // the SpendingEntry, or the Transaction on line `line`
        const QString* category = nullptr;     // the record's
        const QString* subcategory = nullptr;  // the record's; none when it has none
        qint32 line = -1;                      // -1 for a manual entry
        qint32 julianDay = 0;
        quint32 extras = noExtras;  // the place of the row's extras, when it has any
        quint8 has = 0;             // which of the extras' figures the row has
        bool reimbursedPending = false;
        bool income = false;

        const QString& date() const
        {
            return line < 0 ? static_cast<const SpendingEntry*>(record)->date : static_cast<const Transaction*>(record)->date;
        }
        const std::optional<QString>& createdAt() const
        {
            return line < 0 ? static_cast<const SpendingEntry*>(record)->createdAt
                            : static_cast<const Transaction*>(record)->createdAt;
        }
    };
    static_assert(sizeof(Figures) <= 48);

    // The figures of rows being made, in the order their records are read, and their extras, which
    // the records keep for the rows.
    struct Kept {
        std::vector<Figures> figures;
        std::vector<Extras>& extras;

        // Keeps `x` as the extras of `f` when it holds any figure.
        void keep(Figures& f, const Extras& x, quint8 has)
        {
            if (!has) return;
            f.has = has;
            f.extras = quint32(extras.size());
            extras.push_back(x);
        }
    };

    // The text of an optional text, by address (which reads the value's holder, not its text).
    static const QString* textOf(const OptionalText& text) { return text ? &*text : nullptr; }

    static void manual(const SpendingEntry& e, qint32 julianDay, Valuer& valuer, CurrencyCodes& codes, Kept& kept)
    {
        SpendingValuation v = entryValuation(e, valuer);
        Figures& f = kept.figures.emplace_back();
        f.record = &e;
        f.category = &e.category;
        f.subcategory = textOf(e.subcategory);
        f.julianDay = julianDay;
        f.income = e.type == SpendingType::income;
        f.amount = v.factor * e.amount;
        f.reimbursedPending = e.type == SpendingType::expense && e.reimbursedAmount && *e.reimbursedAmount > 0 &&
                              e.reimbursedPending.value_or(false);
        Extras x;
        quint8 has = 0;
        if (e.adminFee) {
            has |= SpendingDisplayEntry::withAdminFee;
            x.adminFee = v.factor * *e.adminFee;
        }
        if (e.reimbursedAmount) {
            has |= SpendingDisplayEntry::withReimbursedAmount;
            x.reimbursedAmount = v.factor * *e.reimbursedAmount;
        }
        if (e.ownerAccountId) {
            has |= SpendingDisplayEntry::withOwnerAccountId;
            x.ownerAccountId = *e.ownerAccountId;
        }
        if (e.recordedByAccountId) {
            has |= SpendingDisplayEntry::withRecordedByAccountId;
            x.recordedByAccountId = *e.recordedByAccountId;
        }
        if (v.nativeAmount) {
            has |= SpendingDisplayEntry::withNativeAmount;
            x.nativeAmount = *v.nativeAmount;
        }
        if (v.nativeCurrency) {
            has |= SpendingDisplayEntry::withNativeCurrency;
            x.nativeCurrency = codes.keep(std::move(*v.nativeCurrency));
        }
        kept.keep(f, x, has);
    }

    // `code` is where the rows keep the line's currency (the one `currency` names).
    static void charge(const Transaction& t, qint32 line, const LineCurrency& currency, const QString* code, qint32 julianDay,
                       Valuer& valuer, Kept& kept)
    {
        const SpendingValuation v = cardValuation(t, currency, valuer);
        double net = t.amount;
        if (t.reimbursedAmount && *t.reimbursedAmount >= 0) net = std::max(0.0, t.amount - *t.reimbursedAmount);
        const double share = net / t.amount;

        Figures& f = kept.figures.emplace_back();
        f.record = &t;
        f.category = &*t.category;  // a charge that makes a row has one
        f.subcategory = textOf(t.subcategory);
        f.line = line;
        f.julianDay = julianDay;
        f.amount = v.factor * net;
        Extras x;
        quint8 has = 0;
        if (t.adminFee) {
            has |= SpendingDisplayEntry::withAdminFee;
            x.adminFee = v.factor * *t.adminFee;
        }
        if (t.reimbursedAmount && *t.reimbursedAmount > 0) {
            has |= SpendingDisplayEntry::withReimbursedAmount;
            x.reimbursedAmount = v.factor * *t.reimbursedAmount;
            f.reimbursedPending = t.reimbursedPending.value_or(false);
        }
        if (t.recordedByAccountId) {
            has |= SpendingDisplayEntry::withRecordedByAccountId;
            x.recordedByAccountId = *t.recordedByAccountId;
        }
        if (v.nativeAmount) {
            has |= SpendingDisplayEntry::withNativeAmount;
            x.nativeAmount = *v.nativeAmount * share;
        }
        if (v.nativeCurrency) {
            has |= SpendingDisplayEntry::withNativeCurrency;
            x.nativeCurrency = code;
        }
        kept.keep(f, x, has);
    }

    // Appends the row of `f` to `rows`, holding `records` through a hold already counted for it.
    static void append(QList<SpendingDisplayEntry>& rows, const Holders* records, const Card* cards, const Kept& kept,
                       const Figures& f);
    // The row of the one record `kept` holds the figures of, made with `records`, which nothing
    // else holds yet.
    static SpendingDisplayEntry only(const Records* records, const Kept& kept);
};

// What the maker hands a row it makes.
struct SpendingDisplayEntry::Made {
    const Holders* records;  // counted for the row already
    const Card* cards;       // the records' cards, by line
    const SpendingRowMaker::Figures& figures;
    const SpendingRowMaker::Extras* extras;  // the records', where the figures' extras are
};

SpendingDisplayEntry::SpendingDisplayEntry(const Made& made)
    : m_julianDay(quint32(made.figures.julianDay)),
      amount(made.figures.amount),
      m_records(Hold::adopt(made.records)),
      m_record(made.figures.record),
      m_category(made.figures.category),
      m_subcategory(made.figures.subcategory)
{
    const SpendingRowMaker::Figures& f = made.figures;
    type = f.income ? SpendingType::income : SpendingType::expense;
    reimbursedPending = f.reimbursedPending;
    if (f.line >= 0) m_card = &made.cards[f.line];
    if (!f.has) return;
    m_has = f.has;
    m_extras = made.extras + f.extras;
}

void SpendingRowMaker::append(QList<SpendingDisplayEntry>& rows, const Holders* records, const Card* cards,
                              const Kept& kept, const Figures& f)
{
    rows.emplaceBack(SpendingDisplayEntry::Made{records, cards, f, kept.extras.data()});
}

SpendingDisplayEntry SpendingRowMaker::only(const Records* records, const Kept& kept)
{
    return SpendingDisplayEntry(SpendingDisplayEntry::Made{records, records->cards.data(), kept.figures.front(), kept.extras.data()});
}

void SpendingDisplayEntry::Hold::destroy(const Holders* records)
{
    delete static_cast<const Records*>(records);
}

double rateFactor(QStringView day, const FxRates& rates, double amount, std::optional<double> ownMainAmount)
{
    return Valuer(rates).factor(day, amount, ownMainAmount);
}

SpendingValuation entryValuation(const SpendingEntry& e, const FxRates& rates)
{
    Valuer valuer(rates);
    return entryValuation(e, valuer);
}

SpendingValuation cardValuation(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    Valuer valuer(rates);
    return cardValuation(t, LineCurrency(line), valuer);
}

SpendingDisplayEntry entryRow(const SpendingEntry& entry, const FxRates& rates)
{
    auto records = std::make_unique<SpendingRowMaker::Records>();
    records->entries.append(entry);
    Valuer valuer(rates);
    CurrencyCodes codes(records->codes);
    SpendingRowMaker::Kept kept{{}, records->extras};
    const SpendingEntry& e = records->entries.constFirst();
    SpendingRowMaker::manual(e, plainDayNumber(e.date), valuer, codes, kept);
    return SpendingRowMaker::only(records.release(), kept);
}

SpendingDisplayEntry chargeRow(const Transaction& transaction, const CreditLine& line, const FxRates& rates)
{
    auto records = std::make_unique<SpendingRowMaker::Records>();
    CreditLine own = line;
    Transaction charge = transaction;
    if (!charge.category) charge.category = QString();
    own.transactions = {std::move(charge)};
    records->lines.append(std::move(own));
    const CreditLine& l = records->lines.constFirst();
    const LineCurrency currency(l);
    records->cards.push_back({&l, displayName(l), currency.code.value_or(QString())});
    Valuer valuer(rates);
    SpendingRowMaker::Kept kept{{}, records->extras};
    const Transaction& t = l.transactions.constFirst();
    SpendingRowMaker::charge(t, 0, currency, &records->cards.front().code, plainDayNumber(t.date), valuer, kept);
    return SpendingRowMaker::only(records.release(), kept);
}

bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.date() != b.date()) return a.date() > b.date();
    const QStringView ac = a.createdAt() ? QStringView(*a.createdAt()) : QStringView();
    const QStringView bc = b.createdAt() ? QStringView(*b.createdAt()) : QStringView();
    return ac > bc;
}

namespace {

// What ordering a row needs of its record, worked out once per record in stored order: the day and
// the creation stamp as numbers when they have the stored form (they then order as their texts do),
// and the place of the record's figures, where its texts are found when the numbers cannot decide.
// Small, so that sorting tens of thousands of them stays in the processor's nearer caches.
struct RowKey {
    // The kind of creation stamp, in the stamp's top two bits: none (or an empty one), one of the
    // stored form (yyyyMMddHHmmss below), or any other text.
    static constexpr quint64 numberStamp = quint64(1) << 62;
    static constexpr quint64 textStamp = quint64(2) << 62;

    quint64 stamp = 0;
    quint32 day = 0;  // yyyyMMdd, when `plainDay`
    quint32 row : 30 = 0;  // the place of the record's figures
    quint32 plainDay : 1 = 0;
    quint32 made : 1 = 0;  // whether the record makes a row

    quint64 stampKind() const { return stamp & (numberStamp | textStamp); }
};
static_assert(sizeof(RowKey) == 16);

using RowFigures = SpendingRowMaker::Figures;

// The order of the keys of one list, whose texts its figures lead to.
class RowOrder {
public:
    explicit RowOrder(const std::vector<RowFigures>& figures) : m_figures(figures) {}

    // Later creation stamp first; none counts as "" (so goes after every other). The texts are
    // compared only where the numbers cannot decide.
    bool stampIsLater(const RowKey& a, const RowKey& b) const
    {
        if (a.stampKind() == 0) return false;
        if (b.stampKind() == 0) return true;
        if (a.stampKind() == RowKey::numberStamp && b.stampKind() == RowKey::numberStamp && a.stamp != b.stamp)
            return a.stamp > b.stamp;
        return m_figures[a.row].createdAt()->compare(*m_figures[b.row].createdAt()) > 0;
    }

    // Later day first, then later creation stamp, as `newestFirst` has it.
    bool rowIsLater(const RowKey& a, const RowKey& b) const
    {
        if (a.plainDay && b.plainDay) {
            if (a.day != b.day) return a.day > b.day;
        } else if (const int c = m_figures[a.row].date().compare(m_figures[b.row].date()); c != 0) {
            return c > 0;
        }
        return stampIsLater(a, b);
    }

private:
    const std::vector<RowFigures>& m_figures;
};

// Sorts `items` stably by `offset(item)`, a number up to `range`, in passes of 16 bits: one pass
// for a range below 65,536, two below 2^32. Linear in the items, however they were ordered.
template <typename T, typename Offset>
void radixSort(std::vector<T>& items, quint64 range, Offset offset)
{
    constexpr int bits = 16;
    constexpr quint64 mask = (quint64(1) << bits) - 1;
    std::vector<quint32> start(size_t(std::min(range, mask)) + 1);
    std::vector<T> spare(items.size());
    for (int shift = 0; shift == 0 || (range >> shift) != 0; shift += bits) {
        const auto bucket = [&](const T& item) { return size_t((offset(item) >> shift) & mask); };
        std::fill(start.begin(), start.end(), 0);
        for (const T& item : items) ++start[bucket(item)];
        quint32 at = 0;
        for (quint32& s : start) at += std::exchange(s, at);
        for (const T& item : items) spare[start[bucket(item)]++] = item;
        items.swap(spare);
    }
}

// Keys whose days are all plain, later day first, equal days in the order they came. A long list
// is sorted by a radix sort on how many day numbers each lies before the latest: one pass when the
// days span less than 65,536 numbers (180 years of yyyyMMdd), two for any others.
void sortByDayDescending(std::vector<RowKey>& keys)
{
    const auto later = [](const RowKey& a, const RowKey& b) { return a.day > b.day; };
    if (keys.size() < 2048) {
        std::stable_sort(keys.begin(), keys.end(), later);
        return;
    }
    const auto [earliest, latest] =
        std::minmax_element(keys.begin(), keys.end(), [](const RowKey& a, const RowKey& b) { return a.day < b.day; });
    const quint32 first = latest->day;
    radixSort(keys, first - earliest->day, [first](const RowKey& k) { return first - k.day; });  // later first
}

// Keys in the order of `later`, stable: insertion for a short run, a merge sort for a long one.
template <typename Later>
void sortStably(std::vector<RowKey>::iterator first, std::vector<RowKey>::iterator last, Later later)
{
    if (last - first > 32) {
        std::stable_sort(first, last, later);
        return;
    }
    for (auto it = first + 1; it < last; ++it) {
        const RowKey k = *it;
        auto to = it;
        for (; to != first && later(k, *(to - 1)); --to) *to = *(to - 1);
        *to = k;
    }
}

// A run of keys of one day, later stamp first, stable: most days hold a few rows. The unstamped
// keys go last in the order they came, so they are set aside first and only the stamped ones are
// sorted (`spare` is room the caller lends for the ones set aside). Without a stamp of another
// form, those are sorted on the stamps' numbers alone and only stamps equal in their numbers are
// then put in the order of their texts.
void sortRunByStamp(std::vector<RowKey>::iterator first, std::vector<RowKey>::iterator last, const RowOrder& order,
                    std::vector<RowKey>& spare)
{
    spare.clear();
    bool anyText = false;
    auto stamped = first;
    for (auto it = first; it != last; ++it) {
        const quint64 kind = it->stampKind();
        if (kind == 0) {
            spare.push_back(*it);
        } else {
            anyText |= kind == RowKey::textStamp;
            *stamped++ = *it;
        }
    }
    std::copy(spare.begin(), spare.end(), stamped);
    if (stamped - first < 2) return;
    const auto later = [&](const RowKey& a, const RowKey& b) { return order.stampIsLater(a, b); };
    if (anyText) {
        sortStably(first, stamped, later);
        return;
    }
    sortStably(first, stamped, [](const RowKey& a, const RowKey& b) { return a.stamp > b.stamp; });
    for (auto at = first; at != stamped;) {
        auto end = at + 1;
        while (end != stamped && end->stamp == at->stamp) ++end;
        if (end - at > 1) sortStably(at, end, later);
        at = end;
    }
}

// A card's transaction, with its line and its slot in the list's stored order.
struct RecordPlace {
    const Transaction* record = nullptr;
    quint32 line = 0;
    quint32 slot = 0;
};

// The lines' transactions in the order their records lie in memory, their slots counted from
// `firstSlot`. A card's records mostly lie in its stored order (they were read one after the
// other), and then the stored order is kept; when they are scattered (records of several cards
// made in turn, records changed since), they are read by address, so that reading one brings its
// neighbours' memory along: reading in any other order waits on memory at nearly every record.
std::vector<RecordPlace> inMemoryOrder(const QList<CreditLine>& lines, quint32 firstSlot)
{
    std::vector<RecordPlace> places;
    qsizetype count = 0;
    for (const CreditLine& line : lines) count += line.transactions.size();
    places.reserve(size_t(count));
    quint32 slot = firstSlot;
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].transactions.forEachPlace([&](const Transaction& t) { places.push_back({&t, quint32(i), slot++}); });
    if (places.size() < 2) return places;
    const auto address = [](const RecordPlace& p) { return quintptr(p.record); };
    // Records close enough to share a page of memory with the one before them.
    constexpr quintptr near = 4096;
    size_t far = 0;
    quintptr lowest = address(places.front());
    quintptr highest = lowest;
    for (size_t p = 1; p < places.size(); ++p) {
        const quintptr at = address(places[p]);
        const quintptr before = address(places[p - 1]);
        far += (at > before ? at - before : before - at) >= near;
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
    }
    if (far * 8 <= places.size()) return places;
    // Sorted by address in one pass of the sort: on at least 16 bytes (records are allocated on
    // that) and on as many more as keep the numbers below 65,536. Records that still share a number
    // lie within a few hundred bytes of each other, so their order among them brings the same memory.
    const quint64 span = highest - lowest;
    const int shift = std::max(4, int(std::bit_width(span)) - 16);
    radixSort(places, span >> shift, [lowest, shift](const RecordPlace& p) { return quint64(quintptr(p.record) - lowest) >> shift; });
    return places;
}

// Asks for the memory of an object the pass will read a few records later. The records and their
// texts lie wherever they were allocated, so a pass in any order but that of their allocation
// would otherwise wait on memory at nearly every row.
template <typename T>
void fetchAhead(const T& object)
{
    const char* at = reinterpret_cast<const char*>(&object);
    for (size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(at + offset);
    __builtin_prefetch(at + sizeof(T) - 1);
}

void fetchTextsAhead(const QString& date, const std::optional<QString>& createdAt)
{
    __builtin_prefetch(date.constData());
    if (createdAt) __builtin_prefetch(createdAt->constData());
}

// How many records ahead a pass asks for memory: far enough to cover a wait on memory, near enough
// that what came is still there. A record's texts are asked for when its own memory has come.
constexpr qsizetype kAhead = 16;

}  // namespace

namespace {

// The records a list is made of: every one, or those `DisplayDays` may take.
class RecordFilter {
public:
    RecordFilter() = default;
    explicit RecordFilter(const DisplayDays& days)
        : m_days(&days), m_first(plainDayNumber(days.first)), m_last(plainDayNumber(days.last))
    {
        if (m_first == 0 || m_last == 0) m_first = m_last = 0;  // then every day of the type
    }

    bool takes(SpendingType type, const QString& date) const
    {
        if (!m_days) return true;
        if (type != m_days->type) return false;
        if (m_first == 0) return true;
        const qint32 day = plainDayNumber(date);
        return day == 0 || (day >= m_first && day <= m_last);
    }

private:
    const DisplayDays* m_days = nullptr;
    qint32 m_first = 0;
    qint32 m_last = 0;
};

QList<SpendingDisplayEntry> rowsOf(const AppData& data, const FxRates& rates, const RecordFilter& filter)
{
    // The rows point into a shared copy of the document's lists (the same storage, which a later
    // change of the document leaves alone), so making a row copies no text. Each record is read
    // once, in stored order, for the small key that orders it and the figures of its row; the keys
    // are then sorted and each row made in its place in the list from its figures. The records lie
    // wherever they were allocated, so a second walk over them in the list's order would wait on
    // memory at most rows.
    using Maker = SpendingRowMaker;
    Maker::Records* const shared = new Maker::Records;
    const Maker::Hold keep = Maker::Hold::adopt(shared);
    shared->entries = data.spendingEntries;
    shared->lines = data.creditLines;
    const Maker::Records& records = *shared;
    shared->cards.reserve(size_t(records.lines.size()));
    for (const CreditLine& line : records.lines) shared->cards.push_back({&line, {}, {}});

    // Every record has a slot in stored order (the entries, then each line's transactions): its key
    // is written there, whatever order the records are read in.
    qsizetype count = records.entries.size();
    for (const CreditLine& line : records.lines) count += line.transactions.size();
    std::vector<RowKey> keys(static_cast<size_t>(count));
    Maker::Kept kept{{}, shared->extras};  // in the order the records were read
    kept.figures.reserve(size_t(count));
    Valuer valuer(rates);
    CurrencyCodes codes(shared->codes);
    bool allPlain = true;
    // Keys the record of `slot`, whose figures come next; returns the day number its row keeps.
    const auto add = [&](size_t slot, const QString& date, const std::optional<QString>& createdAt) {
        RowKey k;  // written whole: the slots lie anywhere when the records are read by address
        k.row = quint32(kept.figures.size());
        k.made = true;
        qint32 julianDay = 0;
        DayParts day;
        const bool plain = readPlainDay(date, day);
        if (plain) {
            k.day = day.packed();
            k.plainDay = true;
            julianDay = julianDayOf(day);
        } else {
            allPlain = false;
        }
        if (createdAt && !createdAt->isEmpty()) {
            const auto stamp = packedStamp(*createdAt, QStringView(date).utf16(), plain ? &day : nullptr);
            k.stamp = stamp ? RowKey::numberStamp | *stamp : RowKey::textStamp;
        }
        keys[slot] = k;
        return julianDay;
    };
    for (qsizetype j = 0; j < records.entries.size(); ++j) {
        if (j + 2 * kAhead < records.entries.size()) fetchAhead(records.entries[j + 2 * kAhead]);
        if (j + kAhead < records.entries.size()) {
            const SpendingEntry& ahead = records.entries[j + kAhead];
            fetchTextsAhead(ahead.date, ahead.createdAt);
        }
        const SpendingEntry& e = records.entries[j];
        if (!filter.takes(e.type, e.date)) continue;
        const qint32 day = add(size_t(j), e.date, e.createdAt);
        Maker::manual(e, day, valuer, codes, kept);
    }
    std::vector<std::optional<LineCurrency>> currencies(size_t(records.lines.size()));
    const std::vector<RecordPlace> places = inMemoryOrder(records.lines, quint32(records.entries.size()));
    for (size_t p = 0; p < places.size(); ++p) {
        if (p + 2 * kAhead < places.size()) fetchAhead(*places[p + 2 * kAhead].record);
        if (p + kAhead < places.size()) {
            const Transaction& ahead = *places[p + kAhead].record;
            fetchTextsAhead(ahead.date, ahead.createdAt);
            if (ahead.category) __builtin_prefetch(ahead.category.operator->());  // a text of its own
        }
        const Transaction& t = *places[p].record;
        if (!qualifies(t) || !filter.takes(SpendingType::expense, t.date)) continue;
        const quint32 i = places[p].line;
        if (!currencies[i]) {
            currencies[i].emplace(records.lines[i]);
            shared->cards[i].name = displayName(records.lines[i]);
            shared->cards[i].code = currencies[i]->code.value_or(QString());
        }
        const qint32 day = add(places[p].slot, t.date, t.createdAt);
        Maker::charge(t, qint32(i), *currencies[i], &records.cards[i].code, day, valuer, kept);
    }
    std::erase_if(keys, [](const RowKey& k) { return !k.made; });  // the charges that make no row

    const RowOrder order(kept.figures);
    if (allPlain) {
        sortByDayDescending(keys);
        std::vector<RowKey> spare;
        for (auto run = keys.begin(); run != keys.end();) {
            const auto end = std::find_if(run + 1, keys.end(), [&](const RowKey& k) { return k.day != run->day; });
            sortRunByStamp(run, end, order, spare);
            run = end;
        }
    } else {
        std::stable_sort(keys.begin(), keys.end(), [&](const RowKey& a, const RowKey& b) { return order.rowIsLater(a, b); });
    }

    // Each row holds the records: their count goes up once for all of them, and each row made takes
    // one of those holds (making them cannot fail once the list has its room).
    QList<SpendingDisplayEntry> rows;
    rows.reserve(qsizetype(keys.size()));
    shared->count.fetch_add(qsizetype(keys.size()), std::memory_order_relaxed);
    const std::vector<RowFigures>& figures = kept.figures;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size()) fetchAhead(figures[keys[i + kAhead].row]);
        Maker::append(rows, shared, records.cards.data(), kept, figures[keys[i].row]);
    }
    return rows;
}

}  // namespace

QList<SpendingDisplayEntry> displayEntries(const AppData& data, const FxRates& rates)
{
    return rowsOf(data, rates, RecordFilter());
}

QList<SpendingDisplayEntry> displayEntries(const AppData& data, const FxRates& rates, const DisplayDays& days)
{
    return rowsOf(data, rates, RecordFilter(days));
}

QList<SpendingDisplayEntry> displayEntries(const AppData& data)
{
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    return displayEntries(data, *rates);
}

QList<CategoryTotal> categoryTotals(const QList<SpendingDisplayEntry>& rows, SpendingType type)
{
    QList<CategoryTotal> totals;
    QHash<QString, qsizetype> at;
    for (const SpendingDisplayEntry& row : rows) {
        if (row.type != type) continue;
        const auto it = at.constFind(row.category());
        if (it == at.cend()) {
            at.insert(row.category(), totals.size());
            totals.append({row.category(), row.amount});
        } else {
            totals[*it].value += row.amount;
        }
    }
    totals.removeIf([](const CategoryTotal& t) { return !(t.value > 0); });
    std::stable_sort(totals.begin(), totals.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.value > b.value; });
    return totals;
}

QList<SpendingDisplayEntry> countedEntries(const QList<SpendingDisplayEntry>& rows,
                                           const std::optional<ExcludedCategories>& excluded)
{
    if (!excluded || (excluded->expense.isEmpty() && excluded->income.isEmpty())) return rows;
    const QSet<QString> expense(excluded->expense.begin(), excluded->expense.end());
    const QSet<QString> income(excluded->income.begin(), excluded->income.end());
    QList<SpendingDisplayEntry> kept;
    kept.reserve(rows.size());
    for (const SpendingDisplayEntry& row : rows) {
        const QSet<QString>& skip = row.type == SpendingType::expense ? expense : income;
        if (!skip.contains(row.category())) kept.append(row);
    }
    return kept;
}

}  // namespace pennrook::model::spending
