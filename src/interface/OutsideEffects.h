#pragma once

#include "model/document/Asset.h"
#include "model/assets/AssetPricing.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::store {
class AppDataStore;
}

namespace pennrook::app {

// What the document operations do outside the document: pictures on the server, card details in the
// keychain, capture records and receipts, prices. Each belongs to a subsystem of its own (card art,
// the system keychain, capture automation, asset prices), which fills its part in when the
// application starts. Until then every part is a named no-op, so an operation never waits on or
// fails through a service that is not there.
struct OutsideEffects {
    // Deletes the card's own uploaded picture on the server; catalogue pictures are left alone.
    std::function<void(const std::optional<QString>& imageUrl)> deleteUploadedCardArt;
    // Deletes the card details kept on this computer for a card of a local account.
    std::function<void(const QString& cardId, const QString& localAccountKey)> deleteSecureCardDetails;
    // Drops the capture record (and its receipt image) kept for a transaction or entry id.
    std::function<void(const QString& recordId)> removeCaptureRecord;
    // Refreshes the price quotes of the symbols ("fx:USD", ...); returns when done, never fails.
    std::function<QCoro::Task<>(QList<QString> symbols)> refreshQuotes;

    // The price review: the assets whose fresh valuation differs from what is stored (with the
    // updates the user chose to ignore), the same without those, and whether new prices apply at
    // once (true) or wait for review.
    std::function<QList<model::assets::PendingUpdate>(const QList<model::Asset>&)> changedValuations;
    std::function<QList<model::assets::PendingUpdate>(const QList<model::Asset>&)> pendingUpdates;
    std::function<bool()> appliesPricesDirectly;
    // The full refresh of everything the store's document holds (forced: the server fetches afresh);
    // in direct mode the new values are written by `applyDirect`, which goes through the app's
    // operations. Returns when done, never fails (the price service keeps the failure).
    std::function<QCoro::Task<>(store::AppDataStore* store, bool force, std::function<QCoro::Task<>()> applyDirect)>
        refreshAllPrices;

    // Every part a no-op (no valuations, no refresh, prices reviewed).
    static OutsideEffects none();
};

}  // namespace pennrook::app
