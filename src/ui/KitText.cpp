/*
 * Repacks the named arguments as a list for locale::localize, whose result is returned unchanged.
 */
#include "ui/KitText.h"

#include "locale/Localize.h"

namespace pennrook::ui {

QString kitText(const QString& key, const QHash<QString, QString>& arguments)
{
    QList<locale::LocalizeArg> args;
    args.reserve(arguments.size());
    // Hash order is arbitrary, so each value travels with its name.
    for (auto it = arguments.begin(); it != arguments.end(); ++it) args.append({it.key(), it.value()});
    return locale::localize(key, args);
}

}  // namespace pennrook::ui
