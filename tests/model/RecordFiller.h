#pragma once

// A record filled in every member through its field table, for tests that walk the tables.

#include "model/document/AppData.h"
#include "model/document/DocumentFields.h"
#include "model/document/TransactionList.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <iterator>
#include <optional>
#include <type_traits>

namespace modeltest {

using pennrook::model::AppData;
using pennrook::model::GoalSource;
using pennrook::model::Transaction;
using pennrook::model::TransactionList;
using pennrook::platform::JsonEnum;
using pennrook::platform::JsonEnumTable;
using pennrook::platform::JsonFields;
using pennrook::platform::OptionalDouble;
using pennrook::platform::OptionalText;

template <class T>
concept HasFieldTable = requires { pennrook::platform::JsonFields<T>::fields; };

// Sets every member of a record, through its field table (which names every member; the build
// checks that), to distinct values that survive the trip through JSON. Optional members are all
// present, or all absent.
class RecordFiller {
public:
    explicit RecordFiller(bool optionalsPresent) : m_present(optionalsPresent) {}

    template <class T>
    T make()
    {
        T value{};
        fill(value);
        return value;
    }

    template <class T>
    void fill(T& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            v = next() % 2 == 1;
        } else if constexpr (std::is_same_v<T, qint64>) {
            v = next();
        } else if constexpr (std::is_same_v<T, double>) {
            // Whole values are written as integers, others in their shortest form: both kinds.
            const int n = next();
            v = n % 2 == 0 ? n * 1000.0 : n + 0.125;
        } else if constexpr (std::is_same_v<T, QString>) {
            v = QStringLiteral("s%1").arg(next());
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            v = QByteArrayLiteral("bytes ") + QByteArray::number(next());
        } else if constexpr (JsonEnum<T>) {
            const auto& entries = JsonEnumTable<T>::entries;
            v = entries[size_t(next()) % std::size(entries)].first;
        } else if constexpr (std::is_same_v<T, GoalSource>) {
            const int n = next();
            v = n % 3 == 0 ? GoalSource::manual()
                           : (n % 3 == 1 ? GoalSource::asset(QStringLiteral("a%1").arg(n))
                                         : GoalSource::debitCard(QStringLiteral("l%1").arg(n)));
        } else if constexpr (IsOptional<T>::value) {
            if (!m_present) {
                v.reset();
                return;
            }
            fill(v.emplace());
        } else if constexpr (std::is_same_v<T, TransactionList>) {
            v.clear();
            for (int i = 0; i < 2; ++i) v.append(make<Transaction>());
        } else if constexpr (IsList<T>::value) {
            v.resize(2);
            for (auto& element : v) fill(element);
        } else if constexpr (IsTextMap<T>::value) {
            v.clear();
            for (int i = 0; i < 2; ++i) fill(v[QStringLiteral("k%1").arg(next())]);
        } else {
            static_assert(HasFieldTable<T>, "a member type the filler does not know");
            JsonFields<T>::fields.forEach([this, &v](const auto& f) { fill(v.*f.member); });
            if constexpr (std::is_same_v<T, AppData>) {
                // What decoding would otherwise correct: the fixed base, an upper-case main
                // currency and category lists that the migration leaves alone.
                v.baseCurrency = AppData::baseCurrencyCode();
                if (v.mainCurrency) v.mainCurrency = v.mainCurrency->toUpper();
                v.customCategories.spendingVersion = 1;
                v.customCategories.assetVersion = 1;
            }
        }
    }

private:
    template <class T>
    struct IsOptional : std::bool_constant<std::is_same_v<T, OptionalText> || std::is_same_v<T, OptionalDouble>> {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsList : std::false_type {};
    template <class T>
    struct IsList<QList<T>> : std::true_type {};
    template <class T>
    struct IsTextMap : std::false_type {};
    template <class T>
    struct IsTextMap<QMap<QString, T>> : std::true_type {};

    int next() { return m_next++; }

    bool m_present;
    int m_next = 1;
};

}  // namespace modeltest
