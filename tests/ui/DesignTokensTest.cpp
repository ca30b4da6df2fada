/*
 * Checks the values the interface draws with: hex parsing, design tokens, accents, the light or
 * dark scheme and the symbol drawings. Colours come as light and dark pairs, which the tests read
 * directly or resolve through a scheme. Most checks are plain lookups without state. The accent
 * store test works on its own preferences file and its own stores, while the theme test drives
 * process-wide singletons, so there the order of the calls and the state left behind matter.
 */
#include "platform/UserDefaults.h"
#include "support/TempHome.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/Symbols.h"
#include "locale/AppAppearance.h"
#include "ui/Theme.h"

#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace designTokensTest {

using namespace pennrook::ui;
using pennrook::platform::UserDefaults;

// The digits are read as one hexadecimal number whose low 24 bits are the colour. So "#ABC" is
// 0x000ABC: red 0, green 0x0A = 10, blue 0xBC = 188.
TEST(ColorFromHex, IgnoresBlanksAndHashesAndReadsUpToTheFirstNonDigit)
{
    const QColor expected(0x6B, 0x1F, 0x3A);
    for (const char* text : {"#6B1F3A", "6B1F3A", "  #6B1F3A\n", "##6B1F3A", "#6b1f3a", "#6B1F3Azz"})
        EXPECT_EQ(colorFromHex(QString::fromLatin1(text)), expected) << text;
    // With no digit before the end or the first foreign character the number is 0, which is black.
    EXPECT_EQ(colorFromHex(u""), QColor(Qt::black));
    EXPECT_EQ(colorFromHex(u"x6B1F3A"), QColor(Qt::black));
    // Three digits are one number, not a short form.
    EXPECT_EQ(colorFromHex(u"#ABC"), QColor(0, 10, 188));
}

TEST(DesignTokens, ValuesAndShareColor)
{
    namespace T = DesignTokens;
    EXPECT_EQ(T::cardSurface(), T::surface());
    EXPECT_EQ(T::inkPrimary().resolve(Scheme::light), QColor(0x0B, 0x0B, 0x0B));
    EXPECT_EQ(T::inkPrimary().resolve(Scheme::dark), QColor(Qt::white));
    EXPECT_NEAR(T::overlay16().dark.alphaF(), 0.18, 0.005);
    // rgb() leaves the alpha out, so only the base colour is compared here.
    EXPECT_EQ(T::overlay16().light.rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(T::trackFill().light.rgb(), QColor(118, 118, 128).rgb());
    EXPECT_EQ(T::chartPalette().size(), 8);
    EXPECT_EQ(T::heatRamp().size(), 4);

    // The share is held to the range 0 to 55: -5 gives the colour of 0, and 80 that of 55. In
    // between the two colours are mixed evenly, so 27.5 / 55 = 0.5 lands on the mean of their
    // channels.
    EXPECT_EQ(shareColor(-5), T::positive());
    EXPECT_EQ(shareColor(55), T::negative());
    EXPECT_EQ(shareColor(80), T::negative());
    for (Scheme s : {Scheme::light, Scheme::dark}) {
        const QColor mid = shareColor(27.5).resolve(s), a = T::positive().resolve(s), b = T::negative().resolve(s);
        EXPECT_NEAR(mid.redF(), (a.redF() + b.redF()) / 2, 0.003);
        EXPECT_NEAR(mid.greenF(), (a.greenF() + b.greenF()) / 2, 0.003);
    }
}

TEST(DesignTokens, MotionTokens)
{
    EXPECT_EQ(DesignTokens::quickEase().durationMs, 180);
    EXPECT_EQ(DesignTokens::smoothCurve().durationMs, 250);
    // Both springs start at rest and settle on their target; the one of the shorter response gets
    // there sooner.
    for (const MotionToken* token : {&DesignTokens::softSpring(), &DesignTokens::quickSpring()}) {
        const QEasingCurve spring = token->curve;
        EXPECT_DOUBLE_EQ(spring.valueForProgress(0), 0);
        EXPECT_DOUBLE_EQ(spring.valueForProgress(1), 1);
        EXPECT_NEAR(spring.valueForProgress(0.95), 1, 0.02);
    }
    // The curves take progress from 0 to 1, not time. Dividing by each token's own duration
    // compares both springs at the same moment, 150 ms after the start.
    const auto at = [](const MotionToken& m, int ms) { return m.curve.valueForProgress(double(ms) / m.durationMs); };
    EXPECT_GT(at(DesignTokens::quickSpring(), 150), at(DesignTokens::softSpring(), 150) + 0.1);
}

TEST(AccentChoice, TablesAndRawValues)
{
    EXPECT_EQ(allAccentChoices().size(), 8);
    EXPECT_EQ(accentFromRawValue(QStringLiteral("teal")), AccentChoice::teal);
    // Raw values match by exact case.
    EXPECT_FALSE(accentFromRawValue(QStringLiteral("Teal")).has_value());
    for (AccentChoice c : allAccentChoices()) {
        EXPECT_EQ(accentHeatmapShades(c).size(), 4);
        EXPECT_EQ(accentHeatmapShades(c).last(), accentColor(c));
        const AdaptiveColor ink = accentInk(c);
        EXPECT_EQ(ink.light, QColor(Qt::white));
        // Graphite alone takes dark ink in the dark scheme, where its own shade is the light grey
        // checked below.
        EXPECT_EQ(ink.dark, c == AccentChoice::graphite ? QColor(0x0B, 0x0B, 0x0B) : QColor(Qt::white));
    }
    EXPECT_EQ(accentColor(AccentChoice::graphite).dark, QColor(0xAE, 0xAE, 0xB2));
    const WidgetAccentColors teal = widgetAccent(AccentChoice::teal);
    EXPECT_EQ(teal.fill, (AccentShade{QStringLiteral("#0B666B"), QStringLiteral("#14807F")}));
    EXPECT_EQ(teal.ink, (AccentShade{QStringLiteral("#FFFFFF"), QStringLiteral("#FFFFFF")}));
    ASSERT_EQ(teal.heat.size(), 4);
    EXPECT_EQ(teal.heat.last(), teal.fill);
    EXPECT_EQ(widgetAccent(AccentChoice::graphite).ink.dark, QStringLiteral("#0B0B0B"));
}

class AccentStoreTest : public testsupport::TempHomeTest {};

TEST_F(AccentStoreTest, ReadsWritesAndSignalsOnlyRealChanges)
{
    UserDefaults defaults(home.path() + QStringLiteral("/prefs.json"));
    // A stored value that names no accent falls back to burgundy. A new store is built after each
    // write, so the result doesn't depend on a living store noticing the change.
    for (const char* stored : {"Teal", "", "nonsense"}) {
        defaults.setString(AccentStore::kPreferenceKey, QString::fromLatin1(stored));
        EXPECT_EQ(AccentStore(&defaults).choice(), AccentChoice::burgundy) << stored;
    }
    defaults.setString(AccentStore::kPreferenceKey, QStringLiteral("pink"));
    AccentStore store(&defaults);
    EXPECT_EQ(store.choice(), AccentChoice::pink);

    QSignalSpy changed(&store, &AccentStore::choiceChanged);
    QSignalSpy written(&defaults, &UserDefaults::changed);
    store.setChoice(AccentChoice::pink);
    EXPECT_EQ(changed.count(), 0);
    store.setChoice(AccentChoice::green);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(defaults.stringValue(AccentStore::kPreferenceKey), QStringLiteral("green"));
    // With the key gone, finding "green" again proves that setChoice wrote it, even though the
    // choice stayed the same and no further signal came.
    defaults.remove(AccentStore::kPreferenceKey);
    store.setChoice(AccentChoice::green);  // the same value is written again all the same
    EXPECT_EQ(defaults.stringValue(AccentStore::kPreferenceKey), QStringLiteral("green"));
    EXPECT_EQ(changed.count(), 1);
}

class ThemeTest : public testsupport::TempHomeTest {};

TEST_F(ThemeTest, TheAppearancePreferenceDecidesTheScheme)
{
    using pennrook::locale::AppAppearance;
    auto& appearance = pennrook::locale::AppAppearanceStore::shared();
    Theme& theme = Theme::shared();
    // Without a desktop portal, "System" shows light.
    appearance.setAppearance(AppAppearance::system);
    EXPECT_EQ(theme.scheme(), Scheme::light);
    // The spy starts once the scheme is already light, so it counts just the switch to dark. The
    // scheme is read straight after each call, without an event loop, so the change must arrive
    // synchronously.
    QSignalSpy changed(&theme, &Theme::schemeChanged);
    appearance.setAppearance(AppAppearance::dark);
    EXPECT_EQ(theme.scheme(), Scheme::dark);
    EXPECT_EQ(changed.count(), 1);
    // The store is shared and outlives this test, so it is left at light rather than dark.
    appearance.setAppearance(AppAppearance::light);
    EXPECT_EQ(theme.scheme(), Scheme::light);
}

TEST(Symbols, EveryTableEntryHasADrawing)
{
    for (const QString& name : symbolNames()) {
        // A size of 24 at a ratio of 2.0 makes an image of 48 by 48 pixels.
        const QImage image = symbolImage(name, 24, FontWeight::regular, Qt::red, 2.0);
        ASSERT_EQ(image.size(), QSize(48, 48)) << qPrintable(name);
        // Something was drawn, and only in the tint.
        bool inked = false;
        // The scan ends at the first pixel more than half opaque, and the hue is compared on that
        // one. Fainter edge pixels are passed over, since their colour is less exact. A grey pixel
        // would fail, as its hue is -1 and red's is 0.
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    inked = true;
                    EXPECT_EQ(QColor(image.pixel(x, y)).hue(), QColor(Qt::red).hue()) << qPrintable(name);
                }
        EXPECT_TRUE(inked) << qPrintable(name);
    }
    EXPECT_TRUE(hasSymbol(QStringLiteral("chevron.forward")));
    EXPECT_FALSE(hasSymbol(QStringLiteral("no.such.symbol")));
}

}  // namespace designTokensTest
