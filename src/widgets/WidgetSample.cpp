/*
 * Builds the invented figures that stand in when a widget has no snapshot of the user's.
 * makeSampleSnapshot derives all its days and months from one given moment and takes two words
 * from the language table, so the same arguments give the same sample. The figures are tied to
 * each other: totals match their parts, and a due refers to a card by its id. Change one and its
 * partners must follow. sampleSnapshot keeps one such sample for the life of the process.
 */
#include "widgets/WidgetSample.h"

#include "widgets/WidgetTexts.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <algorithm>
#include <array>

namespace pennrook::widgets {

using namespace Qt::StringLiterals;

namespace {

using Snapshot = shared::WidgetSnapshot;

// One pool of daily amounts: the current month takes them in order, the earlier months in a
// shuffled one. Their sum is 1592.
constexpr std::array<double, 9> kSampleDayValues{120, 86, 210, 134, 90, 180, 248, 204, 320};
// Oldest first. The last value is the net worth given below, and the step from 92190 to 97260 is
// its 5.5 percent change.
constexpr std::array<double, 6> kSampleHistoryValues{68700, 78000, 82400, 87600, 92190, 97260};

// Zero-padded, so that month texts have one fixed form and can be compared as strings.
QString sampleMonthKey(const QDate& date) { return QString::asprintf("%04d-%02d", date.year(), date.month()); }
QString sampleDayText(const QDate& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QStringList sampleHexList(std::initializer_list<const char*> hexes)
{
    QStringList out;
    for (const char* h : hexes) out.append(QString::fromLatin1(h));
    return out;
}

Snapshot::Due sampleDue(const QString& id, const QString& name, double amount, const QDate& due, const QString& kind)
{
    Snapshot::Due d;
    d.id = id;
    d.name = name;
    d.amount = amount;
    d.dueDate = sampleDayText(due);
    d.kind = kind;
    return d;
}

Snapshot::Card sampleCard(const char* id, const char* bank, const char* product, const char* last4, double limit,
                          double remaining, std::initializer_list<const char*> gradient)
{
    Snapshot::Card c;
    c.id = QString::fromLatin1(id);
    c.bankName = QString::fromLatin1(bank);
    c.productName = QString::fromLatin1(product);
    c.last4 = QString::fromLatin1(last4);
    c.limit = limit;
    c.remaining = remaining;
    c.gradient = sampleHexList(gradient);
    c.hasImage = false;
    return c;
}

}  // namespace

// Codes are matched exactly, so "pt" alone finds no row and gets the English words.
SampleNames sampleCategoryNames(const QString& lang)
{
    static const QHash<QString, SampleNames> names{
        {u"en"_s, {u"Home internet"_s, u"Food"_s}},
        {u"id"_s, {u"Internet rumah"_s, u"Makanan"_s}},
        {u"es"_s, {u"Internet en casa"_s, u"Comida"_s}},
        {u"pt-BR"_s, {u"Internet residencial"_s, u"Alimentação"_s}},
        {u"fr"_s, {u"Internet à domicile"_s, u"Alimentation"_s}},
        {u"de"_s, {u"Internet zu Hause"_s, u"Essen"_s}},
        {u"ru"_s, {u"Домашний интернет"_s, u"Еда"_s}},
        {u"ja"_s, {u"自宅のインターネット"_s, u"食費"_s}},
        {u"ko"_s, {u"집 인터넷"_s, u"식비"_s}},
        {u"zh-Hans"_s, {u"家庭宽带"_s, u"餐饮"_s}},
        {u"zh-Hant"_s, {u"家用網路"_s, u"餐飲"_s}},
        {u"hi"_s, {u"घर का इंटरनेट"_s, u"खान-पान"_s}},
        {u"ar"_s, {u"إنترنت المنزل"_s, u"الطعام"_s}},
    };
    return names.value(lang, names.value(u"en"_s));
}

Snapshot makeSampleSnapshot(const QDateTime& now, const QString& lang)
{
    const QDate today = now.date();
    const SampleNames names = sampleCategoryNames(lang);
    const QString monthKey = sampleMonthKey(today);
    // daysInMonth() is 0 for an invalid date; 31 then keeps the daily list from being empty.
    const int monthDays = today.daysInMonth() > 0 ? today.daysInMonth() : 31;

    Snapshot s;
    s.generatedAt = now;
    s.isHidden = false;
    s.lang = lang;
    s.money.symbol = QStringLiteral("$");
    s.money.showDecimals = false;

    Snapshot::Due card = sampleDue(u"1"_s, u"Citi Double Cash"_s, 125, today.addDays(3), u"card"_s);
    // Points at the sample card with id "a" below; the face colours and last digits repeat that
    // card's, so the two must change together.
    card.cardId = u"a"_s;
    card.face = sampleHexList({"#315792", "#20375D"});
    card.subtitle = u"•• 8478"_s;
    card.symbol = u"creditcard.fill"_s;
    Snapshot::Due streaming = sampleDue(u"2"_s, u"Netflix"_s, 15.99, today.addDays(5), u"bill"_s);
    streaming.face = sampleHexList({"#EA353E", "#E50914", "#670409"});
    streaming.brandId = u"netflix"_s;
    Snapshot::Due internet = sampleDue(u"3"_s, names.homeInternet, 40, today.addDays(9), u"bill"_s);
    internet.face = sampleHexList({"#3F3F46", "#27272A", "#09090B"});
    internet.symbol = u"wifi"_s;
    s.dues = {card, streaming, internet};

    // The two totals below are the sums of these rows: 10000 + 12000 + 8000 = 30000 and 8320 +
    // 10460 + 6950 = 25730.
    s.cards = {
        sampleCard("a", "Citi", "Double Cash", "8478", 10000, 8320, {"#315792", "#20375D"}),
        sampleCard("b", "Chase", "Sapphire", "5195", 12000, 10460, {"#23477C", "#152D50"}),
        sampleCard("c", "Amex", "Everyday", "6652", 8000, 6950, {"#687280", "#414953"}),
    };
    s.totalLimit = 30000;
    s.totalRemaining = 25730;

    // One entry per day of the month; days without an amount stay 0.
    QList<double> daily(monthDays, 0.0);
    // Fills the days up to today, at least one and at most nine. On the 3rd that is 120 + 86 + 210
    // = 416 spent; from the 9th on it is the full 1592.
    const int filled = std::min<int>(std::max(today.day(), 1), int(kSampleDayValues.size()));
    for (int i = 0; i < filled && i < monthDays; ++i) daily[i] = kSampleDayValues[size_t(i)];
    double spent = 0;
    for (double d : daily) spent += d;

    Snapshot::Budget budget;
    budget.total = 3000;
    budget.spent = spent;
    budget.periodStart = monthKey + u"-01"_s;
    budget.periodEnd = monthKey + QString::asprintf("-%02d", monthDays);
    s.budget = budget;

    Snapshot::Spending spending;
    spending.month = monthKey;
    spending.spent = spent;
    spending.lastMonthSpent = 1950;
    spending.topCategory = names.food;
    // Capped by the total, so that a category never exceeds the month early on: 416 on the 3rd,
    // 612 from the 5th, when 640 has been spent.
    spending.topCategoryAmount = std::min(spent, 612.0);
    spending.daily = daily;
    spending.topCategoryIcon = u"fork.knife"_s;
    Snapshot::Shade foodColor;
    foodColor.light = u"#EDA100"_s;
    foodColor.dark = u"#C98500"_s;
    spending.topCategoryColor = foodColor;
    QList<Snapshot::Spending::Month> earlier;
    // Two months back comes first, so the list runs from older to newer.
    for (int back : {2, 1}) {
        // addMonths() moves a day the target month lacks to that month's last day, so the 31st
        // still lands in the intended month.
        const QDate month = today.addMonths(-back);
        Snapshot::Spending::Month m;
        m.month = sampleMonthKey(month);
        const int days = month.daysInMonth() > 0 ? month.daysInMonth() : 30;
        const int b = back == 2 ? 2 : 1;
        // Steps of 5 through nine values meet each one once in nine days, since 5 and 9 share no
        // factor. The offset b makes the two months differ: b = 2 starts with 210, 204, 134 and b
        // = 1 with 86, 248, 210.
        for (int d = 0; d < days; ++d) m.daily.append(kSampleDayValues[size_t((5 * d + b) % 9)]);
        earlier.append(m);
    }
    spending.earlier = earlier;
    s.spending = spending;

    Snapshot::NetWorth netWorth;
    netWorth.value = 97260;
    netWorth.changePercent = 5.5;
    // 121840 - 24580 gives the net worth of 97260, and the liquid and non-liquid parts below add
    // up to the assets.
    netWorth.assets = 121840;
    netWorth.liabilities = 24580;
    netWorth.liquid = 51240;
    netWorth.nonLiquid = 70600;
    for (int position = 0; position < 6; ++position) {
        Snapshot::NetWorth::Point point;
        // Position 0 is five months ago and position 5 is the current month, one point per month
        // without gaps.
        point.month = sampleMonthKey(today.addMonths(position - 5));
        point.value = kSampleHistoryValues[size_t(position)];
        netWorth.history.append(point);
    }
    s.netWorth = netWorth;
    return s;
}

const Snapshot& sampleSnapshot()
{
    // Built once per process; a function-local static is safe when two threads ask first.
    static const Snapshot sample = makeSampleSnapshot(QDateTime::currentDateTime(), systemWidgetLanguage());
    return sample;
}

}  // namespace pennrook::widgets
