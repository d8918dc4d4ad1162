#pragma once
// Pictures to show in the viewer and the hand that shows and drags them, for the viewer's
// tests and the gallery.

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "windows/viewer/TfrmKavoViewImg.h"

namespace quillet::test {

// A picture with something to see in every part of it, so that a dragged picture shows
// which part is in view.
inline QByteArray PictureBytes(int width, int height, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0xFF, 0xC0, 0x40));
    gradient.setColorAt(1, QColor(0x30, 0x60, 0xD0));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::darkGreen, 3));
    for (int x = 0; x < width; x += 40)
        for (int y = 0; y < height; y += 40)
            painter.drawEllipse(QPoint(x + 20, y + 20), 12, 12);
    painter.setPen(QPen(Qt::red, 4));
    painter.drawRect(image.rect().adjusted(2, 2, -2, -2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline void SendMouse(QWidget *widget, QEvent::Type type, QPoint globalPos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(globalPos), globalPos, Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(widget, &event);
}

// Presses on the picture at `from` (picture coordinates), moves by `offset` in two steps,
// and releases; each event carries the position in the moving picture's coordinates.
inline void DragPicture(TfrmKavoViewImg &viewer, QPoint from, QPoint offset)
{
    const QPoint start = viewer.Image->mapToGlobal(from);
    SendMouse(viewer.Image, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(viewer.Image, QEvent::MouseMove, start + offset / 2, Qt::LeftButton);
    SendMouse(viewer.Image, QEvent::MouseMove, start + offset, Qt::LeftButton);
    SendMouse(viewer.Image, QEvent::MouseButtonRelease, start + offset, Qt::NoButton);
}

// Shows a picture and waits for its decoding job: the viewer shows it when it is ready.
inline void WaitShown(TfrmKavoViewImg &viewer)
{
    if (viewer.Decoding()) {
        QSignalSpy shown(&viewer, &TfrmKavoViewImg::pictureShown);
        QVERIFY(shown.wait(20000));
    }
}

inline void Show(TfrmKavoViewImg &viewer, const std::string &path)
{
    viewer.ShowPicture(path);
    WaitShown(viewer);
}

}  // namespace quillet::test
