#pragma once
#include <QString>

// The plain "FEIL" box of the text-file operations: one OK button, modal to
// the whole program. Does nothing when no window system is running.
void ShowFeilBox(const QString& text);
// Makes this box the one the frame's file operations show their failures in.
void InstallFeilBox();
