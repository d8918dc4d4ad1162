#pragma once
// The report-style list of the main window's right half: it owns its model, sorts when
// a column header is clicked and tells which file and how many rows are selected.

#include <cstddef>
#include <string>

#include <QTreeView>

#include "core/commands/CommandState.h"
#include "windows/main/ImageListModel.h"

namespace quillet {

class ImageListView : public QTreeView {
    Q_OBJECT

public:
    explicit ImageListView(QWidget *parent = nullptr);

    ImageListModel &Model() { return model_; }
    const ImageListModel &Model() const { return model_; }

    // "Ext" 57, "Width" 58, "Height" 57: the least each column is given; the name column
    // takes the rest.
    static int DesignColumnWidth(int column);

    std::size_t SelectedCount() const;
    // The file of the single selected row as the file system spells it; empty unless
    // exactly one row is selected.
    std::string CurrentFile() const;
    // The rows and the selection, as the commands see them.
    ListState State() const;

signals:
    // A mouse button went down over the rows, after the view has updated the selection
    // for it; position is in the viewport's coordinates.
    void MouseDown(Qt::MouseButton button, const QPoint &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    ImageListModel model_;
};

}  // namespace quillet
