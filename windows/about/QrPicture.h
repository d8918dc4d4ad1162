#pragma once
// A QR code drawn by libqrencode.

#include <QImage>
#include <QString>

namespace quillet {

// The QR code of `text` (UTF-8, medium error correction) as a black-on-white square
// picture of `side` pixels with a white margin of at least four modules' width where
// the side allows. A null image when the text cannot be encoded.
QImage QrCodePicture(const QString &text, int side);

}  // namespace quillet
