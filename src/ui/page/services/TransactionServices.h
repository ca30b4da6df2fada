#pragma once

#include "model/transactions/TransactionTarget.h"

#include <QtCore/QString>

#include <optional>

class QDialog;
class QWidget;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features {

// What the transactions area lends the others: a transaction's detail and where its receipts are.
class TransactionServices {
public:
    static constexpr const char* kName = "transactions";
    static constexpr bool kRequired = true;
    virtual ~TransactionServices() = default;

    // A transaction's detail sheet, shown.
    virtual QDialog* openDetail(app::AreaContext& app, const model::transactions::TransactionTarget& target, QWidget* parent) const = 0;
    // The active account's folder of receipt pictures; none while no account is active.
    virtual std::optional<QString> receiptsFolder() const = 0;
};

}  // namespace pennrook::features
