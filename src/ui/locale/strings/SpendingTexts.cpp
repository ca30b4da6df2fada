#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The spending texts the document's own operations write; the spending pages add theirs here.
constexpr BuiltInText kTexts[] = {
    {u"spending.incomeDepositDescription", u"Income deposit", u"Setoran pemasukan"},
};

}  // namespace

BuiltInFamily spending() { return kTexts; }

}  // namespace pennrook::locale::families
