#pragma once

#include <expected>

namespace pennrook::model {

struct AppData;

// Why a save over a stored record stored nothing.
enum class SaveOverRecordError {
    recordDeleted,  // the record's id is no longer in the document: deleted here or on another computer
    // A part of the record was changed meanwhile (a sync, another window) in a way the form's change
    // cannot be put together with: saved, the form would undo it in silence.
    changedMeanwhile,
};

// The text key of what the form then says.
inline const char16_t* textKey(SaveOverRecordError error)
{
    return error == SaveOverRecordError::changedMeanwhile ? u"forms.changedMeanwhile" : u"forms.recordDeleted";
}

// A save over a stored record: the new document, or why nothing was saved.
using SaveOverRecord = std::expected<AppData, SaveOverRecordError>;

}  // namespace pennrook::model
