#pragma once

#include "model/document/SyncRecords.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::features::transactions {

// A round badge with an initial: the partner's (white on a series colour) when the record is the
// partner's, otherwise the user's own on the tile colour.
class TxOwnerAvatar : public QWidget {
    Q_OBJECT
public:
    TxOwnerAvatar(const model::SyncPartnerRef& partner, std::optional<qint64> ownerAccountId, const QString& youInitial,
                  double size = 22, QWidget* parent = nullptr);
    bool isPartners() const { return m_partners; }
    QString letter() const { return m_letter; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_partners;
    QString m_letter;
    double m_size;
};

}  // namespace pennrook::features::transactions
