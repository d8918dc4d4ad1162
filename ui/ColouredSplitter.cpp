/*
 * A splitter whose handles are painted as a solid fill in the colour given at construction.
 * createHandle is overridden so that QSplitter builds every handle as a ColouredHandle.
 */
#include "ui/ColouredSplitter.h"

#include <QPainter>
#include <QSplitterHandle>

namespace quillet {

namespace {

class ColouredHandle : public QSplitterHandle {
public:
    ColouredHandle(Qt::Orientation orientation, ColouredSplitter *parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Reads the colour from the owning splitter on every paint, so the handle always shows
        // handleColour().
        painter.fillRect(rect(), static_cast<ColouredSplitter *>(splitter())->handleColour());
    }
};

}  // namespace

ColouredSplitter::ColouredSplitter(Qt::Orientation orientation, const QColor &handleColour, QWidget *parent)
    : QSplitter(orientation, parent), handleColour_(handleColour)
{
}

// QSplitter calls this for each handle it adds, so every handle is coloured.
QSplitterHandle *ColouredSplitter::createHandle() { return new ColouredHandle(orientation(), this); }

}  // namespace quillet
