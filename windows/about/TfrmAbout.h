#pragma once
// The About window: the program's title and version, the author's links, a QR window
// with the author's details, and a line about the computer. It arrives and leaves with
// one of ten animations, chosen by the clock.
//
// The main window opens it for every window of the program:
//     AboutHook = [this] { ShowAbout(this); };

#include <QList>
#include <QTimer>
#include <functional>

#include "core/about/AboutAnimation.h"
#include "core/about/AboutTexts.h"
#include "platform/sysinfo/SystemInformation.h"
#include "ui/KavoWindow.h"

class QLabel;
class QToolButton;

namespace quillet {

class ShadowLabel;
class TKavoBitBtn;
class TKavoLabel;

struct AboutParameters {
    QString version = QString::fromLatin1(AboutVersionText);
    QString years = QString::fromLatin1(AboutYearsText);
    bool beta = false;
    OwnerFrame owner{0, 0, 0, 0};  // a height of 0 (or less) means no owner
};

struct AboutAnimationChoice {
    bool animated = true;  // false: the window stands at its place at once (tests)
    int kind = -1;         // 0..9; -1 chooses by the seconds of the clock
};

class TfrmAbout : public KavoWindow {
    Q_OBJECT

public:
    TfrmAbout(const AboutParameters &parameters, const SystemInformation &system,
              AboutAnimationChoice animation = {}, QWidget *parent = nullptr);

    QRect finalGeometry() const { return final_; }
    bool isAnimating() const { return animationTimer_.isActive() || !pendingFrames_.isEmpty(); }

    void ApplyTexts() override;

    // The labels of the information line, for tests.
    QString systemLineText() const;

signals:
    void openingFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void setSystemInformation(const SystemInformation &system);
    void layOutTexts();
    void playFrames(const QList<AboutAnimationFrame> &frames, std::function<void()> finished);
    void nextFrame();
    void startSystemInformationTool();
    void showQrWindow();

    AboutParameters parameters_;
    AboutAnimationChoice animation_;
    int kind_ = 0;
    QRect final_;
    bool firstActivation_ = false;
    bool closing_ = false;
    QList<AboutAnimationFrame> pendingFrames_;
    std::function<void()> framesFinished_;
    QTimer animationTimer_;

    QLabel *imgIcon = nullptr;
    ShadowLabel *lblTitle = nullptr;
    QLabel *lblVM = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblBeta = nullptr;
    TKavoLabel *lblRights = nullptr;
    TKavoLabel *lblTelephone = nullptr;
    QToolButton *btnQR = nullptr;
    QLabel *lblWindows = nullptr;
    QLabel *lblCSDV = nullptr;
    QLabel *lblType = nullptr;
    QLabel *lbl64 = nullptr;
    QLabel *lblCpu = nullptr;
    QLabel *lblSpeed = nullptr;
    QLabel *lblFreeware = nullptr;
    TKavoBitBtn *btnSysInfo = nullptr;
    TKavoBitBtn *btnClose = nullptr;
};

// Opens the About window modally over `owner` (the main window) and frees it when it
// closes. Reads the system information each time.
void ShowAbout(QWidget *owner, const QString &version = QString::fromLatin1(AboutVersionText),
               const QString &years = QString::fromLatin1(AboutYearsText), bool beta = false);

}  // namespace quillet
