/*
 * Walks the field tables from AppData downwards and gathers the key path of each field whose codec
 * is json::WorkedOut. The walk follows record types, not stored values, so the result is the same
 * for every document and is built once, on the first call.
 */
#include "model/document/WorkedOutFigures.h"

#include "model/document/DocumentFields.h"

#include <type_traits>

namespace pennrook::model {

namespace {

template <class T>
concept HasFieldTable = requires { platform::JsonFields<T>::fields; };

// The record a list holds, or void for anything else.
template <class T>
struct ListedRecord {
    using type = void;
};
template <class T>
struct ListedRecord<QList<T>> {
    using type = T;
};
// TransactionList does not match the QList case above, so without this line the walk would stop at
// a card's transactions.
template <>
struct ListedRecord<TransactionList> {
    using type = Transaction;
};

using Keys = std::vector<std::string_view>;

template <class Record>
void collectWorkedOut(Keys& path, std::vector<Keys>& out)
{
    platform::JsonFields<Record>::fields.forEach([&](const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        using Value = typename Field::Value;
        using Listed = typename ListedRecord<Value>::type;
        path.push_back(field.key);
        if constexpr (std::is_same_v<typename Field::ValueCodec, json::WorkedOut>)
            out.push_back(path);
        else if constexpr (HasFieldTable<Value>)
            collectWorkedOut<Value>(path, out);
        else if constexpr (HasFieldTable<Listed>)
            collectWorkedOut<Listed>(path, out);
        // Undoes the push above, so the next field of the table starts from its parent's path.
        path.pop_back();
    });
}

}  // namespace

const std::vector<Keys>& workedOutFields()
{
    static const std::vector<Keys> fields = [] {
        std::vector<Keys> out;
        Keys path;
        collectWorkedOut<AppData>(path, out);
        return out;
    }();
    return fields;
}

}  // namespace pennrook::model
