/*
 * Lays out one clickable row for each language of AppLanguage::allCases(), with the one in use
 * marked. The constructor reads the store's language once and builds all rows from it, asking
 * languageSecondaryText() and languageTileText() for their texts. A click only passes the row's
 * language to the store; nothing here redraws the rows afterwards. The names come from ICU's
 * locale data, put in the language that was current at construction.
 */
#include "settings/LanguageSettings.h"

#include "settings/SettingsKit.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/CodeTile.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using locale::AppLanguage;

namespace {

// A language's two letters on the leading tile of its row.
ui::CodeTile* languageTile(const QString& text, const ui::AdaptiveColor& color)
{
    auto* tile = new ui::CodeTile(text, color, ui::CodeTileLook::listRow());
    tile->setObjectName(QStringLiteral("settingsCodeTile"));
    return tile;
}

// ICU and Qt both hold UTF-16, so the units are copied without conversion. The length is passed
// because ICU's buffer need not end in a null character; the result owns its copy and may outlive
// `text`.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The check mark keeps its place when hidden, so the secondary texts of all rows line up.
class RowCheckmark : public QWidget {
public:
    RowCheckmark(bool visible, QWidget* parent = nullptr) : QWidget(parent), m_visible(visible)
    {
        setObjectName(QStringLiteral("languageCheckmark"));
        // Rounded up, so a fractional symbol size never gets a box too small for it.
        const int side = int(std::ceil(ui::symbolBoxSize(ui::scaledSize(13))));
        setFixedSize(side, side);
    }
    bool shown() const { return m_visible; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_visible) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("checkmark"), ui::scaledSize(13),
                        ui::FontWeight::semibold, ui::PaintContext::current(this).accentFill());
    }

private:
    bool m_visible;
};

}  // namespace

QString languageSecondaryText(AppLanguage language, AppLanguage current)
{
    const icu::Locale in(current.localeIdentifier().toUtf8().constData());
    // ICU writes its locale identifiers with underscores: "zh-Hans" becomes "zh_Hans".
    const QByteArray code = language.code().toUtf8().replace('-', '_');
    const icu::Locale subject(code.constData());
    icu::UnicodeString name;
    subject.getDisplayLanguage(in, name);
    // Two languages of the list that share a language (Simplified and Traditional Chinese) are
    // told apart by their script or region: "Chinesisch (Vereinfacht)", "Chinese (Traditional)".
    const auto sharesItsLanguage = [&language](AppLanguage other) {
        // Compares what stands before the first hyphen: "zh-Hans" and "zh-Hant" both give "zh".
        // The language itself is left out, as it would otherwise match in every case.
        return other != language && other.code().section(u'-', 0, 0) == language.code().section(u'-', 0, 0);
    };
    const auto others = AppLanguage::allCases();
    if (std::any_of(others.begin(), others.end(), sharesItsLanguage)) {
        name.remove();
        subject.getDisplayName(in, name);
    }
    // An empty name, a bare code or a repeat of the native name falls through to the region. With
    // the native name "Deutsch" and the region DE, German seen in German gives "Deutschland". The
    // comparison ignores case because ICU writes some names in lower case, such as "français".
    const QString languageName = fromIcu(name);
    // ICU answers with the bare code when it has no name for it.
    if (!languageName.isEmpty() && languageName != QString::fromUtf8(subject.getLanguage())
        && languageName.compare(language.nativeName(), Qt::CaseInsensitive) != 0)
        return languageName;
    const QByteArray region = language.regionCode().toUtf8();
    // A locale with a region and no language is enough for ICU to name the country.
    const icu::Locale regionLocale("", region.constData());
    icu::UnicodeString regionName;
    regionLocale.getDisplayCountry(in, regionName);
    const QString shown = fromIcu(regionName);
    return shown.isEmpty() ? language.regionCode() : shown;
}

// Codes that differ only after their second character get the same tile: "zh-Hans" and "zh-Hant"
// both show "ZH", and the secondary text tells them apart.
QString languageTileText(AppLanguage language) { return language.code().left(2).toUpper(); }

// The store is kept by reference and used on later clicks, so it must outlive this widget.
LanguageSettings::LanguageSettings(locale::LanguageStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("languageSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* page = new SettingsPage(locale::localize(u"account.language"));
    auto* group = new SettingsGroup;
    const AppLanguage current = store.language();
    const ui::AdaptiveColor accent = ui::AccentStore::shared().color();
    for (AppLanguage language : AppLanguage::allCases()) {
        const bool selected = language == current;
        auto* trailing = new QWidget;
        auto* box = new QHBoxLayout(trailing);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(T::spacing::m);
        auto* secondary = new ui::ThemedLabel(languageSecondaryText(language, current), T::typeSize::subheadline, ui::FontWeight::regular,
                                           T::inkTertiary(), ui::TextLines::single);
        secondary->setObjectName(QStringLiteral("languageSecondary"));
        box->addWidget(secondary);
        box->addWidget(new RowCheckmark(selected));
        auto* row = new SettingsRow({.title = language.nativeName(),
                                     .color = accent,
                                     .leading = languageTile(languageTileText(language),
                                                             selected ? accent : T::inkSecondary()),
                                     .trailing = trailing,
                                     .minHeight = 44,
                                     .clickable = true});
        row->setObjectName(QStringLiteral("languageRow.") + language.code());
        row->setProperty("selected", selected);
        // `language` is captured by value, since the loop variable is gone by the time of a click.
        connect(row, &SettingsRow::clicked, this, [this, language] { m_store.setLanguage(language); });
        group->addRow(row);
    }
    page->addWidget(group);
    // The layout makes this widget the parent of the page, which is then deleted with it.
    column->addWidget(page);
}

}  // namespace pennrook::settings

#include "moc_LanguageSettings.cpp"
