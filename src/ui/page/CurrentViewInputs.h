#pragma once

#include "model/document/KeptResultsOwner.h"
#include "model/document/ShownRevisions.h"
#include "ui/page/CurrencyViewContext.h"
#include "ui/page/ViewInputs.h"

#include <functional>

namespace pennrook::features {

// The inputs of `context` beside the document (whose revision is left out).
ViewInputs inputsBesideTheDocument(const CurrencyViewContext& context);

// The inputs `view` shows now, `shown` being what it shows of the document (compared by `same`);
// the account's kept results hold what it showed before.
template <typename Value, typename Same = std::equal_to<Value>>
ViewInputs viewInputs(const QObject* view, const CurrencyViewContext& context, Value shown, Same same = {})
{
    ViewInputs inputs = inputsBesideTheDocument(context);
    if (context.store) {
        model::KeptResultsOwner& kept = context.store->kept();
        inputs.kept = kept.generation();
        inputs.document = kept.of<model::ShownRevisions>().since(view, std::move(shown), std::move(same));
    }
    return inputs;
}

}  // namespace pennrook::features
