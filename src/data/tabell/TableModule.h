#pragma once
#include <functional>

class Session;

// What the table operations and their windows ask of the data module above
// them. The module fills the slots while it is the run's module; an empty
// slot answers as if there were no module.
struct TableModuleHooks {
    // Opening the groups: table open failures go to the log only.
    std::function<bool()> openingAll;
    // The user chose to end: nothing opens any more.
    std::function<bool()> stopOpening;
    // The user chooses to end (the error window's menu, the login's cancel).
    std::function<void()> endOpening;
    // The module's session with the database server.
    std::function<Session*()> serverSession;
    // The database chooser; true when it closed with one of its change buttons.
    std::function<bool()> chooseDatabase;
    // Ctrl+F11 in a table.
    std::function<void()> openAllFiles;
    // The chooser moved all tables to another database.
    std::function<void()> reopenAllFiles;
    // Any key in a table: the idle timer starts anew.
    std::function<void()> tableKeySeen;
};

TableModuleHooks& TableModule();
