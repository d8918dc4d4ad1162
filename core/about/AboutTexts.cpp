/*
 * Holds the About window's texts as one table built on first use, and assembles the QR window's
 * contact card from the homepage, mail address and telephone number.
 */
#include "core/about/AboutTexts.h"

#include "core/text/AuthorContact.h"
#include "core/text/KavoLanguageEx.h"

namespace quillet {

const AboutTextTable &AboutTexts()
{
    // As a function-local static, the table is built on the first call and shared by every caller.
    // Its "\r " and " |" hint marks are what QuickViewActionText strips from a toolbar hint.
    static const AboutTextTable table{
        .captionFormat = {"About for ”%1”...", "О ”%1”..."},
        .rightsFormat = {"© %1  Quillet developers", "© %1  Разработчики Quillet"},
        .licence = {"Freeware: free to use, copy and give away",
                    "Бесплатная программа: свободно используйте и распространяйте"},
        .qrButton = {"QR-cod", "QR-код"},
        .qrCaption = {"About author in QR-code", "Об авторе в QR-коде"},
        .rightsHint = ButtonHint({"open the homepage |", "открыть домашнюю страницу |"}),
        .telephoneHint = ButtonHint({"send eMail |", "отправить eMail |"}),
        .qrHint = ButtonHint({"view information \r about the author in the QR-code |",
                              "посмотреть \r информацию об авторе в QR-коде |"}),
        .sysInfoHint = ButtonHint({"view Microsoft System Information |",
                                   "просмотреть Сведения о Системе |"}),
        .noSysInfoTool = {"No system information program was found.\nInstall one of: %1.",
                          "Программа сведений о системе не найдена.\nУстановите одну из: %1."},
        .sysInfoFailed = {"Unable to start “%1”.", "Не удалось запустить “%1”."},
    };
    return table;
}

// The build's homepage, the one the package and the metainfo name.
QString AuthorHomepage() { return QStringLiteral(QUILLET_HOMEPAGE); }

QString AuthorMailAddress() { return QStringLiteral("quillet@example.org"); }

QString AuthorTelephone() { return QString::fromLatin1(AuthorTelephoneNumber); }

QString AuthorContactCard()
{
    QString telephone = AuthorTelephone();
    // Spaces, parentheses and hyphens are stripped so the TEL field holds the number alone; for
    // example, "(12) 34-56" becomes "123456".
    telephone.remove(QLatin1Char(' ')).remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('-'));
    // The multi-argument arg fills %1 to %3 in one pass, so a % inside a value is not taken as a
    // marker. The closing ";;" ends the MECARD.
    return QStringLiteral("MECARD:N:Quillet developers;TEL:%1;EMAIL:%2;URL:%3;;")
        .arg(telephone, AuthorMailAddress(), AuthorHomepage());
}

}  // namespace quillet
