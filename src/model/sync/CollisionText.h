#pragma once

// The collisions of a merge in the user's words: where (the list, the record by its name and the
// field, by the labels their own pages and forms use) and each side's value, as the conflict alert
// lists them.

#include "model/sync/DocumentMerge.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <span>
#include <string_view>

namespace pennrook::model::sync {

struct CollisionLine {
    QString where;   // "Bills › Electricity › Amount"
    QString mine;    // this device's value: "150,000", "deleted"
    QString theirs;  // the other device's

    // "Bills › Electricity › Amount: here 150,000, on the other device 120,000"
    QString text() const;
    bool operator==(const CollisionLine&) const = default;
};

// Each collision, its records found in `mine` (else `theirs`, else `base`) by the ids it names.
QList<CollisionLine> collisionLines(const QList<DocumentCollision>& collisions, const AppData& base, const AppData& mine,
                                    const AppData& theirs);

// The label a row of the records' tables is shown with, by its key: the text key of the label its
// form or page uses. Every row of every record of the document has one ("id" apart: an id is how a
// record is found, never a value that differs).
struct FieldLabel {
    std::string_view row;
    const char16_t* textKey;
};
std::span<const FieldLabel> fieldLabels();
QString fieldLabel(QStringView row);

}  // namespace pennrook::model::sync
