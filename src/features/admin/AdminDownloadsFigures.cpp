/*
 * Builds a card of download figures as a column with two parts: a content layout that is refilled
 * with each new set of figures, and a link below it that is made once. The constructor sets up
 * both parts, and setFigures fills the upper one in a fixed order: header, app rows, the
 * no-downloads note, funnel bars, remainder, figure cells. A copy of the last figures is kept so
 * that equal ones leave the widgets untouched. A click on the link goes straight out as the
 * retentionAsked signal.
 */
#include "features/admin/AdminDownloadsFigures.h"

#include "features/admin/AdminButtons.h"
#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminMetricKit.h"
#include "ui/Accent.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

#include <QtCore/QLocale>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

AdminDownloadsFiguresCard::AdminDownloadsFiguresCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("downloads.figuresCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_content = new QVBoxLayout;
    m_content->setSpacing(10);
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
    // m_built covers the first call: figures equal to a default-constructed m_figures would
    // otherwise be skipped, leaving the card without even its header.
    if (m_built && figures == m_figures) return;
    m_figures = figures;
    m_built = true;
    // Only m_content is cleared; the link sits in the outer column and keeps its connection.
    growthClearLayout(m_content);
    m_content->addWidget(new AdminCardHeader(figures.title, figures.caption.value_or(QString())));
    for (qsizetype i = 0; i < figures.rows.size(); ++i) {
        const AdminFiguresAppRow& r = figures.rows[i];
        // Dividers go between rows only, so three rows get two.
        if (i > 0) m_content->addWidget(new ui::PNDivider);
        QList<std::pair<QString, qint64>> devices;
        for (const auto& d : r.app.devices) devices.append({d.device, d.downloads});
        QString caption = growthGrouped(r.app.redownloads) + QStringLiteral(" re-downloads");
        // An empty device split adds no separator, so the caption ends after the re-downloads.
        if (const QString split = adminDeviceSplitText(devices); !split.isEmpty()) caption += QStringLiteral(" \u00B7 ") + split;
        // A missing share becomes an empty text, while the fraction is passed on regardless.
        auto* row = new AdminShareRow(r.name, growthGrouped(r.app.downloads), r.share.value_or(QString()), r.fraction,
                                      growthPaletteColor(r.paletteIndex), caption);
        row->setObjectName(QStringLiteral("downloads.figures.app.") + r.app.appleId);
        m_content->addWidget(row);
    }
    if (figures.noDownloadsNote)
        m_content->addWidget(adminText(QStringLiteral("No downloads in this range."), 13.5, FontWeight::regular, T::inkSecondary()));
    // An empty list adds no bars, so this part needs no flag of its own.
    for (const AdminFunnelStepFigure& step : figures.funnel) {
        auto* bar = new AdminFunnelBar(step.label, std::nullopt, step.value, step.fraction,
                                       step.accent ? ui::AccentStore::shared().color() : growthPaletteColor(0));
        bar->setObjectName(QStringLiteral("downloads.funnel.") + step.label);
        m_content->addWidget(bar);
    }
    if (figures.remainder) {
        auto* note = adminText(*figures.remainder, 13, FontWeight::regular, T::inkSecondary(), 0);
        note->setObjectName(QStringLiteral("downloads.funnelRemainder"));
        m_content->addWidget(note);
    }
    if (!figures.cells.isEmpty()) m_content->addWidget(makeAdminFigureCells(figures.cells, figures.cellsFill));
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsFigures.cpp"
