#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>

namespace pennrook::app {

// The id of a record an operation creates: a random UUID, 36 characters, upper case.
inline QString newRecordId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace pennrook::app
