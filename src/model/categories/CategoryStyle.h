#pragma once

#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryLooks.h"
#include "locale/AppLanguage.h"
#include "model/document/SpendingEntry.h"
#include "model/document/Transaction.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model::categories {

// A colour that follows the appearance, as two "#RRGGBB" texts; the view kit turns it into a
// drawable colour. Pure logic never holds a widget colour.
struct AdaptiveHex {
    QString light;
    QString dark;
    bool operator==(const AdaptiveHex&) const = default;
};

// The eight category colours; colour choices are stored as indices into this list, so its order
// is part of the stored data.
const QList<AdaptiveHex>& categoryPalette();
AdaptiveHex incomeColor();
AdaptiveHex expenseColor();
// Design-token colours used by card transaction rows.
AdaptiveHex bodyInkColor();
AdaptiveHex accentBlueColor();

// The palette index a key shows when nothing else decides: 64-bit FNV-1a over its UTF-8 bytes,
// modulo 8.
int categoryHash(const QString& key);
// Built-in keys with a fixed palette index (one map for every kind).
const QHash<QString, int>& defaultCategoryColorIndex();
// The built-in symbol of a key of a kind, or nullopt.
std::optional<QString> defaultCategoryIcon(CategoryKind kind, const QString& key);

// Symbol of a category: the user's choice, else the built-in symbol, else "tag.fill".
QString categoryIcon(CategoryKind kind, const QString& key, const CategoryLooks& looks);
// Palette index of a category: the user's choice (clamped to 0..7), else the built-in index, else
// the hash of the key. Colours are chosen per key, whatever the kind.
int categoryColorIndex(const QString& key, const CategoryLooks& looks);
AdaptiveHex categoryColor(const QString& key, const CategoryLooks& looks);

// The well-known subcategories of the eleven everyday expense keys, each with an English name,
// an Indonesian name and a symbol at the same position. They only help recognise a subcategory
// that the user typed; they are never added to anyone's lists.
const QHash<QString, QStringList>& defaultSubcategoryNamesEN();
const QHash<QString, QStringList>& defaultSubcategoryNamesID();
const QHash<QString, QStringList>& defaultSubcategorySymbols();
// The built-in symbol of a subcategory typed in English or Indonesian (exact spelling), or nullopt.
std::optional<QString> defaultSubcategoryIcon(const QString& categoryKey, const QString& subcategoryName);

// Whether `text` (trimmed) is the text of `textKey` in any of the application's languages, with a
// "{name}" placeholder standing for any non-blank text. Recognises the descriptions the program
// itself wrote, whatever language was active then.
bool matchesLocalizedText(const QString& textKey, const QString& text);

// The label, symbol and colour of a category of spending or income, as lists of entries show it.
struct CategoryStyle {
    QString label;
    QString systemImage;
    AdaptiveHex color;
    bool operator==(const CategoryStyle&) const = default;
};
CategoryStyle categoryStyle(SpendingType type, const QString& key, locale::AppLanguage language, const CategoryLooks& looks);

struct TransactionIcon {
    QString symbol;
    AdaptiveHex color;
    bool operator==(const TransactionIcon&) const = default;
};
// The symbol and colour of a row of a card's transaction history: its category's, else one that
// tells adjustments, payments, transfers and money coming in apart by description and sign.
TransactionIcon cardTransactionIcon(const Transaction& transaction, const CategoryLooks& looks);
// Reads ahead, each language once, the texts in every language that cardTransactionIcon recognises
// descriptions by, so that the first history drawn does not read them key by key. Safe from any
// thread; what is read already is kept.
void prepareCardTransactionIcons();

// Whether `text` is `templateText` with its one "{name}" placeholder filled by something that is
// not blank; a template without exactly one placeholder must equal the text.
bool textMatchesTemplate(const QString& templateText, const QString& text);

}  // namespace pennrook::model::categories
