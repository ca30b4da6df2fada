// The kit's confirmation before something is lost: Return and Escape, the keys pressed out of
// habit, keep everything; only the destructive button itself goes ahead.

#include "ui/controls/DeleteConfirmation.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace confirmationTest {

using namespace pennrook;

// The key goes where a person's key goes: to the control that has the focus in the box.
void press(QMessageBox* box, Qt::Key key)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, key);
}

TEST(DeleteConfirmation, ReturnAndEscapeChooseCancelAndOnlyTheButtonDeletes)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    struct Case {
        const char* name;
        std::optional<Qt::Key> key;  // none: the destructive button is clicked
        bool removes;
    };
    const Case cases[] = {{"Return", Qt::Key_Return, false}, {"Enter", Qt::Key_Enter, false},
                          {"Escape", Qt::Key_Escape, false}, {"the button", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::DeleteConfirmation ask =
            ui::makeDeleteConfirmation(&window, QStringLiteral("Delete \u201C<b>x</b>\u201D?"), QStringLiteral("<i>gone</i> for good"),
                                       QStringLiteral("Delete"));
        QPointer<QMessageBox> box(ask.box);
        QSignalSpy removed(ask.remove, &QAbstractButton::clicked);
        box->open();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->defaultButton(), box->escapeButton());
        EXPECT_NE(box->focusWidget(), static_cast<QWidget*>(ask.remove));
        if (c.key) press(box, *c.key);
        else ask.remove->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(removed.count(), c.removes ? 1 : 0);
        if (box) { EXPECT_FALSE(box->isVisible()); }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(DeleteConfirmation, TheQuestionAndItsDetailShowAsTyped)
{
    const ui::DeleteConfirmation ask =
        ui::makeDeleteConfirmation(nullptr, QStringLiteral("Delete <b>x</b>?"), QStringLiteral("<i>Ann</i> & co"), QStringLiteral("Delete"));
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        auto* label = ask.box->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    delete ask.box;
}

}  // namespace confirmationTest
