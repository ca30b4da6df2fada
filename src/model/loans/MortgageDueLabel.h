#pragma once

#include <QtCore/QString>

namespace pennrook::model {

struct Mortgage;

namespace loans {

// "Every <weekday>" for a weekly mortgage, "Day <n>" for a monthly one.
QString mortgageDueLabel(const Mortgage& mortgage);

}  // namespace loans

}  // namespace pennrook::model
