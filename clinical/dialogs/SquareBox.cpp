/*
 * Creates a child whose white palette shows because its background is auto-filled, and recomputes
 * the child's geometry on each resize instead of using a layout.
 */
#include "SquareBox.h"

#include <QPalette>

namespace clinical {

QWidget *newDrawingBox(const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    return box;
}

SquareBox::SquareBox(const QString &childName, QWidget *parent)
    : QWidget(parent)
    , m_square(newDrawingBox(childName, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SquareBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = qMin(width(), height());
    // The spare length is split evenly: a 400 by 300 frame gives side 300 at x 50, y 0.
    m_square->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

} // namespace clinical
