#pragma once

class Session;
class Table;

// A fresh install has made its alias ("Tindravik") but lists no item
// register, so the register selector and "Vareregistere" stay empty. While no
// "Varer_databaseTekst_" key is set at all, the alias the item register table
// opens on (whether or not it was opened at start-up) is written as register
// 0, once session knows it; a list that was ever saved, also one emptied on
// purpose, is left as it stands. False when the settings file could not be
// written (the store has logged why).
bool FoersteVareregister(const Table& register_, const Session& session);
