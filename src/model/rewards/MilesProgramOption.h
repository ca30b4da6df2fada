#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model::rewards {

// One of the airline miles programmes that card points can be moved to.
struct MilesProgramOption {
    QString id;  // what a card's miles programme stores as its catalogue id
    QString name;
    QString airline;

    // The twelve built-in programmes, in the order the pickers list them.
    static const QList<MilesProgramOption>& all();
    // The programme with exactly this id (case-sensitive), if any.
    static const MilesProgramOption* find(const QString& id);

    bool operator==(const MilesProgramOption&) const = default;
};

// The name of an airline or hotel programme a card's rewards move to, its id when unknown.
QString milesProgramName(const QString& catalogId);

}  // namespace pennrook::model::rewards
