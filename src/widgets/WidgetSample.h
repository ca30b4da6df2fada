#pragma once

#include "shared/WidgetSnapshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace pennrook::widgets {

// The placeholder every widget shows when it must be drawn without the user's own figures (a
// placeholder, the "Add widget" gallery with nothing written yet): three dues, three cards, a
// month's budget and spending with two earlier months, and six months of net worth, in dollars.
// Built once, on first use, in the system's widget language; its days are those of that moment.
const shared::WidgetSnapshot& sampleSnapshot();

// The same sample for a given moment (local time) and language.
shared::WidgetSnapshot makeSampleSnapshot(const QDateTime& now, const QString& lang);

// The two ordinary words of the sample in a widget language (English when it has no row).
struct SampleNames {
    QString homeInternet;
    QString food;
};
SampleNames sampleCategoryNames(const QString& lang);

}  // namespace pennrook::widgets
