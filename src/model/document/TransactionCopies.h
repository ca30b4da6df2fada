#pragma once

#include "model/document/Transaction.h"

#include <QtCore/QList>

namespace pennrook::model {

// Appends a copy of every transaction of `from` to `to`. A copy shares its texts with the original
// and takes a reference on each; a card's transactions entered among other cards' ones have those
// texts far apart on the heap, and taking the references one after another then waits on memory
// for each. They are asked for a few transactions ahead, so that copying a card of thousands of
// transactions (a rename across the card, an import in front of its history) runs at the pace of
// the copy itself.
void appendCopies(QList<Transaction>& to, const QList<Transaction>& from);

}  // namespace pennrook::model
