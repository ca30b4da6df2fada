#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::categories {

// The kinds of category that have labels, symbols and a section in the category manager. Bill
// categories exist only as the user's lists and renames in the document.
enum class CategoryKind { expense, income, asset };

// "expense", "income" or "asset": the kind's name in override keys.
QString categoryKindName(CategoryKind kind);
std::optional<CategoryKind> categoryKindFromName(const QString& name);
const QList<CategoryKind>& allCategoryKinds();

// The two languages whose names the program carries itself; every other language reads its names
// from the translation resources under the keys below.
enum class BuiltInNames { english, indonesian };

// A built-in category key with its built-in names.
struct BuiltInCategory {
    QString key;
    QString english;
    QString indonesian;
};

// The built-in keys of a kind, in the order the category manager lists them. Expense: the eleven
// everyday categories, then the four payment keys that the system puts on payment records.
const QList<BuiltInCategory>& builtInCategories(CategoryKind kind);
bool isBuiltInCategory(CategoryKind kind, const QString& key);

// The constant name maps: key (or stored raw value) to name.
const QHash<QString, QString>& categoryNames(CategoryKind kind, BuiltInNames language);
const QHash<QString, QString>& creditLineTypeNames(BuiltInNames language);
const QHash<QString, QString>& creditLineTypeShortNames(BuiltInNames language);
const QHash<QString, QString>& billFrequencyNames(BuiltInNames language);

// Prefixes of the translation keys that other languages use for these names.
QString categoryLabelPrefix(CategoryKind kind);
inline constexpr const char* creditLineTypeLabelPrefix = "categoryLabel.creditLineType.";
inline constexpr const char* creditLineTypeShortLabelPrefix = "categoryLabel.creditLineTypeShort.";
inline constexpr const char* billFrequencyLabelPrefix = "categoryLabel.billFrequency.";

}  // namespace pennrook::model::categories
