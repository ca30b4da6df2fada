/*
 * Builds the download figures card from rows that carry their own detail fields. Figures enter
 * through setFigures, which returns early on equal ones and otherwise clears the content layout
 * and fills it again from top to bottom. Each app becomes an AdminDownloadsAppRow, which hands its
 * base a face built by appRowContent and the fields listed by detailFields. The retention link
 * lies outside the refilled layout, so it outlives every rebuild and reports clicks through
 * retentionAsked.
 */
#include "features/admin/AdminDownloadsFiguresCard.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "ui/Accent.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/Figures.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

// Turns the app's device entries into the pairs that adminDeviceSplitText takes, in the same
// order. No devices give an empty list.
QList<std::pair<QString, qint64>> deviceDownloads(const AdminDownloads::App& app)
{
    QList<std::pair<QString, qint64>> devices;
    for (const auto& d : app.devices) devices.append({d.device, d.downloads});
    return devices;
}

// The row's face: icon, name and re-downloads, downloads and share; the bar; the device split.
QWidget* appRowContent(const AdminFiguresAppRow& r, std::optional<AdminAppIcon> icon)
{
    // One colour for both the icon view and the bar, so the two match within a row.
    const ui::AdaptiveColor color = growthPaletteColor(r.paletteIndex);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
    column->setSpacing(T::spacing::m);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    auto* mark = new AdminAppIconView(icon, 32, color, false);
    mark->setObjectName(QStringLiteral("downloads.appRow.icon"));
    line->addWidget(mark, 0, Qt::AlignVCenter);
    line->addSpacing(T::spacing::l);
    auto* names = new QVBoxLayout;
    names->setSpacing(T::spacing::xxs);
    // A long name is cut with an ellipsis at its right end instead of pushing the figures out of
    // the row.
    auto* name = new ui::ElidedLabel(r.name, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), Qt::ElideRight);
    name->setObjectName(QStringLiteral("downloads.appRow.name"));
    names->addWidget(name);
    auto* again = adminText(growthGrouped(r.app.redownloads) + QStringLiteral(" re-downloads"), T::typeSize::footnote, FontWeight::regular,
                            T::inkTertiary());
    again->setObjectName(QStringLiteral("downloads.appRow.redownloads"));
    names->addWidget(again);
    // The stretch of 1 gives the names all the spare width, which holds the figures at the
    // trailing edge.
    line->addLayout(names, 1);
    line->addSpacing(T::spacing::s);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::spacing::xxs);
    auto* downloads = new ui::AnimatedNumber(growthGrouped(r.app.downloads));
    downloads->setObjectName(QStringLiteral("downloads.appRow.downloads"));
    downloads->setTextFont(ui::kitFont(T::typeSize::subtitle, FontWeight::semibold));
    downloads->setColor(T::inkPrimary());
    downloads->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(downloads, 0, Qt::AlignTrailing);
    // Without a share no label is made, so the download count stands alone in its column instead
    // of above an empty line.
    if (r.share) {
        auto* share = adminText(*r.share, T::typeSize::footnote, FontWeight::regular, T::inkTertiary());
        share->setObjectName(QStringLiteral("downloads.appRow.share"));
        share->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        figures->addWidget(share, 0, Qt::AlignTrailing);
    }
    line->addLayout(figures);
    // The widgets in line and its nested layouts have had no parent so far. Adding line to column,
    // which is installed on box, makes them children of box, and they are then deleted with it.
    column->addLayout(line);
    column->addWidget(new ui::LineBar(r.fraction, color, 6));
    // An empty split adds no widget, so the row ends at the bar without an extra gap.
    if (const QString split = adminDeviceSplitText(deviceDownloads(r.app)); !split.isEmpty()) {
        auto* devices = adminText(split, T::typeSize::footnote, FontWeight::regular, T::inkTertiary());
        devices->setObjectName(QStringLiteral("downloads.appRow.devices"));
        column->addWidget(devices);
    }
    return box;
}

}  // namespace

// The icon is looked up twice because the base is constructed before m_icon, so the member can't
// be read while the face is being built. For the same reason detailFields, which also runs before
// the base exists, must work from its argument alone and touch no member.
AdminDownloadsAppRow::AdminDownloadsAppRow(const AdminFiguresAppRow& row, QWidget* parent)
    : AdminChartDetailLink(appRowContent(row, adminAppIconForStoreApp(row.app.appleId, row.app.title)), row.name,
                           QStringLiteral("App Store downloads for the selected range"), detailFields(row), std::nullopt,
                           parent),
      m_icon(adminAppIconForStoreApp(row.app.appleId, row.app.title))
{
}

// Lists three fixed fields first, then the share if there is one, then one field per device under
// the device's name. A row with a share and two devices gives 3 + 1 + 2 = 6 fields; one with
// neither gives 3.
AdminDetailFields AdminDownloadsAppRow::detailFields(const AdminFiguresAppRow& row)
{
    AdminDetailFields fields{{QStringLiteral("First-time downloads"), growthGrouped(row.app.downloads)},
                             {QStringLiteral("Re-downloads"), growthGrouped(row.app.redownloads)},
                             {QStringLiteral("Downloads since launch"), growthGrouped(row.app.allTimeDownloads)}};
    if (row.share) fields.append({QStringLiteral("Share of downloads"), *row.share});
    for (const auto& d : row.app.devices) fields.append({d.device, growthGrouped(d.downloads)});
    return fields;
}

AdminDownloadsFiguresCard::AdminDownloadsFiguresCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("downloads.figuresCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    // Kept as a layout of its own so that setFigures can empty it without touching the stretch and
    // the link below.
    m_content = new QVBoxLayout;
    m_content->setSpacing(T::spacing::ml);
    column->addLayout(m_content);
    column->addStretch(1);  // the link sits at the bottom of a stretched card
    auto* link = new AdminLinkButton(QStringLiteral("See who stays active"), this);
    link->setObjectName(QStringLiteral("downloads.retentionLink"));
    connect(link, &QAbstractButton::clicked, this, &AdminDownloadsFiguresCard::retentionAsked);
    column->addWidget(link, 0, Qt::AlignLeading);
    m_link = link;
}

void AdminDownloadsFiguresCard::setFigures(const AdminDownloadsFigures& figures)
{
    // The flag matters only until the first build: m_figures starts out default-constructed, and
    // equal figures arriving first must still produce a header.
    if (m_built && figures == m_figures) return;
    m_figures = figures;
    m_built = true;
    growthClearLayout(m_content);
    m_content->addWidget(new AdminCardHeader(figures.title, figures.caption.value_or(QString())));
    for (qsizetype i = 0; i < figures.rows.size(); ++i) {
        const AdminFiguresAppRow& r = figures.rows[i];
        // Skipped for the first row, so a divider never sits directly under the header.
        if (i > 0) m_content->addWidget(new ui::PNDivider);
        // Made without a parent; addWidget below gives it to the card, since m_content is nested
        // in the card's own layout.
        auto* row = new AdminDownloadsAppRow(r);
        // The Apple ID keeps the object names of different apps apart, even when their display
        // names are the same.
        row->setObjectName(QStringLiteral("downloads.figures.app.") + r.app.appleId);
        m_content->addWidget(row);
    }
    // Follows its own flag and not the row count, so the note can stand below rows as well as in
    // place of them.
    if (figures.noDownloadsNote)
        m_content->addWidget(adminText(QStringLiteral("No downloads in this range."), T::typeSize::callout, FontWeight::regular, T::inkTertiary()));
    for (const AdminFunnelStepFigure& step : figures.funnel) {
        // Steps marked as accent take the accent store's current colour; the others share palette
        // entry 0.
        auto* bar = new AdminFunnelBar(step.label, std::nullopt, step.value, step.fraction,
                                       step.accent ? ui::AccentStore::shared().color() : growthPaletteColor(0));
        bar->setObjectName(QStringLiteral("downloads.funnel.") + step.label);
        m_content->addWidget(bar);
    }
    // Tests whether a text is present, not whether it is empty: an empty remainder would still add
    // a label.
    if (figures.remainder) {
        auto* note = adminText(*figures.remainder, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), 0);
        note->setObjectName(QStringLiteral("downloads.funnelRemainder"));
        m_content->addWidget(note);
    }
    if (!figures.cells.isEmpty()) m_content->addWidget(makeAdminFigureCells(figures.cells, figures.cellsFill));
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsFiguresCard.cpp"
