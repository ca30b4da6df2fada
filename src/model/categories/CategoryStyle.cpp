/*
 * Chooses the symbol, colour and label of a category or card transaction from fixed tables and the
 * user's choices passed in as looks. A choice in looks comes first, then the built-in table, then
 * a fallback, so an unknown key still gets a symbol and a colour. Card transactions without a
 * usable category are recognised by their description, compared with the program's own texts in
 * its languages. The tables are built on first use and stay constant; the cache of those texts
 * does change later, and a mutex guards it. prepareCardTransactionIcons may fill that cache early,
 * but nothing depends on its having run.
 */
#include "model/categories/CategoryStyle.h"

#include "model/categories/CategoryLabels.h"
#include "locale/Localize.h"
#include "locale/StoredTexts.h"

#include <QtCore/QMutex>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace pennrook::model::categories {

namespace {

using IconMap = QHash<QString, QString>;

IconMap icons(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    IconMap out;
    for (const auto& [key, symbol] : rows) out.insert(QLatin1String(key), QLatin1String(symbol));
    return out;
}

// Each kind has its own table, so a key counts only under its kind: "salary" has a symbol as
// income but none as expense, where categoryIcon ends at "tag.fill" unless the user chose one.
const IconMap& iconMap(CategoryKind kind)
{
    static const IconMap expense = icons({
        {"baby_kids", "teddybear.fill"},
        {"fashion_clothes", "tshirt.fill"},
        {"foods_groceries", "fork.knife"},
        {"healthcare_insurance", "stethoscope"},
        {"housing_utilities", "house.fill"},
        {"internet_data", "wifi"},
        {"social_family", "person.3.fill"},
        {"subscriptions", "repeat"},
        {"tech_electronics", "tv.fill"},
        {"transportation", "car.fill"},
        {"travel_entertainment", "airplane"},
        {"credit_card_payment", "creditcard.fill"},
        {"mortgage_payment", "building.columns.fill"},
        {"installment_payment", "clock.arrow.circlepath"},
        {"reward_redemption", "seal.fill"},
    });
    static const IconMap income = icons({
        {"salary", "banknote.fill"},
        {"investment", "chart.line.uptrend.xyaxis"},
        {"business_profit", "briefcase.fill"},
        {"gift", "gift.fill"},
    });
    static const IconMap asset = icons({
        {"cash", "banknote.fill"},
        {"savings", "building.columns.fill"},
        {"investment", "chart.line.uptrend.xyaxis"},
        {"stock", "chart.bar.fill"},
        {"bonds", "doc.fill"},
        {"property", "house.fill"},
        {"vehicle", "car.fill"},
        {"electronic", "tv.fill"},
        {"gadget", "iphone"},
        {"jewellery", "sparkles"},
        {"other", "shippingbox.fill"},
    });
    switch (kind) {
    case CategoryKind::expense: return expense;
    case CategoryKind::income: return income;
    case CategoryKind::asset: return asset;
    }
    return expense;
}

struct Subcategory {
    const char16_t* english;
    const char16_t* indonesian;
    const char* symbol;
};

// Three maps with the same category keys; position i of each list describes the same subcategory,
// which is how defaultSubcategoryIcon gets from a name to its symbol.
struct SubcategoryTables {
    QHash<QString, QStringList> english, indonesian, symbols;
};

const SubcategoryTables& subcategoryTables()
{
    static const SubcategoryTables tables = [] {
        // Each area's list is copied into a vector: a list nested in a pair would refer to an array
        // that ends with this statement, and reading it afterwards crashed the optimised build.
        const std::initializer_list<std::pair<const char*, std::vector<Subcategory>>> rows = {
            {"baby_kids",
             {{u"Diapers & Wipes", u"Popok & Tisu Basah", "drop.fill"},
              {u"Baby Food & Formula", u"Susu & MPASI", "cup.and.saucer.fill"},
              {u"Toys & Books", u"Mainan & Buku", "book.fill"},
              {u"Childcare & Babysitting", u"Pengasuhan Anak", "figure.2.and.child.holdinghands"},
              {u"Kids Clothing", u"Baju Anak", "tshirt.fill"},
              {u"School Supplies", u"Perlengkapan Sekolah", "pencil.and.ruler.fill"}}},
            {"fashion_clothes",
             {{u"Clothing", u"Pakaian", "tshirt.fill"},
              {u"Shoes", u"Sepatu", "shoeprints.fill"},
              {u"Bags & Accessories", u"Tas & Aksesoris", "bag.fill"},
              {u"Laundry & Dry Cleaning", u"Laundry", "washer.fill"}}},
            {"foods_groceries",
             {{u"Groceries", u"Belanja Bulanan", "cart.fill"},
              {u"Dining Out", u"Makan di Luar", "fork.knife"},
              {u"Coffee & Snacks", u"Kopi & Jajan", "cup.and.saucer.fill"},
              {u"Food Delivery", u"Pesan Antar Makanan", "takeoutbag.and.cup.and.straw.fill"}}},
            {"healthcare_insurance",
             {{u"Doctor & Clinic", u"Dokter & Klinik", "stethoscope"},
              {u"Medicine & Pharmacy", u"Obat & Apotek", "pills.fill"},
              {u"Health Insurance", u"Asuransi Kesehatan", "cross.case.fill"},
              {u"Vitamins & Supplements", u"Vitamin & Suplemen", "cross.vial.fill"},
              {u"Personal Care", u"Perawatan Diri", "sparkles"}}},
            {"housing_utilities",
             {{u"Rent / Mortgage", u"Sewa / Cicilan Rumah", "house.fill"},
              {u"Electricity", u"Listrik", "bolt.fill"},
              {u"Water", u"Air", "drop.fill"},
              {u"Gas", u"Gas", "flame.fill"},
              {u"Home Maintenance", u"Perbaikan Rumah", "wrench.and.screwdriver.fill"},
              {u"Household Supplies", u"Perlengkapan Rumah Tangga", "basket.fill"}}},
            {"internet_data",
             {{u"Home Internet", u"Internet Rumah", "wifi"},
              {u"Mobile Data", u"Paket Data", "antenna.radiowaves.left.and.right"},
              {u"Phone Credit", u"Pulsa Telepon", "phone.fill"}}},
            {"social_family",
             {{u"Gifts & Celebrations", u"Hadiah & Perayaan", "gift.fill"},
              {u"Family Support", u"Kiriman Keluarga", "person.3.fill"},
              {u"Social Events", u"Acara Sosial", "party.popper.fill"},
              {u"Charity & Donations", u"Donasi & Amal", "heart.fill"},
              {u"Dating", u"Kencan", "wineglass.fill"}}},
            {"subscriptions",
             {{u"Video Streaming", u"Streaming Video", "tv.fill"},
              {u"Music", u"Musik", "music.note"},
              {u"Cloud Storage", u"Cloud Storage", "icloud.fill"},
              {u"News & Magazines", u"Berita & Majalah", "newspaper.fill"},
              {u"Apps & Software", u"Aplikasi & Software", "apps.iphone"}}},
            {"tech_electronics",
             {{u"Gadgets & Devices", u"Gadget & Perangkat", "iphone"},
              {u"Accessories", u"Aksesoris", "cable.connector"},
              {u"Repairs & Service", u"Servis & Perbaikan", "wrench.and.screwdriver.fill"},
              {u"Software & Apps", u"Software & Aplikasi", "apps.iphone"}}},
            {"transportation",
             {{u"Fuel", u"Bensin", "fuelpump.fill"},
              {u"Tolls", u"Tol", "road.lanes"},
              {u"Parking", u"Parkir", "parkingsign.circle.fill"},
              {u"Public Transit", u"Transportasi Umum", "bus.fill"},
              {u"Ride-Hailing", u"Ojek / Taksi Online", "car.side"},
              {u"Vehicle Maintenance", u"Servis Kendaraan", "wrench.and.screwdriver.fill"}}},
            {"travel_entertainment",
             {{u"Flights & Transport", u"Tiket & Transportasi", "airplane"},
              {u"Hotels & Lodging", u"Hotel & Penginapan", "bed.double.fill"},
              {u"Activities & Tours", u"Aktivitas & Wisata", "map.fill"},
              {u"Movies & Shows", u"Bioskop & Hiburan", "film.fill"},
              {u"Hobbies", u"Hobi", "paintpalette.fill"}}},
        };
        SubcategoryTables t;
        for (const auto& [key, subs] : rows) {
            QStringList en, id, sym;
            // One pass appends to all three lists, so their lengths and positions agree; adding to
            // one alone would shift the symbols that follow.
            for (const Subcategory& s : subs) {
                en << QString::fromUtf16(s.english);
                id << QString::fromUtf16(s.indonesian);
                sym << QLatin1String(s.symbol);
            }
            t.english.insert(QLatin1String(key), en);
            t.indonesian.insert(QLatin1String(key), id);
            t.symbols.insert(QLatin1String(key), sym);
        }
        return t;
    }();
    return tables;
}

}  // namespace

// The size counts as well as the order: categoryHash divides by it, so adding a colour can move
// keys without a built-in index to other colours.
const QList<AdaptiveHex>& categoryPalette()
{
    static const QList<AdaptiveHex> palette = {
        {QStringLiteral("#2A78D6"), QStringLiteral("#3987E5")}, {QStringLiteral("#EB6834"), QStringLiteral("#D95926")},
        {QStringLiteral("#1BAF7A"), QStringLiteral("#199E70")}, {QStringLiteral("#EDA100"), QStringLiteral("#C98500")},
        {QStringLiteral("#E87BA4"), QStringLiteral("#D55181")}, {QStringLiteral("#008300"), QStringLiteral("#008300")},
        {QStringLiteral("#4A3AA7"), QStringLiteral("#9085E9")}, {QStringLiteral("#E34948"), QStringLiteral("#E66767")},
    };
    return palette;
}

AdaptiveHex incomeColor()
{
    return {QStringLiteral("#2A78D6"), QStringLiteral("#3987E5")};
}

AdaptiveHex expenseColor()
{
    return {QStringLiteral("#D03B3B"), QStringLiteral("#E66767")};
}

AdaptiveHex bodyInkColor()
{
    return {QStringLiteral("#52514E"), QStringLiteral("#C3C2B7")};
}

// Equal in value to incomeColor, but marks payments and transfers in cardTransactionIcon, so the
// two can change apart.
AdaptiveHex accentBlueColor()
{
    return {QStringLiteral("#2A78D6"), QStringLiteral("#3987E5")};
}

// Gives a key the same index on every run, unlike qHash, whose seed may vary between processes.
// For "a" the low byte goes 0x25 ^ 0x61 = 0x44, and times 0xb3 it ends in 0x8c; the remainder by 8
// is 4.
int categoryHash(const QString& key)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (char byte : key.toUtf8()) {
        // Where char is signed, a byte of 0x80 or more would widen with its upper bits set and
        // change the hash; the cast to quint8 keeps it at 128 to 255.
        hash ^= quint64(quint8(byte));
        hash *= 0x100000001b3ULL;
    }
    return int(hash % quint64(categoryPalette().size()));
}

// Values must stay within 0 to 7, since categoryColorIndex returns them unclamped and
// categoryColor passes them to at(). "investment" exists as income and as asset and gets 2 in
// either case.
const QHash<QString, int>& defaultCategoryColorIndex()
{
    static const QHash<QString, int> indices = {
        {QStringLiteral("baby_kids"), 4},       {QStringLiteral("fashion_clothes"), 1},
        {QStringLiteral("foods_groceries"), 3}, {QStringLiteral("healthcare_insurance"), 2},
        {QStringLiteral("housing_utilities"), 0}, {QStringLiteral("internet_data"), 6},
        {QStringLiteral("social_family"), 7},   {QStringLiteral("subscriptions"), 1},
        {QStringLiteral("tech_electronics"), 0}, {QStringLiteral("transportation"), 5},
        {QStringLiteral("travel_entertainment"), 4}, {QStringLiteral("salary"), 0},
        {QStringLiteral("investment"), 2},      {QStringLiteral("business_profit"), 1},
        {QStringLiteral("gift"), 4},            {QStringLiteral("cash"), 1},
        {QStringLiteral("savings"), 0},         {QStringLiteral("stock"), 3},
        {QStringLiteral("bonds"), 6},           {QStringLiteral("property"), 0},
        {QStringLiteral("vehicle"), 7},         {QStringLiteral("electronic"), 4},
        {QStringLiteral("gadget"), 1},          {QStringLiteral("jewellery"), 7},
        {QStringLiteral("other"), 3},
    };
    return indices;
}

std::optional<QString> defaultCategoryIcon(CategoryKind kind, const QString& key)
{
    const IconMap& map = iconMap(kind);
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional(it.value());
}

QString categoryIcon(CategoryKind kind, const QString& key, const CategoryLooks& looks)
{
    if (auto chosen = looks.icon(kind, key)) return *chosen;
    return defaultCategoryIcon(kind, key).value_or(QStringLiteral("tag.fill"));
}

int categoryColorIndex(const QString& key, const CategoryLooks& looks)
{
    const int last = int(categoryPalette().size()) - 1;
    // Clamped as qint64 before narrowing: 12 becomes 7 and -3 becomes 0, while 4294967297 cut to
    // int first would pass as 1.
    if (auto chosen = looks.color(key)) return int(std::clamp<qint64>(*chosen, 0, last));
    const auto it = defaultCategoryColorIndex().constFind(key);
    if (it != defaultCategoryColorIndex().cend()) return it.value();
    return categoryHash(key);
}

AdaptiveHex categoryColor(const QString& key, const CategoryLooks& looks)
{
    return categoryPalette().at(categoryColorIndex(key, looks));
}

const QHash<QString, QStringList>& defaultSubcategoryNamesEN()
{
    return subcategoryTables().english;
}

const QHash<QString, QStringList>& defaultSubcategoryNamesID()
{
    return subcategoryTables().indonesian;
}

const QHash<QString, QStringList>& defaultSubcategorySymbols()
{
    return subcategoryTables().symbols;
}

// Finds the name's position in the English list, then in the Indonesian one, and reads the symbol
// at that position. For "transportation" and "Bensin" the English list gives -1, the Indonesian
// one 0, and the symbol at 0 is "fuelpump.fill".
std::optional<QString> defaultSubcategoryIcon(const QString& categoryKey, const QString& subcategoryName)
{
    const auto& t = subcategoryTables();
    const auto symbols = t.symbols.constFind(categoryKey);
    if (symbols == t.symbols.cend()) return std::nullopt;
    for (const auto* names : {&t.english, &t.indonesian}) {
        const qsizetype i = names->value(categoryKey).indexOf(subcategoryName);
        // The first language that holds the name decides; "Gas" is at position 3 in both, so the
        // order makes no difference there. The size check keeps at() in range should the lists
        // ever differ in length.
        if (i >= 0) return i < symbols->size() ? std::optional(symbols->at(i)) : std::nullopt;
    }
    return std::nullopt;
}

namespace {

// Every language's text of a key, built once per key and kept: a change of language never makes
// it stale.
struct LocalizedTexts {
    // Guards byKey; hold it for each access, since an insert can rehash and invalidate an iterator
    // or reference taken before.
    QMutex mutex;
    QHash<QString, QSet<QString>> byKey;
};

LocalizedTexts& localizedTexts()
{
    static LocalizedTexts texts;
    return texts;
}

// The keys a card transaction's symbol is recognised by, when it has no category.
constexpr std::array<QStringView, 5> kIconTextKeys{u"cards.balanceAdjustmentDesc", u"cards.paymentToDescription",
                                                   u"cards.fullPaymentDescription", u"cards.transferToDescription",
                                                   u"assetTransfer.toDescription"};

}  // namespace

bool matchesLocalizedText(const QString& textKey, const QString& text)
{
    LocalizedTexts& kept = localizedTexts();
    QSet<QString> texts;
    {
        QMutexLocker lock(&kept.mutex);
        auto it = kept.byKey.find(textKey);
        if (it == kept.byKey.end()) {
            // Loaded with the lock held, so a second thread asking for the same key waits instead
            // of loading it again. An empty result is kept too and not asked for again.
            const QStringList stored = locale::storedTemplates(textKey);
            it = kept.byKey.insert(textKey, QSet<QString>(stored.begin(), stored.end()));
        }
        // A copy lets the comparison run unlocked; Qt shares the data until one side changes, so
        // it costs little.
        texts = *it;
    }
    const QString trimmed = text.trimmed();
    for (const QString& t : texts)
        if (textMatchesTemplate(t, trimmed)) return true;
    return false;
}

// Works in three steps: notes the missing keys under the lock, reads them without it, then stores
// them under it again. matchesLocalizedText uses the same cache and loads on its own whatever was
// not prepared.
void prepareCardTransactionIcons()
{
    LocalizedTexts& kept = localizedTexts();
    QList<QStringView> missing;
    {
        QMutexLocker lock(&kept.mutex);
        for (const QStringView key : kIconTextKeys)
            if (!kept.byKey.contains(key.toString())) missing.append(key);
    }
    if (missing.isEmpty()) return;
    // Read without the lock, each language once for all the keys; a key another thread kept
    // meanwhile stays as it was.
    const QHash<QString, QStringList> stored = locale::storedTemplatesOfEach(missing);
    QMutexLocker lock(&kept.mutex);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!kept.byKey.contains(it.key())) kept.byKey.insert(it.key(), QSet<QString>(it->begin(), it->end()));
}

// The tests run in order and the first hit decides. An amount of -500 under "credit_card_payment"
// skips the category and, unless its description is an adjustment or a
// "cards.paymentToDescription" text, gets "checkmark"; +500 under the same category keeps the
// category's own look.
TransactionIcon cardTransactionIcon(const Transaction& t, const CategoryLooks& looks)
{
    const bool negative = t.amount < 0;
    const bool cardPayment = t.category == QLatin1String("credit_card_payment");
    if (t.category && !t.category->isEmpty() && !(negative && cardPayment))
        return {categoryIcon(CategoryKind::expense, *t.category, looks), categoryColor(*t.category, looks)};
    // Tested before the sign, since a negative amount that reaches the branch below gets a
    // checkmark or an arrow; an adjustment in either direction thus keeps "plusminus".
    if (matchesLocalizedText(QStringLiteral("cards.balanceAdjustmentDesc"), t.description))
        return {QStringLiteral("plusminus"), bodyInkColor()};
    if (matchesLocalizedText(QStringLiteral("cards.paymentToDescription"), t.description))
        return {QStringLiteral("creditcard.fill"), accentBlueColor()};
    if (negative) {
        const bool fullPayment = cardPayment || matchesLocalizedText(QStringLiteral("cards.fullPaymentDescription"), t.description);
        return {fullPayment ? QStringLiteral("checkmark") : QStringLiteral("arrow.down.left"), accentBlueColor()};
    }
    // Reached only for zero or positive amounts, so a negative row with a transfer's wording never
    // gets this arrow.
    if (matchesLocalizedText(QStringLiteral("cards.transferToDescription"), t.description)
        || matchesLocalizedText(QStringLiteral("assetTransfer.toDescription"), t.description))
        return {QStringLiteral("arrow.up.right"), accentBlueColor()};
    // Nothing recognised the row: an empty key is in no built-in table, so it gets "tag.fill" and
    // the hashed colour unless looks holds a choice for that key.
    return {categoryIcon(CategoryKind::expense, QString(), looks), categoryColor(QString(), looks)};
}

// For example, the template "To {name}." splits into "To " and "."; in "To Cash." the middle is 8
// - 3 - 1 = 4 characters, "Cash", so it matches. The comparison is case-sensitive.
bool textMatchesTemplate(const QString& templateText, const QString& text)
{
    static const QString placeholder = QStringLiteral("{name}");
    const QStringList pieces = templateText.split(placeholder);
    // n placeholders give n + 1 pieces, so 2 means exactly one; none or several fall back to plain
    // equality.
    if (pieces.size() != 2) return text == templateText;
    const QString& prefix = pieces[0];
    const QString& suffix = pieces[1];
    // The length test stops prefix and suffix from overlapping: with "ab{name}ba", the text "aba"
    // passes both other tests. The length passed to mid would then be -1, which Qt takes as up to
    // the end, and "a" would count as the name.
    if (!text.startsWith(prefix) || !text.endsWith(suffix) || text.size() <= prefix.size() + suffix.size())
        return false;
    return !QStringView(text).mid(prefix.size(), text.size() - prefix.size() - suffix.size()).trimmed().isEmpty();
}

// A type other than income is treated as expense, so the asset kind is never used here. The colour
// takes no kind: a key used for both has one colour.
CategoryStyle categoryStyle(SpendingType type, const QString& key, locale::AppLanguage language, const CategoryLooks& looks)
{
    const CategoryKind kind = type == SpendingType::income ? CategoryKind::income : CategoryKind::expense;
    return {categoryLabel(kind, key, language, looks), categoryIcon(kind, key, looks), categoryColor(key, looks)};
}

}  // namespace pennrook::model::categories
