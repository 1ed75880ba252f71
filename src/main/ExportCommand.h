#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// "uttak --export KIND --output PATH [--register N]": a list of the item
// register written without a window, for jobs that run on their own (the
// price list of a web shop). It logs in as -autologon does and writes exactly
// what the menu entry writes.
struct ExportCommand {
    QString kind;   // price-csv, stock-csv, price-xml, html-catalogue, html-index
    QString output; // the file, or for the catalogue kinds the folder
    int register_ = -1; // the register of "Varer_databaseTekst_" + N; -1: the one the settings open
    QStringList rest;   // the other arguments, for the start-up
};

// The command when the arguments ask for an export, nullopt when they do not;
// when they ask wrongly, nullopt with the reason in error.
std::optional<ExportCommand> ParseExportCommand(const QStringList& arguments, QString* error);

// The kinds --export knows, in their order.
QStringList ExportKinds();

// Runs it: nothing printed and 0 when written; one line on standard error
// and a code above 0 when not, 3 when a catalogue left the firm's own files
// of its names alone.
int RunExportCommand(const ExportCommand& command);
