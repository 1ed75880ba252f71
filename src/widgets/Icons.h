#pragma once
#include <QIcon>
#include <QStyle>

#include <functional>

// The icons of a run, each made once and shared by every window that shows
// it: a window made anew draws or decodes none of its pictures again.
// key names the icon; make draws it the first time.
QIcon RunIcon(const QString& key, const std::function<QIcon()>& make);
// The application style's own picture (which decodes its files, at several
// sizes, each time it is asked).
QIcon StyleIcon(QStyle::StandardPixmap which);
// Pictures for tool-bar buttons that the platform's style does not have.
QIcon PrinterIcon();
