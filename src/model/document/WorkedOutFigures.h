#pragma once

// The figures the app works out from other records and keeps in the document: a day's net worth and
// what each asset category held, a plain holding's value raised by every transfer into it, units
// replayed from a holding's lots, a goal's saved amount grown by every addition, a wallet's limit
// set to its balance plus what it spent. Each is a sum of values the document holds, so however
// many of them there are it may pass the bound that every one of those values keeps: a document
// whose records each pass would otherwise fail its own check through a figure nobody typed. So are
// the conversions and redemptions: a charge's amount in its card's currency, an entry's or a
// budget's amount in the currency it was switched to, the miles a redemption gave. Each is an
// entered value divided by a rate, and a rate below one takes it past that bound (Rp 1e15 at 0.64
// IDR per dong is 1.5625e15 dong).
//
// Such a field says so where its key is declared, with the codec below in its record's table
// (RecordFields.h); the document check reads the fields from the tables (`workedOutFields`), so a
// figure added later is judged as one the moment its row says it is. The check asks of it only
// what the file can hold (a finite number) and keeps the bound for what a person, a device or a
// file entered.

#include "platform/JsonCodec.h"

#include <string_view>
#include <vector>

namespace pennrook::model {

namespace json {

// A number worked out from other records: written and read as any number.
struct WorkedOut : platform::JsonCodec<double> {};

}  // namespace json

// Every worked-out field of the document, each as the keys that lead to it from the top, a list's
// elements counting as the list ({"netWorthHistory", "value"}; {"creditLines", "totalLimit"}).
const std::vector<std::vector<std::string_view>>& workedOutFields();

}  // namespace pennrook::model
