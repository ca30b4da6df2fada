// The settings window at each of its built sections, and the account and support sheets, drawn
// with nobody signed in (the sheets show their empty forms).

#include "gallery/Gallery.h"

#include "app/AppModel.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "settings/AboutSettings.h"
#include "settings/AccountSettings.h"
#include "settings/AccountSheets.h"
#include "settings/AppearanceSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/SettingsWindow.h"
#include "ui/locale/LanguageStore.h"

namespace pennrook::gallery {

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

// The model the shots draw from, made once; no server is reached.
class World : public QObject {
public:
    static World& shared()
    {
        static World* world = new World;
        return *world;
    }
    app::AppModel& model() { return *m_model; }

private:
    World()
        : m_secrets(std::make_shared<platform::InMemorySecretStore>()),
          m_keychain(m_secrets, text("gallery.settings.session")),
          m_client(new server::APIClient(QUrl(text("http://127.0.0.1:1")), m_keychain)),
          m_session(new server::SessionStore(*m_client, {}, this)), m_model(new app::AppModel(*m_client, *m_session, this))
    {
        m_client->setParent(this);
    }
    std::shared_ptr<platform::InMemorySecretStore> m_secrets;
    platform::SessionKeychain m_keychain;
    server::APIClient* m_client;
    server::SessionStore* m_session;
    app::AppModel* m_model;
};

QWidget* windowAt(app::SettingsSection section)
{
    auto& model = World::shared().model();
    model.setSettingsSection(section);
    return new settings::SettingsWindow(model);
}

void addSettingsShots(Registry& gallery)
{
    using S = app::SettingsSection;
    const std::pair<const char*, S> sections[] = {
        {"account", S::account}, {"appearance", S::appearance}, {"language", S::language}, {"about", S::about}};
    for (const auto& [name, section] : sections) {
        const S s = section;
        gallery.addScreen(text("settings"), text("window"), text(name), {}, [s] { return windowAt(s); });
    }
    auto& model = World::shared().model();
    gallery.addScreen(text("settings"), text("edit-profile"), text("signed-out"), {},
                      [&model] { return new settings::EditProfileSheet(model); });
    gallery.addScreen(text("settings"), text("change-password"), text("empty"), {},
                      [&model] { return new settings::ChangePasswordSheet(model); });
    gallery.addScreen(text("settings"), text("delete-account"), text("empty"), {},
                      [&model] { return new settings::DeleteAccountSheet(model); });
    gallery.addScreen(text("settings"), text("support-compose"), text("feature"), {},
                      [&model] { return new settings::SupportComposeSheet(model, app::SupportKind::feature); });
}

const Registration registration(addSettingsShots);

}  // namespace

}  // namespace pennrook::gallery
