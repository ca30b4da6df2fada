#include "model/admin/AdminInboxLists.h"

#include "model/admin/AdminDates.h"

namespace pennrook::model::admin {

QString adminErrorCopyText(const QString& source, const QString& message, const std::optional<QString>& createdAt,
                           const std::optional<QString>& username, const std::optional<QString>& context,
                           const std::optional<QString>& stack)
{
    QString text = u'[' + source + QStringLiteral("] ") + message;
    text += u'\n' + adminDateTimeText(createdAt, true);
    if (username) text += QStringLiteral("\nUser: @") + *username;
    const AdminContext rows = adminContext(context);
    for (const AdminContextRow& row : rows.rows) text += u'\n' + adminContextLabel(row.key) + QStringLiteral(": ") + row.value;
    if (const auto note = adminContextNote(rows)) text += u'\n' + *note;
    if (stack) text += QStringLiteral("\n\n") + *stack;
    return text;
}

}  // namespace pennrook::model::admin
