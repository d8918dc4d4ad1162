#pragma once
// Every text of the About window and of its QR window, in both languages, and the
// author's addresses.

#include <QString>

#include "core/text/BilingualText.h"

namespace quillet {

struct AboutTextTable {
    BilingualText captionFormat;   // "About for ”%1”..." filled with the title
    BilingualText rightsFormat;    // the rights line, filled with the years text
    BilingualText licence;         // lblFreeware
    BilingualText qrButton;        // "QR-cod"
    BilingualText qrCaption;       // the QR window's caption
    BilingualText rightsHint;      // the hints, with the button hint prefix
    BilingualText telephoneHint;
    BilingualText qrHint;
    BilingualText sysInfoHint;
    BilingualText noSysInfoTool;   // message: no tool found, filled with the names tried
    BilingualText sysInfoFailed;   // message: the tool would not start, filled with its name
};

const AboutTextTable &AboutTexts();

// The version and years the About window shows, and the text before the version.
inline constexpr const char *AboutVersionText = "3.1";
inline constexpr const char *AboutYearsText = "2014-2016";
inline constexpr const char *AboutVersionPrefix = "v.m. ";
inline constexpr const char *AboutSysInfoCaption = "SysInfo...";

// The author's homepage, e-mail address and telephone number.
QString AuthorHomepage();
QString AuthorMailAddress();
QString AuthorTelephone();

// What the QR picture holds: the author's contact details as a MECARD.
QString AuthorContactCard();

}  // namespace quillet
