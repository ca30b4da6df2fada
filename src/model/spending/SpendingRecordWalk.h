#pragma once

// How a pass over a document's records reads them without waiting on memory at every one: in the
// order they lie in memory, asking for the memory of the records a few places ahead. Inside the
// spending model only.

#include "model/document/CreditLine.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QList>

#include <optional>
#include <vector>

namespace pennrook::model::spending {

// A card's transaction, with its line and its slot in the list's stored order.
struct RecordPlace {
    const Transaction* record = nullptr;
    quint32 line = 0;
    quint32 slot = 0;
};

// The transactions of the lines `takes` names (every line without it) in the order their records
// lie in memory, their slots counted in stored order from `firstSlot`. A card's records mostly lie
// in its stored order (they were read one after the other), and then the stored order is kept;
// when they are scattered (records of several cards made in turn, records changed since), they are
// read by address, so that reading one brings its neighbours' memory along: reading in any other
// order waits on memory at nearly every record.
std::vector<RecordPlace> inMemoryOrder(const QList<CreditLine>& lines, quint32 firstSlot,
                                       const std::vector<bool>* takes = nullptr);

// Asks for the memory of an object the pass will read a few records later. The records and their
// texts lie wherever they were allocated, so a pass in any order but that of their allocation
// would otherwise wait on memory at nearly every row.
template <typename T>
void fetchAhead(const T& object)
{
    const char* at = reinterpret_cast<const char*>(&object);
    for (size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(at + offset);
    __builtin_prefetch(at + sizeof(T) - 1);
}

inline void fetchTextsAhead(const QString& date, const std::optional<QString>& createdAt)
{
    __builtin_prefetch(date.constData());
    if (createdAt) __builtin_prefetch(createdAt->constData());
}

// How many records ahead a pass asks for memory: far enough to cover a wait on memory, near enough
// that what came is still there. A record's texts are asked for when its own memory has come.
constexpr qsizetype kAhead = 16;

}  // namespace pennrook::model::spending
