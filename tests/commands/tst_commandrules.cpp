// When the main window's commands can run, and which keys the windows answer to. The
// checks are rules over every state the window can be in, not a copy of the table: a
// rule or a key that breaks one of them would let a command run where it cannot work,
// or leave a key with two meanings.

#include <QtTest>

#include <map>
#include <set>
#include <optional>
#include <vector>

#include "core/commands/CommandTable.h"
#include "core/window/KeyTables.h"

using namespace quillet;

namespace {

// Every state worth telling apart: no, one and many rows; no, one and several selected;
// before any sort and after sorts that left the list sorted or not; tree and language.
std::vector<CommandState> AllStates()
{
    std::vector<CommandState> states;
    for (std::size_t rows : {0, 1, 2, 3, 500})
        for (std::size_t selected : {0, 1, 2, 3})
            for (std::optional<bool> sorted : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)})
                for (bool subfolders : {false, true})
                    for (int language : {0, 1}) {
                        if (selected > rows)
                            continue;
                        states.push_back({{rows, selected, sorted}, subfolders, language});
                    }
    return states;
}

QByteArray Describe(const CommandState &state)
{
    return QByteArray("rows ") + QByteArray::number(qulonglong(state.list.rows)) + ", selected "
           + QByteArray::number(qulonglong(state.list.selected)) + ", sorted "
           + (state.list.sortedBySort ? QByteArray::number(int(*state.list.sortedBySort)) : QByteArray("-"))
           + ", subfolders " + QByteArray::number(int(state.hasSubfolders)) + ", language "
           + QByteArray::number(state.language);
}

bool On(CommandId id, const CommandState &state) { return CommandEnabled(id, state); }

}  // namespace

class TestCommandRules : public QObject {
    Q_OBJECT

private slots:
    // What each command needs to work, checked in every state.
    void commandsRunOnlyWhereTheyWork()
    {
        const CommandId oneFile[] = {CommandId::Properties, CommandId::Viewing, CommandId::ViewingWith};
        const CommandId sortKeys[] = {CommandId::SortExt, CommandId::SortWidth, CommandId::SortHeight,
                                      CommandId::SortName};
        for (const CommandState &state : AllStates()) {
            const QByteArray where = Describe(state);
            const ListState &list = state.list;
            // The one-file commands need exactly one file, and agree with each other: the
            // menu, the popup and the viewer button all show the same file.
            for (CommandId id : oneFile)
                QVERIFY2(On(id, state) == (list.selected == 1), where);
            // Copying needs a selection; what can be viewed can be copied.
            QVERIFY2(On(CommandId::CopyFile, state) == (list.selected >= 1), where);
            QVERIFY2(!On(CommandId::Properties, state) || On(CommandId::CopyFile, state), where);
            // Selecting all needs a row; a selection always has one.
            QVERIFY2(On(CommandId::SelectAll, state) == (list.rows >= 1), where);
            QVERIFY2(!On(CommandId::CopyFile, state) || On(CommandId::SelectAll, state), where);
            // Sorting a list of fewer than two rows changes nothing.
            for (CommandId id : sortKeys)
                QVERIFY2(On(id, state) == (list.rows >= 2), where);
            // Unsorting and reversing go together, need what sorting needs, and after a
            // sort that left the list unsorted have nothing to undo.
            QVERIFY2(On(CommandId::Unsorted, state) == On(CommandId::SortReverse, state), where);
            QVERIFY2(!On(CommandId::Unsorted, state) || On(CommandId::SortExt, state), where);
            QVERIFY2(On(CommandId::Unsorted, state) == (list.rows >= 2 && list.sortedBySort != false), where);
            // Statistics by folders need subfolders; the statistics of one folder do not.
            QVERIFY2(On(CommandId::StatisticsDirs, state) == state.hasSubfolders, where);
            QVERIFY2(On(CommandId::Statistics, state), where);
            // Exactly one language item is offered: the language not shown.
            QVERIFY2(On(CommandId::English, state) != On(CommandId::Russian, state), where);
            QVERIFY2(On(CommandId::English, state) == (state.language == 1), where);
        }
    }

    // A menu of the bar, the tree's popup and the commands that need nothing stay usable in
    // every state: the user can always leave, reload, change options and get help.
    void someCommandsAreAlwaysThere()
    {
        for (const CommandEntry &command : Commands()) {
            const bool always = command.enabling == CommandEnabling::Always;
            if (command.place != CommandPlace::Menu)
                QVERIFY2(always, command.name);
            if (!always)
                continue;
            for (const CommandState &state : AllStates())
                QVERIFY2(CommandEnabled(command.id, state), command.name + QByteArray(": ") + Describe(state));
        }
        for (CommandId id : {CommandId::Exit, CommandId::Reload, CommandId::Options, CommandId::FirstAid,
                             CommandId::Keyboard, CommandId::About, CommandId::Language})
            QCOMPARE(CommandOf(id).enabling, CommandEnabling::Always);
    }

    // The list popup opens only over a selection: then every item for one file shows, and
    // the items that need only a selection show for any number of files.
    void listPopupItemsFollowTheSelection()
    {
        for (std::size_t rows : {1, 2, 500})
            for (std::size_t selected = 1; selected <= std::min<std::size_t>(rows, 3); ++selected)
                for (const CommandItem &item : ListPopupCommands()) {
                    const CommandEnabling rule = CommandOf(item.command).enabling;
                    const bool shown = ListAllows(rule, {rows, selected, {}});
                    const bool oneFileOnly = rule == CommandEnabling::OneSelected;
                    QVERIFY2(shown == (selected == 1 || !oneFileOnly), item.name);
                }
    }

    // A key means one thing in a window. The keys every window answers to must not hide a
    // command's or a report key, and each must be a key a user can press (not empty).
    void everyKeyHasOneMeaning()
    {
        std::map<int, QByteArray> meanings;
        const auto claim = [&](QKeyCombination key, const QByteArray &meaning) {
            QVERIFY2(key.key() != Qt::Key_unknown && key.key() != Qt::Key(0), meaning);
            const auto [it, fresh] = meanings.emplace(key.toCombined(), meaning);
            QVERIFY2(fresh, meaning + " and " + it->second + " share a key");
        };
        for (const WindowKeyEntry &entry : SharedWindowKeys())
            if (entry.id != WindowKey::Close)  // the system menu's Close is the window's Alt+F4
                claim(entry.key, "shared key " + QByteArray::number(int(entry.id)));
        std::map<int, QByteArray> mainWindow = meanings;
        for (const CommandEntry &command : Commands())
            for (const QKeyCombination key : command.shortcuts)
                claim(key, command.name);
        meanings = mainWindow;
        for (const WindowKeyEntry &entry : StatisticsWindowKeys())
            claim(entry.key, "statistics key " + QByteArray::number(int(entry.id)));
        // Closing a window is one key everywhere: the main window's Exit shows the same.
        QCOMPARE(KeyOf(WindowKey::Close), CommandOf(CommandId::Exit).shortcuts.first());
    }

    // A command's key works only if its action sits in the window: in the menu bar's menus.
    // The key shown there is written so the keyboard window can list it.
    void everyCommandKeyIsReachable()
    {
        std::set<QString> shown;
        for (const CommandEntry &command : Commands()) {
            if (command.shortcuts.isEmpty())
                continue;
            QCOMPARE(command.place, CommandPlace::Menu);
            for (const QKeyCombination key : command.shortcuts) {
                const QString text = ShortcutText(key);
                QVERIFY2(!text.isEmpty() && !text.endsWith(u'+'), command.name);
            }
            // Two keys of one command may be written alike (Enter and the keypad's Enter);
            // two commands may not.
            QVERIFY2(shown.insert(ShortcutText(command.shortcuts.first())).second, command.name);
        }
    }
};

QTEST_APPLESS_MAIN(TestCommandRules)
#include "tst_commandrules.moc"
