#include "settings/SettingsWindow.h"

#include "features/shell/ShellKit.h"
#include "ui/Theme.h"
#include "ui/locale/LanguageStore.h"
#include "ui/locale/Localize.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

SettingsWindow::SettingsWindow(app::AppModel& model, QWidget* parent) : QWidget(parent, Qt::Window), m_model(model)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(locale::localize(u"nav.more"));
    setWindowIcon(features::appIcon(ui::PaintContext::current()));
    resize(720, 520);
    setMinimumSize(560, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 24);
    auto* empty = new features::EmptyState(QStringLiteral("gearshape"), locale::localize(u"mac.settingsComingTitle"),
                                           locale::localize(u"mac.settingsComingBody"), this);
    column->addWidget(empty, 1);
    const auto follow = [this, empty] {
        setWindowTitle(locale::localize(u"nav.more"));
        empty->setTexts(locale::localize(u"mac.settingsComingTitle"), locale::localize(u"mac.settingsComingBody"));
        setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    };
    follow();
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, follow);
    ui::followTheme(this);
}

void SettingsWindow::open()
{
    show();
    raise();
    activateWindow();
}

void SettingsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::settings
