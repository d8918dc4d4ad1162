/*
 * Encodes text as a byte-mode QR code with libqrencode and paints its dark modules as black
 * squares of a whole-pixel scale, centred on a white square picture.
 */
#include "windows/about/QrPicture.h"

#include <memory>

#include <QPainter>

#include <qrencode.h>

#include "ui/Look.h"

namespace quillet {

QImage QrCodePicture(const QString &text, int side)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets libqrencode choose the smallest code that holds the text; the unique_ptr
    // frees it on every return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || code->width <= 0 || side <= 0)
        return QImage();

    const int modules = code->width;
    int quietZone = 4;
    // Whole pixels per module: a 29-module code with a 4-module margin on each side at side 159
    // gives 159 / 37 = 4.
    int scale = side / (modules + 2 * quietZone);
    if (scale < 1) {  // too small for the full margin: keep the code readable instead
        quietZone = 0;
        scale = qMax(1, side / modules);
    }
    // Centres the code and splits the pixels left over by rounding evenly: (159 - 29 * 4) / 2 =
    // 21.
    const int offset = (side - modules * scale) / 2;

    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(colours::White);
    QPainter painter(&picture);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (code->data[y * modules + x] & 1)  // the low bit marks a dark module
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, colours::Black);
        }
    }
    return picture;
}

}  // namespace quillet
