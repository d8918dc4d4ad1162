#pragma once
// The frame of every captioned window: frameless, with our own border and gradient
// caption bar, its own system menu, the common keys (Escape closes, F1 opens About),
// placement in the work area or over the opener, the pull-back into the work area after
// a move, and texts that follow the language switch.
//
// A window derives from KavoWindow, fills clientArea(), and writes ApplyTexts():
//
//     TfrmStat::TfrmStat(const OwnerFrame &owner, QWidget *parent)
//         : KavoWindow(CaptionLooks::Statistics(), parent)
//     {
//         auto *layout = new QVBoxLayout(clientArea());
//         ...
//         PrepareSystemMenu(this, false);
//         placeOverOwner(owner, 400, 300);
//     }
//     void TfrmStat::ApplyTexts() { setCaptionText(tr...); SetHint(btnClose, ...); }

#include <QDialog>
#include <QList>

#include "core/window/WindowPlacement.h"
#include "ui/CaptionLook.h"
#include "ui/SystemMenu.h"

class QMenu;

namespace quillet {

class GradientCaption;

// The keys a window answers to.
enum class WindowKeys { EscapeAndF1, EscapeOnly, F1Only, None };

enum BorderIcon : int { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
Q_DECLARE_FLAGS(BorderIcons, BorderIcon)
Q_DECLARE_OPERATORS_FOR_FLAGS(BorderIcons)

class KavoWindow : public QDialog {
    Q_OBJECT

public:
    explicit KavoWindow(const CaptionLook &look, QWidget *parent = nullptr);

    GradientCaption *caption() const { return caption_; }
    // The window's own content goes here, inside the border and under the caption.
    QWidget *clientArea() const { return clientArea_; }

    // The title drawn by the caption bar (also the window title for the desktop).
    void setCaptionText(const QString &text);
    QString captionText() const;

    void setSizeable(bool sizeable);
    bool isSizeable() const { return sizeable_; }
    void setBorderIcons(BorderIcons icons);
    BorderIcons borderIcons() const { return borderIcons_; }
    void setWindowKeys(WindowKeys keys) { keys_ = keys; }
    WindowKeys windowKeys() const { return keys_; }
    // Whether a double click on the caption bar or border opens the About window.
    void setCaptionDoubleClickOpensAbout(bool on) { doubleClickOpensAbout_ = on; }
    // Whether placing the window adds BorderExtra to its size.
    void setAddsBorderExtra(bool on) { addsBorderExtra_ = on; }

    // Sets the window's size (plus BorderExtra) and places it in the work area, or
    // centred over its owner.
    void placeInWorkArea(int width, int height, WindowPlace horizontal, WindowPlace vertical);
    void placeOverOwner(const OwnerFrame &owner, int width, int height);
    QRect workArea() const;
    // The end-of-move rule: pulls the window back into the work area.
    void keepInsideWorkArea();

    QList<SystemCommand> systemMenuEntries() const { return systemMenu_; }
    void setSystemMenuEntries(const QList<SystemCommand> &entries);
    // The system menu as it would show now (entries enabled by the window's state).
    QMenu *createSystemMenu(QWidget *parent = nullptr);
    void showSystemMenu(const QPoint &globalPos);
    void runSystemCommand(SystemCommand command);

    // Resizing from an edge or the size grip; the desktop does it where it can.
    void beginResize(Qt::Edges edges, const QPoint &globalPos);
    void dragResize(const QPoint &globalPos);
    void endResize();

    // Sets every caption and hint from LanguageIndex. Called each time the window is
    // shown and whenever the language changes.
    virtual void ApplyTexts() {}

protected:
    // Escape and F1, when the window answers to them. The main window asks first.
    virtual void escapePressed();
    virtual void helpPressed();

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Qt::Edges edgesAt(const QPoint &pos) const;
    void captionDoubleClicked();
    void updateCaptionButtons();

    GradientCaption *caption_;
    QWidget *clientArea_;
    QList<SystemCommand> systemMenu_;
    BorderIcons borderIcons_ = biSystemMenu;
    WindowKeys keys_ = WindowKeys::EscapeAndF1;
    bool sizeable_ = false;
    bool doubleClickOpensAbout_ = true;
    bool addsBorderExtra_ = true;
    // A resize we carry out ourselves where the desktop cannot.
    Qt::Edges resizeEdges_;
    QRect resizeStartGeometry_;
    QPoint resizeStartPos_;
};

// The system menu of a window prepared as a dialog (PreparedSystemMenu) or as the main
// window (PreparedMainSystemMenu), from the entries it holds now.
void PrepareSystemMenu(KavoWindow *window, bool sizeable);
void PrepareMainSystemMenu(KavoWindow *window);

}  // namespace quillet
