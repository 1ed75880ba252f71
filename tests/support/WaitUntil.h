#pragma once
#include <QTest>
#include <gtest/gtest.h>

// Runs the event loop until done() holds; a failure once timeoutMs have passed
// without it, for ASSERT_TRUE(WaitUntil(...)) << what was waited for (Qt's
// QTRY_ macros record nothing under gtest).
template <class Predicate>
[[nodiscard]] ::testing::AssertionResult WaitUntil(Predicate done, int timeoutMs)
{
    if (QTest::qWaitFor(done, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not within " << timeoutMs << " ms";
}
