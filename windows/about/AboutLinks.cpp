/*
 * Passes addresses to QDesktopServices::openUrl and returns its success; SendMail first builds the
 * URL with MailToUrl.
 */
#include "windows/about/AboutLinks.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/about/AboutTexts.h"

namespace quillet {

bool OpenUrl(const QString &url) { return QDesktopServices::openUrl(QUrl(url)); }

bool SendMail(const QString &address) { return OpenUrl(MailToUrl(address)); }

}  // namespace quillet
