#pragma once

#include <QtCore/QString>

namespace pennrook::features {
class Registry;
}

// What the other areas lend, as one area's tests see it. An area's test program links that area
// alone: each service no registered area provides is lent by a stand-in that answers every ask with
// a plain, empty dialog or widget named "standIn.<service>.<part>" ("standIn.cards.cardForm"), shown
// where the real part shows itself; with no record or folder where it is asked for one; and a card's
// face in the card's own colour.
// A test of the area sees its views reach the other area's part, as they do in the program, by that
// name; what the part then does is the other area's tests' to see.
namespace testsupport {

// The name a stand-in gives what it answers `part` of `service` with.
QString standInName(const char* service, const char* part);

// Provides a stand-in for every service that the areas registered so far leave unprovided.
// Registered as an area of its own, after the area under test:
//   registry.addArea(QStringLiteral("stand-ins"), testsupport::standInForTheOtherAreas);
void standInForTheOtherAreas(pennrook::features::Registry& registry);

}  // namespace testsupport
