#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace pennrook::model {
struct AppData;
}

namespace pennrook::app {

// A change of the whole document: the new document, or nothing when it must not apply to the
// document it was handed (a record it needs has gone meanwhile).
using DocumentChange = std::function<std::optional<model::AppData>(const model::AppData&)>;

// The one way a view changes the document directly, for the edits no area operation covers.
class DocumentActions {
public:
    virtual ~DocumentActions() = default;

    // Applies `change` through the store's commit, or directly to the document in demonstration
    // mode. False when editing is not allowed, no store is bound, the change refused the document
    // it was handed, or the commit refused.
    virtual QCoro::Task<bool> applyChange(DocumentChange change) = 0;
};

}  // namespace pennrook::app
