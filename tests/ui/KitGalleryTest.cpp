// Renders every component of the kit in the light and the dark appearance into PNG files under
// the build folder (ui-kit-gallery/), so a person can look at the whole kit at once. It checks only
// that each picture was made at its size; behaviour has its own tests.

#include "support/TempHome.h"
#include "support/TestPaths.h"
#include "ui/Accent.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/locale/AppAppearance.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace pennrook::ui;
using pennrook::locale::AppAppearance;
using pennrook::locale::AppAppearanceStore;

namespace {

constexpr double kPixelRatio = 2.0;

// A page-coloured backdrop with a margin around the component, as it would sit on a page.
class Backdrop : public QWidget {
public:
    explicit Backdrop(const AdaptiveColor& color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::shared().color(m_color));
    }

private:
    AdaptiveColor m_color;
};

QString galleryDir()
{
    const QString dir = testsupport::buildDir() + QStringLiteral("/ui-kit-gallery");
    QDir().mkpath(dir);
    return dir;
}

void settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Builds the component afresh for each appearance, renders it at twice the pixel ratio and checks
// the picture's size.
void renderBoth(const QString& name, QSize size, const std::function<QWidget*()>& make,
                const AdaptiveColor& background = DesignTokens::pageBackground())
{
    for (AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        AppAppearanceStore::shared().setAppearance(appearance);
        Backdrop backdrop(background);
        backdrop.setAttribute(Qt::WA_DontShowOnScreen);
        auto* column = new QVBoxLayout(&backdrop);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(make());
        column->addStretch(1);
        backdrop.setFixedSize(size);
        backdrop.show();
        settle();
        QImage image(size * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(kPixelRatio);
        image.fill(Qt::transparent);
        backdrop.render(&image);
        const QString file = galleryDir() + QLatin1Char('/') + name +
                             (appearance == AppAppearance::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        ASSERT_TRUE(image.save(file)) << qPrintable(file);
        EXPECT_EQ(QImage(file).size(), size * kPixelRatio) << qPrintable(file);
    }
}

QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 10)
{
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : widgets) layout->addWidget(child, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return w;
}

QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 12)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : widgets) layout->addWidget(child);
    return w;
}

class KitGallery : public testsupport::TempHomeTest {
protected:
    void SetUp() override { Theme::shared().applyToApplication(); }
};

}  // namespace

TEST_F(KitGallery, GlassControls)
{
    renderBoth(QStringLiteral("glass-controls"), {560, 200}, [] {
        auto* capsule = new GlassCapsule;
        capsule->addWidget(new CapsuleIconButton(QStringLiteral("plus"), QStringLiteral("Add")));
        capsule->addWidget(new CapsuleIconButton(QStringLiteral("magnifyingglass"), QStringLiteral("Search")));
        auto* disabled = new CapsuleIconButton(QStringLiteral("square.and.arrow.up"), QStringLiteral("Share"));
        disabled->setEnabled(false);
        capsule->addWidget(disabled);
        auto* text = new GlassSegmented({QStringLiteral("Month"), QStringLiteral("Quarter"), QStringLiteral("Year")});
        text->setSelection(0);
        auto* icons = new GlassSegmented({QStringLiteral("Stack"), QStringLiteral("Grid")},
                                         {QStringLiteral("rectangle.stack"), QStringLiteral("square.grid.2x2")});
        icons->setSelection(1);
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Newest"));
        return column({row({capsule, new GlassCircleButton(QStringLiteral("gearshape"), QStringLiteral("Settings"), 34),
                            new GlassCircleButton(QStringLiteral("bell"), QStringLiteral("Alerts"), 40)}),
                       row({text, icons}),
                       row({new CapsuleMenu(QStringLiteral("All cards"), menu), new ChipMenu(QStringLiteral("Newest"), menu)})});
    });
}

TEST_F(KitGallery, CapsuleButtons)
{
    renderBoth(QStringLiteral("capsule-buttons"), {640, 170}, [] {
        using Kind = PNCapsuleButtonStyle::Kind;
        const auto button = [](const char* title, Kind kind, bool small, const char* symbol = nullptr) {
            auto* b = new PNCapsuleButton(QString::fromLatin1(title), {kind, small, false});
            if (symbol) b->setSystemImage(QString::fromLatin1(symbol));
            return b;
        };
        auto* card = new Backdrop(accentColor(AccentChoice::teal));
        auto* onCard = new QHBoxLayout(card);
        onCard->addWidget(button("Pay now", Kind::onCard, true));
        onCard->addWidget(button("Details", Kind::onCardDim, true));
        onCard->addStretch(1);
        return column({row({button("Add card", Kind::primary, false, "plus"), button("Transfer", Kind::secondary, false),
                            button("Pay statement", Kind::accent, false, "checkmark"),
                            button("Delete", Kind::destructive, false, "trash")}),
                       row({button("Small", Kind::primary, true), button("Secondary", Kind::secondary, true),
                            button("Accent", Kind::accent, true)}),
                       card});
    });
}

TEST_F(KitGallery, FiguresTilesPillsAndBars)
{
    renderBoth(QStringLiteral("tiles"), {560, 420}, [] {
        auto* figure = new Figure(QStringLiteral("Rp 12,480,000"), 30);
        auto* caption = new AnimatedNumber(QStringLiteral("1,250 of 4,000"));
        caption->setColor(DesignTokens::inkTertiary());
        auto* tile = new Tile(column({row({new IconTile(QStringLiteral("creditcard.fill"), accentColor(AccentChoice::burgundy)),
                                           new StatusPill(QStringLiteral("Due in 3 days"), DesignTokens::warning()),
                                           new StatusPill(QStringLiteral("Paid"), DesignTokens::positive())}),
                                      figure, caption,
                                      new LineBar(0.62, accentColor(AccentChoice::burgundy), 6),
                                      new LineBar(0, DesignTokens::negative(), 6)},
                                     8));
        auto* list = new TileList(16);
        for (const char* name : {"Groceries", "Transport", "Dining out"}) {
            auto* r = new HistoryGroupHeading(QString::fromLatin1(name), QStringLiteral("Rp 215,000"));
            r->setFixedHeight(40);
            list->addRow(r);
        }
        auto* menu = new QMenu;
        return column({new SectionHeading(QStringLiteral("This month"), new ChipMenu(QStringLiteral("By date"), menu)),
                       tile, list});
    });
}

TEST_F(KitGallery, HistoryAndPeriodNavigator)
{
    renderBoth(QStringLiteral("history-period"), {480, 150}, [] {
        auto* locked = new PeriodNavigator(QStringLiteral("March 2025"), false);
        return column({row({new PeriodNavigator(QStringLiteral("February 2025"), true), locked}),
                       new HistoryGroupHeading(historyGroupTitle(QStringLiteral("2024-03-05")), QStringLiteral("−Rp 84,500"))});
    });
}

TEST_F(KitGallery, EntryForm)
{
    renderBoth(QStringLiteral("entry-form"), {540, 980}, [] {
        auto* kind = new EntrySheetSwitch({{0, QStringLiteral("Expense"), QStringLiteral("arrow.up.right")},
                                           {1, QStringLiteral("Income"), QStringLiteral("arrow.down.left")}},
                                          0);
        auto* hero = new EntryHeroAmount(QStringLiteral("0"));
        hero->setPrefix(QStringLiteral("Rp"));
        hero->setCaption(QStringLiteral("≈ US$ 7.64"));
        hero->show();
        hero->setText(QStringLiteral("125000"));
        auto* name = new EntryNameField(QStringLiteral("Name"));
        auto* tokens = new EntryTokens(true);
        auto* menu = new QMenu;
        auto* category = new EntryMenuToken(QStringLiteral("Groceries"), menu, QStringLiteral("cart.fill"));
        category->setDetail(QStringLiteral("Food"));
        tokens->addWidget(category);
        tokens->addWidget(new EntryDateToken(QDate::currentDate()));
        auto* warning = new EntryMenuToken(QStringLiteral("Pick a card"), menu, QStringLiteral("creditcard"));
        warning->setWarning(true);
        tokens->addWidget(warning);
        auto* chips = new EntryChips(true);
        chips->addWidget(new EntryOnChip(QStringLiteral("Auto-debit"), QStringLiteral("bolt.fill")));
        chips->addWidget(new EntryExtraChip(QStringLiteral("Platform"), QStringLiteral("plus")));
        chips->addWidget(new EntryExtraChip(QStringLiteral("Notes"), QStringLiteral("plus")));
        auto* select = new EntryChips(false);
        select->addWidget(new EntrySelectChip(QStringLiteral("All"), accentColor(AccentChoice::burgundy), true));
        auto* food = new EntrySelectChip(QStringLiteral("Food"), DesignTokens::chartPalette()[1], false);
        food->setSystemImage(QStringLiteral("fork.knife"));
        food->setBadge(QStringLiteral("3"));
        select->addWidget(food);
        select->addWidget(new EntrySelectChip(QStringLiteral("Compact"), DesignTokens::chartPalette()[2], true, true));
        auto* group = new EntryGroup;
        group->addRow(new EntryTextRow(QStringLiteral("Merchant"), QStringLiteral("Optional"), QStringLiteral("storefront")));
        auto* money = new EntryMoneyRow(QStringLiteral("Admin fee"), QStringLiteral("0"), QStringLiteral("Rp"),
                                        QStringLiteral("percent"), true);
        money->setText(QStringLiteral("2,500"));
        group->addRow(money);
        group->addRow(new EntryPickerRow(QStringLiteral("Repeat"),
                                         {{1, QStringLiteral("Monthly")}, {2, QStringLiteral("Weekly")}}, 1,
                                         QStringLiteral("repeat")));
        auto* toggle = new EntryToggleRow(QStringLiteral("Remind me"), QStringLiteral("A reminder the day before it is due."),
                                          QStringLiteral("bell"));
        toggle->setOn(true);
        group->addRow(toggle);
        auto* tinted = new EntryGroup(DesignTokens::warning());
        tinted->addRow(new EntryToggleRow(QStringLiteral("Counted in totals")));
        auto* grid = new EntryChoiceGrid(EntryChoiceGrid::dayItems(), 7, 14);
        return column({kind, hero, name, tokens, chips, select,
                       new EntrySectionTitle(QStringLiteral("Details"), new StatusPill(QStringLiteral("2"), DesignTokens::info())),
                       group, tinted, grid, new EntryHint(QStringLiteral("Amounts are saved in rupiah and shown in your display currency.")),
                       new EntryDangerButton(QStringLiteral("Delete bill"))},
                      14);
    }, DesignTokens::sheetBackground());
}

TEST_F(KitGallery, Sheets)
{
    for (AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        AppAppearanceStore::shared().setAppearance(appearance);
        const QString suffix = appearance == AppAppearance::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        EntrySheet sheet(nullptr, 540, 700);
        sheet.setCenter(new EntrySheetTitle(QStringLiteral("New bill"), QStringLiteral("Due every month")));
        auto* hero = new EntryHeroAmount(QStringLiteral("0"));
        sheet.addContent(hero);
        sheet.addContent(new EntryNameField(QStringLiteral("Name")));
        sheet.setCanSave(true);
        sheet.setAttribute(Qt::WA_DontShowOnScreen);
        sheet.show();
        settle();
        QImage image(sheet.size() * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(kPixelRatio);
        sheet.render(&image);
        ASSERT_TRUE(image.save(galleryDir() + QStringLiteral("/entry-sheet") + suffix));
        EXPECT_EQ(image.width(), 540 * 2);

        DetailSheet detail(QStringLiteral("Electricity — a rather long title that must stay clear of the buttons"),
                           QStringLiteral("Monthly · PLN"), nullptr, 540, 700);
        detail.setTrailing(new GlassCircleButton(QStringLiteral("pencil"), QStringLiteral("Edit"), 38));
        detail.addContent(new EntryDangerButton(QStringLiteral("Delete bill")));
        detail.setAttribute(Qt::WA_DontShowOnScreen);
        detail.show();
        settle();
        QImage detailImage(detail.size() * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
        detailImage.setDevicePixelRatio(kPixelRatio);
        detail.render(&detailImage);
        ASSERT_TRUE(detailImage.save(galleryDir() + QStringLiteral("/detail-sheet") + suffix));
        EXPECT_EQ(detailImage.width(), 540 * 2);
    }
}

TEST_F(KitGallery, RightToLeft)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    renderBoth(QStringLiteral("rtl"), {480, 220}, [] {
        auto* group = new EntryGroup;
        group->addRow(new EntryTextRow(QStringLiteral("Merchant"), QStringLiteral("Optional"), QStringLiteral("storefront")));
        return column({new PeriodNavigator(QStringLiteral("March 2025"), true),
                       new LineBar(0.4, accentColor(AccentChoice::blue), 6), group});
    });
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
