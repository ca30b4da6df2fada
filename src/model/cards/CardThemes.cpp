/*
 * Maps a card theme to its gradient colours through a switch over lists built once, on the first
 * call. The lists are function statics returned by reference, so callers share one copy that lives
 * as long as the program.
 */
#include "model/cards/CardThemes.h"

namespace pennrook::model::cards {

const QList<QString>& cardThemeFace(CardTheme theme)
{
    static const QList<QString> graphite{QStringLiteral("#3F3F46"), QStringLiteral("#27272A"), QStringLiteral("#09090B")};
    static const QList<QString> ink{QStringLiteral("#262626"), QStringLiteral("#171717"), QStringLiteral("#000000")};
    static const QList<QString> slate{QStringLiteral("#334155"), QStringLiteral("#1E293B"), QStringLiteral("#020617")};
    static const QList<QString> olive{QStringLiteral("#44403C"), QStringLiteral("#292524"), QStringLiteral("#0C0A09")};
    static const QList<QString> clay{QStringLiteral("#374151"), QStringLiteral("#1F2937"), QStringLiteral("#030712")};
    switch (theme) {
    case CardTheme::graphite: return graphite;
    case CardTheme::ink: return ink;
    case CardTheme::slate: return slate;
    case CardTheme::olive: return olive;
    case CardTheme::clay: return clay;
    }
    // A theme value that matches no case gets the graphite face, so the returned reference is
    // valid for such a value too.
    return graphite;
}

}  // namespace pennrook::model::cards
