#pragma once

// Small layout helpers shared by the files of the card inspector.

#include <QtCore/QString>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace pennrook::features::inspectorLayout {

// A bare widget holding a column without margins.
inline QWidget* column(QWidget* parent, int spacing = 0)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return w;
}

// A row without margins.
inline QHBoxLayout* row(int spacing)
{
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

// A menu item that opens something more: its title with "…".
inline QString withEllipsis(const QString& text) { return text + QChar(0x2026); }

}  // namespace pennrook::features::inspectorLayout
