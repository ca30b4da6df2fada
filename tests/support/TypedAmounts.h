#pragma once

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <vector>

namespace testsupport {

// Figures of 10,000 and more put into an amount field as a user does: typed key by key, mended by
// a deletion in the middle, pasted. Each with the text the field then shows and the figure it reads.
struct TypedAmount {
    const char* what;
    std::function<void(QLineEdit*)> type;
    const char* shown;
    double value;
    bool whole = true;  // no decimals: the same in every amount field
};

inline const std::vector<TypedAmount>& typedAmounts()
{
    static const std::vector<TypedAmount> list = {
        {"10000", [](QLineEdit* f) { QTest::keyClicks(f, QStringLiteral("10000")); }, "10,000", 10'000},
        {"12345", [](QLineEdit* f) { QTest::keyClicks(f, QStringLiteral("12345")); }, "12,345", 12'345},
        {"1000000", [](QLineEdit* f) { QTest::keyClicks(f, QStringLiteral("1000000")); }, "1,000,000", 1'000'000},
        {"a decimal", [](QLineEdit* f) { QTest::keyClicks(f, QStringLiteral("10250.75")); }, "10,250.75", 10'250.75, false},
        {"a digit deleted in the middle",
         [](QLineEdit* f) {
             QTest::keyClicks(f, QStringLiteral("1234567"));
             QTest::keyClick(f, Qt::Key_Home);
             for (int i = 0; i < 4; ++i) QTest::keyClick(f, Qt::Key_Right);
             QTest::keyClick(f, Qt::Key_Backspace);
         },
         "124,567", 124'567},
        {"a paste",
         [](QLineEdit* f) {
             QApplication::clipboard()->setText(QStringLiteral("25000"));
             QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
         },
         "25,000", 25'000},
    };
    return list;
}

}  // namespace testsupport
