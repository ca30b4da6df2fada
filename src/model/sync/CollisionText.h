#pragma once

// The collisions of a merge in the user's words: which record (its kind and name), which field (its
// label), and each side's value, as the conflict alert lists them.

#include "model/sync/DocumentMerge.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pennrook::model::sync {

struct CollisionLine {
    QString where;   // "Bill “Electricity” › Amount"
    QString mine;    // this device's value: "150,000", "deleted"
    QString theirs;  // the other device's

    // "Bill “Electricity” › Amount: here 150,000, on the other device 120,000"
    QString text() const;
    bool operator==(const CollisionLine&) const = default;
};

// Each collision, its records found in `mine` (else `theirs`, else `base`) by the ids it names.
QList<CollisionLine> collisionLines(const QList<DocumentCollision>& collisions, const AppData& base, const AppData& mine,
                                    const AppData& theirs);

// The text of a field's label and of a record kind, by the row or list key of the tables; the keys
// are "merge.field.<key>" and "merge.item.<key>".
QString fieldLabel(QStringView key);
QString itemKind(QStringView listKey);

}  // namespace pennrook::model::sync
