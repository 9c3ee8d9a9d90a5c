// A frame that keeps one child square and centred whatever its own size: the drawing
// panels of the acquisition, analysis and comparison pages, into which the library draws.
#pragma once

#include <QWidget>

namespace clinical {

class SquareBox : public QWidget
{
    Q_OBJECT

public:
    // Creates the square child with objectName childName.
    SquareBox(const QString &childName, QWidget *parent = nullptr);
    QWidget *square() const { return m_square; }
    QSize sizeHint() const override { return {320, 320}; }
    QSize minimumSizeHint() const override { return {160, 160}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_square;
};

// A drawing box: a white surface that the library paints through its window binding.
QWidget *newDrawingBox(const QString &name, QWidget *parent);

} // namespace clinical
