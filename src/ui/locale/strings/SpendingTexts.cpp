#include "ui/locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

constexpr BuiltInText kTexts[] = {
    {u"spending.incomeDepositDescription", u"Income deposit", u"Setoran pemasukan"},
    {u"spending.reimbursementDescription", u"Payback: {description}", u"Penggantian: {description}"},
    {u"spending.countAgain", u"Count again", u"Hitung lagi"},
    {u"spending.categoryFilterReset", u"Count All", u"Hitung Semua"},
};

}  // namespace

BuiltInFamily spending() { return kTexts; }

}  // namespace pennrook::locale::families
