#pragma once

// One side's value of a colliding row, as the page that holds it shows it: a category by its name,
// a date in the app's form, an amount in the display currency or in the currency it was typed in,
// a rate with its per cent, a typed text in the language's own quotes, a list of rate tiers tier by
// tier. For the conflict alert's lines ("model/sync/CollisionText.h").

#include "model/sync/CollisionText.h"

#include "model/categories/CategoryCatalog.h"
#include "model/document/AppData.h"
#include "platform/CompactOptional.h"
#include "platform/JsonCodec.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <type_traits>

namespace pennrook::model::sync::collision_values {

// What a value is shown with besides itself: the looks, the record it is in.
struct ValueContext {
    const CollisionLooks* looks = nullptr;
    const BuiltInCategoryOverrides* renames = nullptr;  // the user's names of built-in categories
    categories::CategoryKind categoryKind = categories::CategoryKind::expense;
    bool billCategory = false;             // a bill's category (loan payments have their own)
    std::optional<QString> currency;       // what the record's amounts are typed in (a card's, a budget's)
    std::optional<QString> priceCurrency;  // a holding's price currency, for its prices and lots
};

QString noneText(const ValueContext& c);
QString onOffText(bool on, const ValueContext& c);
// Grouped digits, "." before a fraction: "1,250,000", "9.75".
QString numberText(double v);
QString money(double base, const ValueContext& c);
QString moneyIn(const QString& code, double amount, const ValueContext& c);
// A number of the row `row`: an amount, a rate, a count of months, or a plain number.
QString numberRowText(double v, QStringView row, const ValueContext& c);
// A text of the row `row`: a category's name, a date, or what was typed, quoted.
QString textRowText(const QString& v, QStringView row, const ValueContext& c);
// A stored choice (an enumeration's raw name) by the label its form shows where it has one.
QString choiceText(const QString& raw, QStringView row, const ValueContext& c);
// A count of months ("12 months").
QString monthsText(qint64 months, const ValueContext& c);

// The rows that hold one amount as typed, with the one of them it is named by.
bool isAmountRow(std::string_view record, QStringView row);

// One amount as it was typed: in a foreign currency, in the card's or the budget's currency, or in
// the base currency as the pages write it.
QString typedAmount(const Transaction& t, const ValueContext& c);
QString typedAmount(const SpendingEntry& e, const ValueContext& c);
QString typedAmount(const Budget& b, const ValueContext& c);
QString typedAmount(const CreditLine& l, const ValueContext& c);

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<QList<E>> : std::true_type {
    using Element = E;
};

template <class T>
concept Plain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, QString>;

template <class T>
concept Tabled = requires { platform::JsonFields<T>::fields; };

template <class T>
std::optional<QString> shownValue(const T& v, QStringView row, const ValueContext& c);

// A record without an id (a rate tier): its rows' values, those that hold one, one after another.
template <class E>
QString elementText(const E& e, const ValueContext& c)
{
    QStringList parts;
    platform::JsonFields<E>::fields.forEach([&](const auto& f) {
        const QString key = QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
        const std::optional<QString> shown = shownValue(e.*f.member, key, c);
        if (shown && !shown->isEmpty() && *shown != noneText(c)) parts.append(*shown);
    });
    return parts.join(QStringLiteral(" \u00B7 "));
}

template <class T>
std::optional<QString> shownValue(const T& v, QStringView row, const ValueContext& c)
{
    if constexpr (std::is_same_v<T, bool>) {
        return onOffText(v, c);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (platform::JsonEnum<T>) {
            for (const auto& [e, raw] : platform::JsonEnumTable<T>::entries)
                if (e == v) return choiceText(QString::fromUtf8(raw.data(), qsizetype(raw.size())), row, c);
        }
        return std::nullopt;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (row == u"months" || row == u"remainingMonths" || row == u"tenorMonths") return monthsText(qint64(v), c);
        return numberRowText(double(v), row, c);
    } else if constexpr (std::is_same_v<T, QString>) {
        return textRowText(v, row, c);
    } else if constexpr (std::is_same_v<T, platform::OptionalText> || std::is_same_v<T, platform::OptionalDouble>) {
        if (!v.has_value()) return noneText(c);
        return shownValue(*v, row, c);
    } else if constexpr (requires { typename T::value_type; v.has_value(); *v; } && !IsList<T>::value) {
        if (!v.has_value()) return noneText(c);
        return shownValue(*v, row, c);
    } else if constexpr (IsList<T>::value) {
        using E = typename IsList<T>::Element;
        if (v.isEmpty()) return noneText(c);
        QStringList items;
        if constexpr (Plain<E>) {
            for (const E& e : v)
                if (auto shown = shownValue(e, row, c)) items.append(*shown);
            return items.join(QStringLiteral(", "));
        } else if constexpr (Tabled<E> && !requires(const E& e) { e.id; }) {
            for (const E& e : v) items.append(elementText(e, c));
            return items.join(QStringLiteral("; "));
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
}

}  // namespace pennrook::model::sync::collision_values
