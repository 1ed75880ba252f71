#pragma once
#include <QString>
#include "QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every frame test runs in a fresh application-data folder and a fresh working
// folder, with the frame's process-wide state reset before and after.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString appData() const;     // the APPDATA of this test
    QString dataRoot() const;    // APPDATA + "Skarvona/"
    QString workFolder() const;  // the working folder, ends with "/"
    QString tempPath(const QString& name) const;
    // Writes a file with the given bytes, creating its folders.
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

private:
    QTemporaryDir dir_;
    QString oldCwd_;
};

// Resets every process-wide state of the frame.
void ResetFrame();
