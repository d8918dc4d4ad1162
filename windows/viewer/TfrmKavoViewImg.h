#pragma once
// The image viewer: one picture at its natural size on a white field, with its width and
// height and its path in the status line. A picture larger than the field is moved by
// dragging it; there is no zoom and no scroll bar. Created hidden at start-up, it lives
// for the whole run; the main window's quick-view toggle shows and hides it.

#include <string>

#include <QPointer>

#include "core/ImageProbe.h"
#include "core/jobs/Job.h"
#include "ui/KavoWindow.h"
#include "windows/viewer/ViewerPicture.h"

class QFrame;
class QLabel;

namespace quillet {

class ResizeGrip;

class TfrmKavoViewImg : public KavoWindow {
    Q_OBJECT

public:
    explicit TfrmKavoViewImg(QWidget *parent = nullptr);

    // Shows the file at `path` (a byte path as the file system spells it; empty shows an
    // empty field), shows the window or brings it to the front, and lays it out. A file
    // that cannot be read shows an empty field and "0x0"; nothing is reported. The
    // picture is decoded on a job: pictureShown tells when it stands (at once for an
    // empty path); a picture asked for later replaces one still being decoded.
    void ShowPicture(const std::string &path);
    // Whether a picture is still being decoded.
    bool Decoding() const { return decodeJob_ != nullptr; }

    // The caption and the size hint in the current language.
    void ApplyTexts() override;

    const std::string &CurrentFile() const { return currentFile_; }
    // The cursor slot the picture shows: the arrow when it fits the field, else the open hand.
    int PictureCursor() const { return pictureCursor_; }
    bool Dragging() const { return dragging_; }

    // Puts a picture that is not larger than the field in both directions back at the
    // origin, picks the picture cursor and shortens the path to the status line.
    void LayoutPicture();

    // The controls, by their names.
    QWidget *pnlPanelGeneral;
    QFrame *pnlPanelWorking;
    QWidget *pnlImage;   // the white field
    QLabel *Image;       // the picture, at its natural size
    QFrame *pnlStatusBar;
    QLabel *lblSize;
    QFrame *BevelPath;
    QWidget *pnlPath;
    QLabel *lblPath;
    ResizeGrip *imgResize;

protected:
    // Escape hides the viewer; the toolbar toggle stays down.
    void escapePressed() override;
    // The viewer has no Close: neither the frame nor Alt+F4 closes it.
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void pictureShown();

private:
    void ShowDecoded(ViewerPicture picture);
    void BuildContent();
    void ImageMouseDown(const QPoint &position);
    void ImageMouseMove(const QPoint &position);
    void ImageMouseUp();
    void BackgroundMouseMove();

    QPointer<Job> decodeJob_;
    std::string currentFile_;
    ImageSize pictureSize_;
    int pictureCursor_;
    bool dragging_ = false;
    QPoint grabPoint_;   // in the picture's own coordinates when the button went down
    QPoint dragLimit_;   // the most negative left and top of the picture
};

}  // namespace quillet
