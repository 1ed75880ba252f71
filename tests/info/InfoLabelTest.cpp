/*
 * Checks that a label too narrow for its path shortens what it shows while text() keeps the whole
 * path, and that the hand cursor comes and goes with the click handler.
 */
#include "info/InfoLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(InfoLabel, ALongPathShowsShortenedInTheMiddle)
{
    const QString path = QStringLiteral("/home/kari/.local/share/Skarvona/etc/hosts/lmhosts");
    InfoLabel label(path);
    label.resize(120, 17);
    const QString shown = label.shownText();
    EXPECT_NE(shown, path);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("hosts"))) << shown.toStdString();
    EXPECT_EQ(label.text(), path);

    // Ten pixels more than the text's own width leave room for the whole path, so nothing is cut.
    label.resize(label.fontMetrics().horizontalAdvance(path) + 10, 17);
    EXPECT_EQ(label.shownText(), path);
}

TEST(InfoLabel, OnlyALabelThatOpensShowsTheHand)
{
    InfoLabel label(QStringLiteral("/etc"));
    int clicks = 0;
    label.click();
    EXPECT_FALSE(label.opens());
    label.setOnClick([&] { ++clicks; });
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    label.click();
    EXPECT_EQ(clicks, 1);
    label.setOnClick({});
    EXPECT_NE(label.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
