#pragma once

#include "model/document/KeptResultsOwner.h"
#include "model/document/ShownRevisions.h"
#include "ui/page/CurrencyViewContext.h"

#include <QtCore/QDate>

#include <functional>

namespace pennrook::features {

// What a view was made from, each input told by one value: the revision of what the view shows of
// the document (with the generation of the account's kept results that gave it), the revision of
// the rates and quotes, the day of its day-bound figures and the revision of how amounts, texts and
// colours show. A view keeps the one it was last made from and makes itself again when the one of
// now differs.
struct ViewInputs {
    qint64 kept = -1;
    qint64 document = 0;
    qint64 rates = 0;
    QDate day;
    qint64 display = 0;
    bool operator==(const ViewInputs&) const = default;
};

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
