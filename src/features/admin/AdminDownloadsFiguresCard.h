#pragma once

#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "model/admin/AdminDownloadsFigures.h"

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace pennrook::features::admin {

// One App Store app of the split by app: its icon, its name over its re-downloads, its downloads
// over its share, a bar of the share and the split by device on a line of its own. The whole row
// opens the app's numbers.
class AdminDownloadsAppRow : public AdminChartDetailLink {
    Q_OBJECT
public:
    explicit AdminDownloadsAppRow(const model::admin::AdminFiguresAppRow& row, QWidget* parent = nullptr);
    // The numbers the row opens: the range's downloads and re-downloads, those since launch, the
    // share when there is one and every device in the reply's order.
    static AdminDetailFields detailFields(const model::admin::AdminFiguresAppRow& row);
    std::optional<AdminAppIcon> icon() const { return m_icon; }

private:
    std::optional<AdminAppIcon> m_icon;
};

// The figures card beside the downloads chart: the split by app, the way from download to
// sign-up, or an app's figures since launch (see `adminDownloadsFigures`), always ending with the
// link to the retention page.
class AdminDownloadsFiguresCard : public QWidget {
    Q_OBJECT
public:
    explicit AdminDownloadsFiguresCard(QWidget* parent = nullptr);
    // The same figures again keep the card as it is.
    void setFigures(const model::admin::AdminDownloadsFigures& figures);
    const model::admin::AdminDownloadsFigures& figures() const { return m_figures; }
    QWidget* retentionLink() const { return m_link; }

Q_SIGNALS:
    // "See who stays active" was clicked.
    void retentionAsked();

private:
    model::admin::AdminDownloadsFigures m_figures;
    bool m_built = false;
    QVBoxLayout* m_content;
    QWidget* m_link;
};

}  // namespace pennrook::features::admin
