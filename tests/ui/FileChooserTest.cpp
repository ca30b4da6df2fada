// The app's file choosers open at the user's home, also in a program the launcher started in "/".

#include "support/TempHome.h"
#include "ui/entry/FileChooser.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace fileChooserTest {

TEST(FileChooser, OpensAtTheHomeFolderWhereverTheProgramRuns)
{
    testsupport::TempHome home;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    QWidget window;
    QFileDialog* chooser = pennrook::ui::makeFileChooser(&window, QStringLiteral("Choose"), QStringLiteral("PDF (*.pdf)"));
    QDir::setCurrent(before);
    EXPECT_EQ(chooser->directory().absolutePath(), QDir(home.path()).absolutePath());
    EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(chooser->testAttribute(Qt::WA_DeleteOnClose));
}

}  // namespace fileChooserTest
