#pragma once
#include <QString>
#include <functional>

class Engine;

// On the server every committed change of a withdrawal line or an item is
// told to the other programs at once: a trigger on "VAREUTAK" and "Varer"
// notifies the channel the connections listen on with the table and the row
// key (see PostgresConnection::kChangeChannel). The embedded engine needs no
// trigger: its file's change counter tells the same.
namespace endringsvarsel {

// Makes the trigger, where it is missing, on each of those tables when it opens
// on the server (an existing table included), beside what the engine did there
// before. A table opened read-only is left as it is. Without warn a trigger
// that cannot be made fails the open (the administrator's set-up); with it the
// table opens all the same and warn is told why (a staff member who does not
// own the table: other machines' changes then show at "Frisk opp").
void Installer(Engine& engine, std::function<void(const QString& why)> warn = {});

} // namespace endringsvarsel
