/*
 * Turns a change that can explain its refusal into the plain optional-returning change that the
 * document actions accept, and carries the reason around them to the caller.
 */
#include "interface/RecordSave.h"

#include "locale/Localize.h"
#include "model/document/AppData.h"

#include <memory>

namespace pennrook::app {

std::optional<QString> RecordSaveResult::message() const
{
    if (!refusal) return std::nullopt;
    return locale::localize(model::textKey(*refusal));
}

QCoro::Task<RecordSaveResult> saveOverRecord(DocumentActions& actions, RecordSaveChange change)
{
    // The change runs once, inside the commit; what it found is read after.
    auto refusal = std::make_shared<std::optional<model::SaveOverRecordError>>();
    // The callable is moved away below, so it shares ownership of the slot with this coroutine,
    // which reads it after the await.
    DocumentChange asChange = [change = std::move(change), refusal](const model::AppData& d) -> std::optional<model::AppData> {
        model::SaveOverRecord next = change(d);
        if (!next) {
            *refusal = next.error();
            return std::nullopt;
        }
        *refusal = std::nullopt;
        return std::move(*next);
    };
    const bool saved = co_await actions.applyChange(std::move(asChange));
    // Not saved and no refusal is possible too: the change succeeded but applyChange still
    // answered false.
    co_return RecordSaveResult{saved, saved ? std::nullopt : *refusal};
}

}  // namespace pennrook::app
