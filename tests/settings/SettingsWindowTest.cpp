// The settings window lists the sections that exist, shows the model's section beside them, and
// stands a note in for a section that is not built yet.

#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/SubcategorySheet.h"
#include "features/shell/SidebarView.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "settings/SettingsWindow.h"
#include "support/TempHome.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using pennrook::app::SettingsSection;

namespace {

class SettingsWindowTest : public testsupport::TempHomeTest {
protected:
    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets = std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::platform::SessionKeychain keychain{secrets, QStringLiteral("tests.settings.session")};
    // Nothing here talks to the server.
    pennrook::server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    pennrook::server::SessionStore session{client};
    pennrook::app::AppModel model{client, session};
};

}  // namespace

TEST_F(SettingsWindowTest, ListsTheSectionsThatExistAndShowsTheModelsSection)
{
    model.setSettingsSection(SettingsSection::currency);
    pennrook::settings::SettingsWindow window(model);
    window.open();

    // A section that is not built yet: the note, and no row selected.
    EXPECT_EQ(window.sectionView(), nullptr);
    auto* categories = window.sectionRow(SettingsSection::categories);
    ASSERT_NE(categories, nullptr);
    EXPECT_FALSE(categories->isSelected());
    EXPECT_EQ(window.sectionRow(SettingsSection::currency), nullptr);

    // Clicking a row shows its section and tells the model.
    QTest::mouseClick(categories, Qt::LeftButton, Qt::NoModifier, categories->rect().center());
    EXPECT_EQ(model.settingsSection(), SettingsSection::categories);
    EXPECT_TRUE(categories->isSelected());
    ASSERT_NE(window.sectionView(), nullptr);
    EXPECT_NE(qobject_cast<pennrook::features::categories::CategoryManagerSettings*>(window.sectionView()), nullptr);
    EXPECT_TRUE(window.sectionView()->isVisible());

    // Another screen asking for a section (the holdings sheet's Rates button) moves the window too.
    model.setSettingsSection(SettingsSection::currency);
    EXPECT_EQ(window.sectionView(), nullptr);
    EXPECT_FALSE(categories->isSelected());
    auto* note = window.findChild<QWidget*>(QStringLiteral("settings.note"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
}
