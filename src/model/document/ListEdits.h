#pragma once

#include <QtCore/QList>

#include <utility>

namespace pennrook::model {

// `list` with `item` put first, in a block of exactly the size needed. A prepend on a list whose
// storage is shared with the previous document would copy it into a block twice its size; on a
// line of thousands of transactions that doubles what every new record costs.
template <class T>
QList<T> prepending(const QList<T>& list, T item)
{
    QList<T> out;
    out.reserve(list.size() + 1);
    out.append(std::move(item));
    out.append(list);
    return out;
}

}  // namespace pennrook::model
