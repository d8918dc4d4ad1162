#pragma once
// A splitter whose handles are a plain bar of one colour, whatever the style draws.

#include <QColor>
#include <QSplitter>

namespace quillet {

class ColouredSplitter : public QSplitter {
    Q_OBJECT

public:
    ColouredSplitter(Qt::Orientation orientation, const QColor &handleColour, QWidget *parent = nullptr);

    QColor handleColour() const { return handleColour_; }

protected:
    QSplitterHandle *createHandle() override;

private:
    QColor handleColour_;
};

}  // namespace quillet
