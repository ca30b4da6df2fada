#include "currency/FxRates.h"

#include "locale/BaseCurrency.h"

#include <algorithm>
#include <cmath>

namespace pennrook::currency {

namespace {

QStringView dayOf(QStringView day) { return day.left(10); }

// Day keys ordered as text, code unit by code unit: what QStringView::compare does for these short
// ASCII keys, inline, since every card transaction shown looks one up.
inline bool textBefore(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i];
    return a.size() < b.size();
}

std::optional<double> usable(const QHash<QString, double>& table, const QString& code)
{
    const auto it = table.constFind(code);
    if (it == table.cend() || !isUsableRate(*it)) return std::nullopt;
    return *it;
}

const QList<FxDay>* history(const QHash<QString, QList<FxDay>>& days, const QString& code)
{
    const auto it = days.constFind(code);
    return it == days.cend() || it->isEmpty() ? nullptr : &*it;
}

bool isBaseCurrency(const QString& code) { return code == locale::baseCurrencyCode(); }

// The position after the last day on or before `day` in a list ordered by date text (the text's
// upper bound). Every card transaction shown looks one up, so the place is first found by the
// days' numbers and then confirmed by text; a list or day that is not made of plain day keys (or
// whose numbers disagree with the text) falls back to the search by text. Either way the answer
// is the text's.
qsizetype upperBoundOfDay(const QList<FxDay>& list, QStringView day)
{
    if (const qint32 n = FxDay::dayNumber(day); n > 0) {
        qsizetype low = 0, high = list.size();
        while (low < high) {
            const qsizetype mid = low + (high - low) / 2;
            if (n < list[mid].number) high = mid;
            else low = mid + 1;
        }
        if ((low == 0 || !textBefore(day, list[low - 1].date)) && (low == list.size() || textBefore(day, list[low].date)))
            return low;
    }
    const auto after = std::upper_bound(list.cbegin(), list.cend(), day,
                                        [](QStringView key, const FxDay& d) { return textBefore(key, d.date); });
    return after - list.cbegin();
}

}  // namespace

qint32 FxDay::dayNumber(QStringView day)
{
    if (day.size() != 10 || day[4] != u'-' || day[7] != u'-') return 0;
    qint32 n = 0;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = day[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}

std::optional<double> FxRates::currentRate(const QString& code) const
{
    const QString c = code.toUpper();  // shares the text when it already is upper case
    if (isBaseCurrency(c)) return 1.0;
    if (const auto r = usable(own, c)) return r;
    if (const auto r = usable(today, c)) return r;
    if (const QList<FxDay>* list = history(days, c)) return list->last().rate;
    return std::nullopt;
}

std::optional<double> FxRates::rate(const QString& code, QStringView day) const { return dayRates(code).at(day); }

FxRates::DayRates FxRates::dayRates(const QString& code) const
{
    DayRates r;
    const QString c = code.toUpper();
    r.m_isIdr = isBaseCurrency(c);
    if (r.m_isIdr) return r;
    r.m_own = usable(own, c);
    r.m_today = usable(today, c);
    r.m_todayDate = todayDate;
    r.m_days = history(days, c);
    return r;
}

std::optional<double> FxRates::DayRates::at(QStringView day) const
{
    if (m_isIdr) return 1.0;
    if (m_own) return m_own;
    const QStringView d = dayOf(day);
    if (m_today && !textBefore(d, m_todayDate)) return m_today;
    if (m_days) {
        // The last day on or before d.
        if (const qsizetype after = upperBoundOfDay(*m_days, d); after > 0) return (*m_days)[after - 1].rate;
    }
    // The current rate (the own one was taken above).
    if (m_today) return m_today;
    if (m_days) return m_days->last().rate;
    return std::nullopt;
}

bool FxRates::hasRate(const QString& code, QStringView day) const
{
    const QString c = code.toUpper();
    if (isBaseCurrency(c)) return true;
    if (own.contains(c)) return true;  // whatever its value
    if (const QList<FxDay>* list = history(days, c)) return dayOf(day).compare(list->first().date) >= 0;
    return false;
}

std::optional<double> FxRates::rateChangeGain(const QHash<QString, double>& holdings, QStringView day) const
{
    QList<std::pair<QString, double>> kept;
    for (auto it = holdings.cbegin(); it != holdings.cend(); ++it)
        if (const QString c = it.key().toUpper(); c != main && *it != 0) kept.append({c, *it});
    if (kept.isEmpty()) return std::nullopt;
    if (!hasRate(main, day)) return std::nullopt;
    const auto mainNow = currentRate(main);
    const auto mainThen = rate(main, day);
    if (!mainNow || !mainThen) return std::nullopt;

    const QStringView d = dayOf(day);
    double sum = 0;
    for (const auto& [c, amount] : kept) {
        if (!isBaseCurrency(c) && !own.contains(c)) {
            const QList<FxDay>* list = history(days, c);
            if (!list || d.compare(list->first().date) < 0) return std::nullopt;
        }
        const auto now = currentRate(c);
        const auto then = rate(c, day);
        if (!now || !then) return std::nullopt;
        sum += amount * (*now / *mainNow - *then / *mainThen);
    }
    return sum;
}

void FxRates::makeDays(const QHash<QString, QHash<QString, double>>& input)
{
    QHash<QString, QList<FxDay>> out;
    out.reserve(input.size());
    for (auto it = input.cbegin(); it != input.cend(); ++it) {
        QList<FxDay> list;
        list.reserve(it->size());
        for (auto d = it->cbegin(); d != it->cend(); ++d)
            if (isUsableRate(*d)) list.append(FxDay{d.key(), *d});
        std::sort(list.begin(), list.end(), [](const FxDay& a, const FxDay& b) { return a.date < b.date; });
        out.insert(it.key(), list);
    }
    days = std::move(out);
}

QString FxRates::dayKey(const QDateTime& moment)
{
    const QDate d = moment.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

}  // namespace pennrook::currency
