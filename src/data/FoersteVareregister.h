#pragma once

class Table;

// A fresh install has made its alias ("Tindravik") but lists no item
// register, so the register selector and "Vareregistere" stay empty. While no
// "Varer_databaseTekst_" key is set at all, the alias the item register table
// opened on is written as register 0; a list that was ever saved, also one
// emptied on purpose, is left as it stands. False when the settings file
// could not be written (the store has logged why).
bool FoersteVareregister(const Table& register_);
