#pragma once

#include "interface/Sections.h"
#include "ui/DesignTokens.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <span>

namespace pennrook::settings {

using app::SettingsSection;

// The case name; building from a raw string matches the thirteen names exactly.
QString rawValue(SettingsSection section);
std::optional<SettingsSection> sectionFromRawValue(const QString& raw);
std::span<const SettingsSection> allSections();

QString titleKey(SettingsSection section);
// The title in the current app language (read afresh on every call).
QString title(SettingsSection section);
QString icon(SettingsSection section);
const ui::AdaptiveColor& tileColor(SettingsSection section);

// The sections that can be opened while nobody is signed in.
const QList<SettingsSection>& accountSections();
// The sidebar's blocks: five while signed in (or showing demonstration data), else two.
QList<QList<SettingsSection>> sidebarGroups(bool signedIn);

}  // namespace pennrook::settings
