#pragma once

namespace pennrook::features {

// Fills the transaction sheets' outside services with what the other areas already have: the card
// transaction form, the currency picker and exchange-rate sheet, the category editor, the currency
// area's rule for more than one currency, the account's receipts folder and the wallet's card
// face. The asset forms and the capture inbox's records keep their stand-ins until those areas
// exist. Called once at start, before any window opens.
void registerTransactionFormServices();

}  // namespace pennrook::features
