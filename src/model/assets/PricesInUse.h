#pragma once

#include "currency/MoneyText.h"
#include "model/document/Asset.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/Valuation.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The prices the document relies on now, as the automatic-price settings list them: which cached
// quotes, in which order, and what each row says. Pure; reads only what it is given (money text
// reads the display settings handed in).
namespace pennrook::model::assets {

// The quotes to list: the cached quotes of `symbols` (a full refresh's symbols, sorted) without
// the display currency's own rate, with the dollar rate added when US stocks are listed and the
// display currency is not the dollar, sorted by kind and then by label.
QList<Quote> quotesInUse(const QStringList& symbols, const QuoteMap& quotes, const QString& displayCode,
                         const QList<Asset>& assets);
// Currencies first, then US stocks, Indonesian stocks, crypto, gold, funds, bonds and deposits.
int quoteKindPosition(InstrumentKind kind);
// A currency's name (its code when unknown); otherwise the name of the first asset holding the
// symbol, else the quote's name, else its symbol.
QString quoteLabel(const Quote& quote, const QList<Asset>& assets);
// The tile text of a crypto symbol: a known coin's ticker, else the id's first three letters.
QString cryptoTicker(const QString& symbol);
// The tile text of a market symbol: its last ":" part before any ".", four letters at most.
QString symbolTicker(const QString& symbol);
// The text of a row's code tile.
QString quoteTileText(const Quote& quote);
// The price as the row shows it: native money for stocks, display money for rupiah prices ("/ g"
// for gold), and for a currency the rate against the display currency ("$1 = Rp16,250"), which is
// taken at its one rate (`own` where set) as money text prints it.
QString quotePriceText(const Quote& quote, const QString& displayCode, const QuoteMap& quotes, const OwnRates& own,
                       const pennrook::currency::MoneyDisplay& display);

}  // namespace pennrook::model::assets
