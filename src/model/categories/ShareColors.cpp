#include "model/categories/ShareColors.h"

#include <QtCore/QSet>

namespace pennrook::model::categories {

QList<int> distinctShareColorIndices(const QList<int>& own, int paletteSize)
{
    // An index a later share has of its own stays free for it: a share that must move takes one
    // that no share has and none shows yet. With no more shares than colours there always is one.
    QSet<int> busy(own.begin(), own.end());
    QSet<int> shown;
    QList<int> result;
    result.reserve(own.size());
    for (const int index : own) {
        int chosen = index;
        if (shown.contains(index))
            for (int i = 0; i < paletteSize; ++i)
                if (!busy.contains(i)) {
                    chosen = i;
                    busy.insert(i);
                    break;
                }
        shown.insert(chosen);
        result.append(chosen);
    }
    return result;
}

}  // namespace pennrook::model::categories
