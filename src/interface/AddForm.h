#pragma once

#include "platform/JsonCodec.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// The kinds of record the application's add sheets create; the app model holds the one to present.
enum class AddForm { transaction, card, bill, asset, goal, mortgage, installment };

}  // namespace pennrook::app

template <>
struct pennrook::platform::JsonEnumTable<pennrook::app::AddForm> {
    using AddForm = pennrook::app::AddForm;
    static constexpr std::pair<AddForm, std::string_view> entries[] = {
        {AddForm::transaction, "transaction"}, {AddForm::card, "card"},
        {AddForm::bill, "bill"},               {AddForm::asset, "asset"},
        {AddForm::goal, "goal"},               {AddForm::mortgage, "mortgage"},
        {AddForm::installment, "installment"},
    };
};

namespace pennrook::app {

// Exactly these seven texts, case-sensitive.
inline std::optional<AddForm> addFormFromRaw(const QString& raw) { return platform::fromRawString<AddForm>(raw); }
inline QString rawValue(AddForm form) { return platform::rawQString(form); }

}  // namespace pennrook::app
