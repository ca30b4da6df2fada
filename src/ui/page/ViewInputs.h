#pragma once

#include <QtCore/QDate>
#include <QtCore/QtGlobal>

namespace pennrook::features {

// What a view was made from, each input told by one value: the revision of what the view shows of
// the document (with the generation of the account's kept results that gave it), the revision of
// the rates and quotes, the day of its day-bound figures and the revision of how amounts, texts and
// colours show. A view keeps the one it was last made from and makes itself again when the one of
// now differs.
struct ViewInputs {
    qint64 kept = -1;
    qint64 document = 0;
    qint64 rates = 0;
    QDate day;
    qint64 display = 0;
    bool operator==(const ViewInputs&) const = default;
};

}  // namespace pennrook::features
