#pragma once
#include <QIcon>

// Pictures for tool-bar buttons that the platform's style does not have.
QIcon PrinterIcon();
