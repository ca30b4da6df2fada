#pragma once

#include "interface/DocumentActions.h"
#include "model/document/SaveOverRecord.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <optional>

namespace pennrook::app {

// A form's save over a record the document already holds: the change, made from the document as
// the save finds it, answers the new document or why nothing was saved (the record is gone).
using RecordSaveChange = std::function<model::SaveOverRecord(const model::AppData&)>;

// What a save over a stored record came to.
struct RecordSaveResult {
    bool saved = false;
    // Set when the change found nothing to save over; the form keeps its sheet open and says why.
    std::optional<model::SaveOverRecordError> refusal;

    // What the form's issue line says for it, in the app's language; nothing unless refused.
    std::optional<QString> message() const;
};

// Applies `change` through `actions`; a refused change stores nothing and is answered as such.
QCoro::Task<RecordSaveResult> saveOverRecord(DocumentActions& actions, RecordSaveChange change);

}  // namespace pennrook::app
