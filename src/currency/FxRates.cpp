#include "currency/FxRates.h"

#include <algorithm>
#include <cmath>

namespace pennrook::currency {

namespace {

QStringView dayOf(QStringView day) { return day.left(10); }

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

bool isIdr(const QString& code) { return code == u"IDR"; }

}  // namespace

std::optional<double> FxRates::currentRate(const QString& code) const
{
    const QString c = code.toUpper();  // shares the text when it already is upper case
    if (isIdr(c)) return 1.0;
    if (const auto r = usable(own, c)) return r;
    if (const auto r = usable(today, c)) return r;
    if (const QList<FxDay>* list = history(days, c)) return list->last().rate;
    return std::nullopt;
}

std::optional<double> FxRates::rate(const QString& code, QStringView day) const
{
    const QString c = code.toUpper();
    if (isIdr(c)) return 1.0;
    if (const auto r = usable(own, c)) return r;
    const QStringView d = dayOf(day);
    if (d.compare(todayDate) >= 0)
        if (const auto r = usable(today, c)) return r;
    if (const QList<FxDay>* list = history(days, c)) {
        // The last day on or before d.
        const auto after = std::upper_bound(list->cbegin(), list->cend(), d,
                                            [](QStringView key, const FxDay& day) { return key.compare(day.date) < 0; });
        if (after != list->cbegin()) return std::prev(after)->rate;
    }
    return currentRate(c);
}

bool FxRates::hasRate(const QString& code, QStringView day) const
{
    const QString c = code.toUpper();
    if (isIdr(c)) return true;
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
        if (!isIdr(c) && !own.contains(c)) {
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
