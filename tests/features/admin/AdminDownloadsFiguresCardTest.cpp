// The downloads figures card's app rows: what each row shows and opens, and the colours of the
// texts inside a row that is a button.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminDownloadsFiguresCard.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "locale/AppAppearance.h"
#include "ui/KitPainter.h"
#include "ui/controls/Figures.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace adminDownloadsFiguresTest {

using namespace pennrook;
using namespace pennrook::features::admin;
using model::admin::AdminDownloads;
using model::admin::AdminFiguresAppRow;

const QString kOwn = QStringLiteral("6479462721");
const QString kOther = QStringLiteral("6502817736");

QString textOf(QWidget* root, const char* name)
{
    auto* w = root->findChild<QWidget*>(QLatin1String(name));
    if (!w) return QStringLiteral("<none>");
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* number = qobject_cast<ui::AnimatedNumber*>(w)) return number->text();
    return QStringLiteral("<widget>");
}

// What a row shows and what it opens, for the cases the card meets: a share and a device split,
// no share and devices of no downloads, more devices than the row lists, and apps known by their
// identifier, by their title or not at all.
TEST(AdminDownloadsAppRowTest, ShowsItsFiguresAndOpensAllOfThem)
{
    using Icon = std::optional<AdminAppIcon>;
    const struct {
        const char* what;
        AdminFiguresAppRow row;
        Icon icon;
        const char* share;
        const char* devices;
        const char* fields;
    } cases[] = {
        {"own app with a share",
         {{kOwn, QStringLiteral("Pennrook"), 1200, 30, 45000, {{QStringLiteral("iPhone"), 2}, {QStringLiteral("iPad"), 1}}},
          QStringLiteral("Pennrook"), 0, QStringLiteral("62.5%"), 1.0},
         AdminAppIcon::pennrook, "62.5%", "iPhone 67% \u00b7 iPad 33%",
         "First-time downloads: 1,200, Re-downloads: 30, Downloads since launch: 45,000, Share of downloads: 62.5%, "
         "iPhone: 2, iPad: 1"},
        {"since launch, devices of no downloads",
         {{kOther, QStringLiteral("Other"), 5, 0, 80, {{QStringLiteral("iPhone"), 0}}}, QStringLiteral("Other"), 1,
          std::nullopt, 1.0},
         AdminAppIcon::tamsel, "<none>", "<none>",
         "First-time downloads: 5, Re-downloads: 0, Downloads since launch: 80, iPhone: 0"},
        {"five device types",
         {{QStringLiteral("42"), QStringLiteral("Tamsel Lite"), 200, 4, 900,
           {{QStringLiteral("iPhone"), 150}, {QStringLiteral("iPad"), 30}, {QStringLiteral("Mac"), 10},
            {QStringLiteral("Watch"), 5}, {QStringLiteral("TV"), 5}}},
          QStringLiteral("Tamsel Lite"), 2, QStringLiteral("\u2014"), 0.0},
         AdminAppIcon::tamsel, "\u2014", "iPhone 75% \u00b7 iPad 15% \u00b7 Mac 5%",
         "First-time downloads: 200, Re-downloads: 4, Downloads since launch: 900, Share of downloads: \u2014, "
         "iPhone: 150, iPad: 30, Mac: 10, Watch: 5, TV: 5"},
        {"an app no brand belongs to",
         {{QStringLiteral("7"), QStringLiteral("Ledgerly"), 3, 1, 3, {}}, QStringLiteral("Ledgerly"), 3, std::nullopt, 1.0},
         std::nullopt, "<none>", "<none>", "First-time downloads: 3, Re-downloads: 1, Downloads since launch: 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdminDownloadsAppRow row(c.row);
        EXPECT_EQ(row.icon(), c.icon);
        EXPECT_EQ(textOf(&row, "downloads.appRow.name"), c.row.name);
        EXPECT_EQ(textOf(&row, "downloads.appRow.redownloads"), growthGrouped(c.row.app.redownloads) + " re-downloads");
        EXPECT_EQ(textOf(&row, "downloads.appRow.downloads"), growthGrouped(c.row.app.downloads));
        EXPECT_EQ(textOf(&row, "downloads.appRow.share"), QString::fromUtf8(c.share));
        EXPECT_EQ(textOf(&row, "downloads.appRow.devices"), QString::fromUtf8(c.devices));
        EXPECT_EQ(row.accessibleDescription(), QString::fromUtf8(c.fields));
        EXPECT_EQ(row.accessibleName(), "Inspect " + c.row.name);
    }
}

// The icon leads the row, the name and figures share its line, the bar comes under it and the
// device split under the bar, in both reading directions.
TEST(AdminDownloadsAppRowTest, TheIconLeadsAndTheDeviceSplitHasALineOfItsOwn)
{
    const AdminFiguresAppRow data{{kOwn, QStringLiteral("Pennrook"), 1200, 30, 45000, {{QStringLiteral("iPhone"), 9}, {QStringLiteral("iPad"), 1}}},
                                  QStringLiteral("Pennrook"), 0, QStringLiteral("62.5%"), 0.5};
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QWidget window;
        window.setLayoutDirection(direction);
        auto* row = new AdminDownloadsAppRow(data, &window);
        row->setGeometry(0, 0, 320, row->sizeHint().height());
        window.resize(320, row->height());
        window.show();
        QCoreApplication::processEvents();
        const auto box = [&](const char* name) {
            auto* w = row->findChild<QWidget*>(QLatin1String(name));
            return w ? QRect(w->mapTo(row, QPoint(0, 0)), w->size()) : QRect();
        };
        const QRect icon = box("downloads.appRow.icon"), name = box("downloads.appRow.name"),
                    figure = box("downloads.appRow.downloads"), devices = box("downloads.appRow.devices");
        const auto* bar = row->findChild<ui::LineBar*>();
        ASSERT_NE(bar, nullptr);
        const QRect barBox(bar->mapTo(row, QPoint(0, 0)), bar->size());
        EXPECT_EQ(icon.size(), QSize(32, 32));
        if (direction == Qt::LeftToRight) {
            EXPECT_EQ(icon.left(), 0);
            EXPECT_EQ(name.left(), icon.right() + 1 + 12);
            EXPECT_EQ(figure.right(), 319);
        } else {
            EXPECT_EQ(icon.right(), 319);
            EXPECT_EQ(name.right(), icon.left() - 1 - 12);
            EXPECT_EQ(figure.left(), 0);
        }
        EXPECT_GT(barBox.top(), std::max(icon.bottom(), name.bottom()));
        EXPECT_GT(devices.top(), barBox.bottom());
    }
}

// A row is a button, and inside a button a label reads the button's text colour unless it is told
// otherwise: every label in the row keeps its own colour, in light and in dark.
TEST(AdminDownloadsAppRowTest, ItsLabelsKeepTheirOwnColoursInsideTheButton)
{
    const AdminFiguresAppRow data{{kOwn, QStringLiteral("Pennrook"), 1200, 30, 45000, {{QStringLiteral("iPhone"), 9}}},
                                  QStringLiteral("Pennrook"), 0, QStringLiteral("62.5%"), 0.5};
    const struct {
        const char* label;
        ui::AdaptiveColor color;
    } labels[] = {
        {"downloads.appRow.name", ui::DesignTokens::inkPrimary()},
        {"downloads.appRow.redownloads", ui::DesignTokens::inkTertiary()},
        {"downloads.appRow.share", ui::DesignTokens::inkTertiary()},
        {"downloads.appRow.devices", ui::DesignTokens::inkTertiary()},
    };
    auto& appearance = locale::AppAppearanceStore::shared();
    const auto before = appearance.appearance();
    for (const locale::AppAppearance a : {locale::AppAppearance::light, locale::AppAppearance::dark}) {
        appearance.setAppearance(a);
        const ui::Scheme scheme = a == locale::AppAppearance::dark ? ui::Scheme::dark : ui::Scheme::light;
        AdminDownloadsAppRow row(data);
        for (const auto& l : labels) {
            auto* label = row.findChild<ui::ThemedLabel*>(QLatin1String(l.label));
            ASSERT_NE(label, nullptr) << l.label;
            EXPECT_EQ(label->palette().color(label->foregroundRole()), l.color.resolve(scheme)) << l.label;
        }
    }
    appearance.setAppearance(before);
}

// The same holds for every figure the console makes a link of: a funnel step's note and the
// caption of a share row in a link are drawn in the secondary colour, not in the primary one.
TEST(AdminChartDetailLinkTest, TheLabelsOfItsContentKeepTheirOwnColours)
{
    AdminFunnelBar funnel(QStringLiteral("Signed up"), QStringLiteral("of downloads"), QStringLiteral("120"), 0.3,
                          ui::DesignTokens::positive());
    AdminChartDetailLink share(new AdminShareRow(QStringLiteral("App"), QStringLiteral("10"), QStringLiteral("50%"), 0.5,
                                                 ui::DesignTokens::positive(), QStringLiteral("3 subscribers")),
                               QStringLiteral("App"), QStringLiteral("Revenue"), {});
    const ui::PaintContext ctx = ui::PaintContext::current(&funnel);
    for (QWidget* link : {static_cast<QWidget*>(&funnel), static_cast<QWidget*>(&share)}) {
        int secondary = 0;
        for (auto* label : link->findChildren<ui::ThemedLabel*>()) {
            const QColor drawn = label->palette().color(label->foregroundRole());
            EXPECT_EQ(drawn, label->palette().color(QPalette::WindowText)) << label->text().toStdString();
            if (drawn != ctx.color(ui::DesignTokens::inkPrimary())) ++secondary;
        }
        EXPECT_GE(secondary, 1) << "a secondary text drawn in the primary colour";
    }
}

// A click on a row opens the app's numbers; the card lists one row per app in the reply's order.
TEST(AdminDownloadsAppRowTest, TheCardsRowsOpenTheirAppsNumbers)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* card = new AdminDownloadsFiguresCard;
    column->addWidget(card);
    model::admin::AdminDownloadsFigures figures;
    figures.title = QStringLiteral("By app");
    figures.rows = {{{kOwn, QStringLiteral("Pennrook"), 12, 1, 40, {}}, QStringLiteral("Pennrook"), 0, QStringLiteral("80.0%"), 0.8},
                    {{kOther, QStringLiteral("Tamsel"), 3, 0, 9, {}}, QStringLiteral("Tamsel"), 1, QStringLiteral("20.0%"), 0.2}};
    card->setFigures(figures);
    window.resize(360, 400);
    window.show();
    QCoreApplication::processEvents();
    const auto rows = card->findChildren<AdminDownloadsAppRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->objectName(), "downloads.figures.app." + kOwn);
    EXPECT_EQ(rows[1]->objectName(), "downloads.figures.app." + kOther);
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    QWidget* sheet = nullptr;
    ASSERT_TRUE(featuretest::eventually([&] { return (sheet = window.findChild<QWidget*>(QStringLiteral("admin.detailSheet"))); }));
    QStringList shown;
    for (auto* r : sheet->findChildren<AdminSheetRow*>()) shown << r->title() + u'=' + r->value();
    EXPECT_EQ(shown, (QStringList{"First-time downloads=3", "Re-downloads=0", "Downloads since launch=9", "Share of downloads=20.0%"}));
}

}  // namespace adminDownloadsFiguresTest
