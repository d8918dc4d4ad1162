#pragma once
// The splash window: "Loading..." on a white panel in a teal frame, shown from the start
// until the main window is activated for the first time.

#include <QWidget>

class QLabel;

namespace quillet {

class ShadowLabel;

class TfrmLoading : public QWidget {
    Q_OBJECT

public:
    explicit TfrmLoading(QWidget *parent = nullptr);

    QLabel *imgIcon = nullptr;
    ShadowLabel *lblLoading = nullptr;
};

}  // namespace quillet
