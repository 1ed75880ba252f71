#pragma once
#include <QIcon>
#include <QImage>

// The program's own picture: a parcel leaving the storeroom shelf, on the
// suite's green. Drawn, so no image file has to travel with the program.
QImage ProgramPicture(int size = 73);
QIcon ProgramIcon();
