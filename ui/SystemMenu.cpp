/*
 * Builds system-menu entry lists as plain command values and names each entry in the current
 * language. The lists are edited by position, so each deletion shifts the later entries down one
 * place.
 */
#include "ui/SystemMenu.h"

#include "core/text/Language.h"

namespace quillet {

QList<SystemCommand> StandardSystemMenu()
{
    return {scRestore, scMove, scSize, scMinimize, scMaximize, scSeparator, scClose};
}

void DeleteSystemMenuEntry(QList<SystemCommand> &entries, int position)
{
    if (position >= 0 && position < entries.size())
        entries.removeAt(position);
}

QList<SystemCommand> PreparedSystemMenu(QList<SystemCommand> entries, bool sizeable)
{
    // Removing Restore from the standard list leaves Move, Size, Minimize, Maximize, separator,
    // Close. Sizeable windows then lose three entries at position 2 (Minimize, Maximize,
    // separator), leaving Move, Size, Close. Other windows lose four at position 1 (Size as well),
    // leaving Move, Close.
    DeleteSystemMenuEntry(entries, 0);
    const int position = sizeable ? 2 : 1;
    for (int count = sizeable ? 3 : 4; count > 0; --count)
        DeleteSystemMenuEntry(entries, position);
    entries << scSeparator << scAbout;
    return entries;
}

QList<SystemCommand> PreparedMainSystemMenu(QList<SystemCommand> entries)
{
    entries << scSeparator << scAbout;
    return entries;
}

QString SystemCommandText(SystemCommand command)
{
    const bool russian = LanguageIndex() == Russian;
    switch (command) {
    case scRestore: return russian ? QStringLiteral("&Восстановить") : QStringLiteral("&Restore");
    case scMove: return russian ? QStringLiteral("&Переместить") : QStringLiteral("&Move");
    case scSize: return russian ? QStringLiteral("&Размер") : QStringLiteral("&Size");
    case scMinimize: return russian ? QStringLiteral("&Свернуть") : QStringLiteral("Mi&nimize");
    case scMaximize: return russian ? QStringLiteral("Р&азвернуть") : QStringLiteral("Ma&ximize");
    case scClose: return russian ? QStringLiteral("&Закрыть") : QStringLiteral("&Close");
    case scAbout: return QStringLiteral("&About...");
    case scSeparator: break;
    }
    // The separator has no text, so it gets an empty string.
    return QString();
}

}  // namespace quillet
