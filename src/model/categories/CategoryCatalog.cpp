/*
 * Holds the built-in names of categories, credit line types and bill frequencies in English and
 * Indonesian, and serves them as ordered lists and as lookup maps. Each list is a table built once
 * on first call; the maps are derived from those lists, so a row added to a table reaches both.
 * The public functions choose a table by kind and hand out references to static data, which
 * callers may keep but cannot change.
 */
#include "model/categories/CategoryCatalog.h"

#include <mutex>

namespace pennrook::model::categories {

namespace {

using Names = QHash<QString, QString>;

// One table row as written in the source. The pointers refer to string literals, which live as
// long as the program.
struct Pair {
    const char16_t* key;
    const char16_t* english;
    const char16_t* indonesian;
};

// Copies the literals into QStrings, reading each up to its terminating zero, and keeps the row
// order, which is the order callers see.
QList<BuiltInCategory> table(std::initializer_list<Pair> rows)
{
    QList<BuiltInCategory> out;
    for (const Pair& p : rows)
        out.append({QString::fromUtf16(p.key), QString::fromUtf16(p.english), QString::fromUtf16(p.indonesian)});
    return out;
}

// Keeps one language of the rows. A key repeated within a table would leave only its last name, so
// keys must be unique in each table.
Names names(const QList<BuiltInCategory>& rows, BuiltInNames language)
{
    Names out;
    for (const BuiltInCategory& c : rows)
        out.insert(c.key, language == BuiltInNames::english ? c.english : c.indonesian);
    return out;
}

// The static local is initialised once, even when threads race for the first call, and the
// returned reference stays valid afterwards. The other row functions work the same way.
const QList<BuiltInCategory>& expenseRows()
{
    static const QList<BuiltInCategory> rows = table({
        {u"baby_kids", u"Kids", u"Anak"},
        {u"fashion_clothes", u"Fashion", u"Fashion"},
        {u"foods_groceries", u"Foods", u"Makanan"},
        {u"healthcare_insurance", u"Health", u"Kesehatan"},
        {u"housing_utilities", u"Household", u"Rumah Tangga"},
        {u"internet_data", u"Internet", u"Internet"},
        {u"social_family", u"Social Life", u"Sosial"},
        {u"subscriptions", u"Subscriptions", u"Langganan"},
        {u"tech_electronics", u"Tech", u"Teknologi"},
        {u"transportation", u"Transport", u"Transportasi"},
        {u"travel_entertainment", u"Travel", u"Liburan"},
        {u"credit_card_payment", u"Credit Card", u"Kartu Kredit"},
        {u"mortgage_payment", u"Mortgage", u"KPR"},
        {u"installment_payment", u"Installment", u"Cicilan"},
        {u"reward_redemption", u"Reward Redemption", u"Penukaran Reward"},
    });
    return rows;
}

// Keys are unique only within a kind: "investment" is also an asset key, so a lookup needs the
// kind as well as the key.
const QList<BuiltInCategory>& incomeRows()
{
    static const QList<BuiltInCategory> rows = table({
        {u"salary", u"Salary", u"Gaji"},
        {u"investment", u"Investment", u"Investasi"},
        {u"business_profit", u"Business Profit", u"Keuntungan Usaha"},
        {u"gift", u"Gift", u"Hadiah"},
    });
    return rows;
}

const QList<BuiltInCategory>& assetRows()
{
    static const QList<BuiltInCategory> rows = table({
        {u"cash", u"Cash", u"Tunai"},
        {u"savings", u"Savings", u"Tabungan"},
        {u"investment", u"Investment", u"Investasi"},
        {u"stock", u"Stock", u"Saham"},
        {u"bonds", u"Bonds", u"Obligasi"},
        {u"property", u"Property", u"Properti"},
        {u"vehicle", u"Vehicle", u"Kendaraan"},
        {u"electronic", u"Electronic", u"Elektronik"},
        {u"gadget", u"Gadget", u"Gadget"},
        {u"jewellery", u"Jewellery", u"Perhiasan"},
        {u"other", u"Other", u"Lainnya"},
    });
    return rows;
}

// These keys are the stored raw values of the line type, so a changed key would no longer match
// them.
const QList<BuiltInCategory>& creditLineTypeRows()
{
    static const QList<BuiltInCategory> rows = table({
        {u"credit_card", u"Credit Card", u"Kartu Kredit"},
        {u"debit_card", u"Debit Card", u"Kartu Debit"},
        {u"paylater", u"Paylater", u"Paylater"},
        {u"kta", u"Personal Loan", u"Pinjaman Pribadi"},
    });
    return rows;
}

// Has the same four keys as the full names; a type added to one table needs a row in the other, or
// its lookup there finds nothing.
const QList<BuiltInCategory>& creditLineTypeShortRows()
{
    static const QList<BuiltInCategory> rows = table({
        {u"credit_card", u"Credit", u"Kredit"},
        {u"debit_card", u"Debit", u"Debit"},
        {u"paylater", u"Paylater", u"Paylater"},
        {u"kta", u"Loan", u"Pinjaman"},
    });
    return rows;
}

const QList<BuiltInCategory>& billFrequencyRows()
{
    static const QList<BuiltInCategory> rows = table({
        {u"weekly", u"Weekly", u"Mingguan"},
        {u"monthly", u"Monthly", u"Bulanan"},
        {u"yearly", u"Yearly", u"Tahunan"},
    });
    return rows;
}

// Each pair of maps is built on first use and kept for the process.
const Names& pick(const QList<BuiltInCategory>& rows, BuiltInNames language, Names& english, Names& indonesian,
                  std::once_flag& once)
{
    // The flag must belong to exactly this pair of maps. Both languages are filled together, so a
    // later call for the other language finds its map ready, and call_once makes concurrent first
    // callers wait until the maps are complete.
    std::call_once(once, [&] {
        english = names(rows, BuiltInNames::english);
        indonesian = names(rows, BuiltInNames::indonesian);
    });
    return language == BuiltInNames::english ? english : indonesian;
}

}  // namespace

QString categoryKindName(CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::expense: return QStringLiteral("expense");
    case CategoryKind::income: return QStringLiteral("income");
    case CategoryKind::asset: return QStringLiteral("asset");
    }
    // Reached only by a value outside the enum; the result is a null string.
    return {};
}

// Reverses categoryKindName by trying each listed kind, so the two cannot drift apart. The match
// is exact: "income" is found, "Income" is not.
std::optional<CategoryKind> categoryKindFromName(const QString& name)
{
    for (CategoryKind k : allCategoryKinds())
        if (categoryKindName(k) == name) return k;
    return std::nullopt;
}

// The name lookup above runs over this list, so a new kind must be added here to be recognised.
const QList<CategoryKind>& allCategoryKinds()
{
    static const QList<CategoryKind> kinds{CategoryKind::expense, CategoryKind::income, CategoryKind::asset};
    return kinds;
}

const QList<BuiltInCategory>& builtInCategories(CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::expense: return expenseRows();
    case CategoryKind::income: return incomeRows();
    case CategoryKind::asset: return assetRows();
    }
    return expenseRows();
}

// Either language would do, as both maps have the same keys. "gift" is built in for income but not
// for expense.
bool isBuiltInCategory(CategoryKind kind, const QString& key)
{
    return categoryNames(kind, BuiltInNames::english).contains(key);
}

// One pair of maps and one flag for each kind, indexed by the enum's value.
const QHash<QString, QString>& categoryNames(CategoryKind kind, BuiltInNames language)
{
    static Names en[3], id[3];
    static std::once_flag once[3];
    // Relies on the kinds being numbered 0 to 2 in declaration order; a fourth kind needs larger
    // arrays above.
    const int i = int(kind);
    return pick(builtInCategories(kind), language, en[i], id[i], once[i]);
}

// Has its own maps and flag, apart from the short names, because the two tables share their keys.
const QHash<QString, QString>& creditLineTypeNames(BuiltInNames language)
{
    static Names en, id;
    static std::once_flag once;
    return pick(creditLineTypeRows(), language, en, id, once);
}

const QHash<QString, QString>& creditLineTypeShortNames(BuiltInNames language)
{
    static Names en, id;
    static std::once_flag once;
    return pick(creditLineTypeShortRows(), language, en, id, once);
}

const QHash<QString, QString>& billFrequencyNames(BuiltInNames language)
{
    static Names en, id;
    static std::once_flag once;
    return pick(billFrequencyRows(), language, en, id, once);
}

// Ends in a dot so that a category key can follow directly: expense with "travel_entertainment"
// makes "categoryLabel.expense.travel_entertainment".
QString categoryLabelPrefix(CategoryKind kind)
{
    return QStringLiteral("categoryLabel.") + categoryKindName(kind) + QLatin1Char('.');
}

}  // namespace pennrook::model::categories
