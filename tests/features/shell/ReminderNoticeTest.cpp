// Why a reminder's "Mark as Paid" could not be done is said over whichever screen is up (here the
// sign-in view: the usual case is nobody signed in), in plain text, once; reading it clears it.

#include "ShellTestSupport.h"

#include "features/shell/RootView.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace reminderNoticeTest {

using namespace shelltest;
using pennrook::app::ReminderNotice;

namespace {

class ReminderNoticeShown : public ShellTest {
protected:
    QMessageBox* notice() const { return window->rootView()->reminderNotice(); }
    static QLabel* informative(QMessageBox* box)
    {
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == box->informativeText()) return label;
        return nullptr;
    }
};

}  // namespace

TEST_F(ReminderNoticeShown, TheReasonShowsInPlainTextAndReadingItClearsIt)
{
    openWindow();
    ASSERT_TRUE(eventually([&] { return window->rootView()->screen() == pennrook::features::RootView::Screen::login; }));
    EXPECT_EQ(notice(), nullptr);

    model->setReminderNotice(ReminderNotice{QStringLiteral("mac.reminderNotMarkedSignedOut"), QString()});
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->text(), QStringLiteral("Couldn't mark as paid"));
    EXPECT_EQ(notice()->informativeText(),
              QStringLiteral("Nobody is signed in to Pennrook, so the reminder's payment wasn't marked. Sign in, then mark "
                             "it paid on its page."));

    // A later one replaces it; a name is the user's own text, never markup.
    model->setReminderNotice(ReminderNotice{QStringLiteral("mac.reminderNotMarkedNotSaved"), QStringLiteral("<b>Rent</b>")});
    ASSERT_TRUE(eventually([&] { return window->findChildren<QMessageBox*>().size() == 1; }));
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->informativeText(), QStringLiteral("<b>Rent</b> couldn't be marked as paid. Try again on its page."));
    QLabel* text = informative(notice());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);

    auto* ok = notice()->findChild<QPushButton*>(QStringLiteral("reminderNotice.ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(notice()->buttons().size(), 1);
    click(ok);
    EXPECT_EQ(model->reminderNotice(), std::nullopt);
    EXPECT_TRUE(eventually([&] { return notice() == nullptr; }));
}

}  // namespace reminderNoticeTest
