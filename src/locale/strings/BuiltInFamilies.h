#pragma once

#include "locale/BuiltInText.h"

// The built-in text families, one file each. The merge order lives in BuiltInTexts.cpp.
namespace pennrook::locale::families {

BuiltInFamily commonAndServerErrors();  // "common.", "forms.", "serverError."
BuiltInFamily navigation();             // "nav."
BuiltInFamily signIn();                 // "auth."
BuiltInFamily dashboard();              // "dashboard.annualFee"
BuiltInFamily spending();               // "spending."
BuiltInFamily cards();                  // "cards."
BuiltInFamily cardForms();              // "cards." of the card forms, gallery and list; "account.cardListRow"
BuiltInFamily bills();                  // "bills."
BuiltInFamily loans();                  // "loans."
BuiltInFamily assetsGoalsCurrencies();  // "assets.", "currency.", "goal."
BuiltInFamily accountAndSettings();     // "accent.", "account.", "cardDetails.", "startPage.", "widgets."
BuiltInFamily installments();           // "installments."
BuiltInFamily categories();             // "categories."
BuiltInFamily importAuditTransfer();    // "audit.", "csv.", "dataTransfer."
BuiltInFamily rewards();                // "rewards."
BuiltInFamily automation();             // "automation."
BuiltInFamily pricesAndTransfers();     // "assetTransfer.", "price."
BuiltInFamily notifications();          // "notifications."
BuiltInFamily onboardingAndTour();      // "onboarding.", "tour."
BuiltInFamily budget();                 // "budget."
BuiltInFamily cardInspector();          // what the card inspector shows of "spending.", "rewards.", "cardDetails."
BuiltInFamily syncMerge();              // "merge."
BuiltInForms englishCountForms();       // "key#one": English count texts for a count of one

}  // namespace pennrook::locale::families
