/*
 * Joins a fixed prefix and the card's id, unchecked, into one key.
 */
#include "interface/CardActions.h"

namespace pennrook::app {

QString CardActions::payEarlySourceKey(const QString& cardId)
{
    return QStringLiteral("payEarlySource.") + cardId;
}

}  // namespace pennrook::app
