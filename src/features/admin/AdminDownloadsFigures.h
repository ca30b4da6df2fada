#pragma once

#include "model/admin/AdminDownloadsFigures.h"

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace pennrook::features::admin {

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
