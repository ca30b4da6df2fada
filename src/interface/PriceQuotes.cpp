#include "interface/PriceQuotes.h"

namespace pennrook::app {

PriceQuotes::PriceQuotes(QObject* parent) : QObject(parent)
{
    // Connected first, so that anyone told of a change reads the new revision.
    connect(this, &PriceQuotes::quotesChanged, this, [this] { ++m_quotesRevision; });
}

}  // namespace pennrook::app
