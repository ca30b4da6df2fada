#pragma once

// The collisions of a merge in the user's words: where (the list, the record by its name and the
// field, by the labels their own pages and forms use) and each side's value as the page that holds
// it shows it (a category by its name, a date in the app's form, an amount as it was typed, in the
// currency it was typed in), as the conflict alert lists them.

#include "model/sync/DocumentMerge.h"

#include "locale/AppLanguage.h"
#include "model/document/SyncRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace pennrook::model::sync {

// What the texts need that the documents do not hold, from the caller: the language, how the pages
// write money (the display currency and its settings), and who the other side may be.
struct CollisionLooks {
    locale::AppLanguage language{};
    // An amount kept in the base currency, as the pages write it ("Rp150,000", "$9.42"); grouped
    // digits when not given.
    std::function<QString(double)> money;
    // An amount in a currency of its own, as typed ("$50.00", "S$12.50"); the code and the digits
    // when not given.
    std::function<QString(const QString& code, double)> moneyIn;
    // The household partner, when there is one.
    std::optional<SyncPartnerRef> partner;
    // Only the partner moved the server's copy since both sides last agreed: the other side is the
    // partner throughout, not only in the partner's own records.
    bool onlyPartner = false;
};

struct CollisionLine {
    QString where;   // "Bills › Electricity › Amount"
    QString mine;    // this device's value: "Rp150,000", "deleted"
    QString theirs;  // the other side's
    QString partner;  // the partner's name, when the other side is the partner
    bool notOnServer = false;  // a record in doubt: this device holds it, the server's copy does not
    locale::AppLanguage language{};

    // "Bills › Electricity › Amount: here Rp150,000, on the other device Rp120,000"
    QString text() const;
    bool operator==(const CollisionLine&) const = default;
};

// Each collision, its records found in `mine` (else `theirs`, else `base`) by the ids it names. The
// rows of one amount as typed (an amount in the base currency beside the one typed in a card's or a
// foreign currency) give one line.
QList<CollisionLine> collisionLines(const QList<DocumentCollision>& collisions, const AppData& base, const AppData& mine,
                                    const AppData& theirs, const CollisionLooks& looks = {});

// The label a row of the records' tables is shown with, by its key: the text key of the label its
// form or page uses. Every row of every record of the document has one ("id" apart: an id is how a
// record is found, never a value that differs).
struct FieldLabel {
    std::string_view row;
    const char16_t* textKey;
};
std::span<const FieldLabel> fieldLabels();
QString fieldLabel(QStringView row, locale::AppLanguage language);
QString fieldLabel(QStringView row);

}  // namespace pennrook::model::sync
