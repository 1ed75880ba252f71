#pragma once
#include "PrivatePostgres.h"

#include <gtest/gtest.h>

// A module fixture's server cases on a server of the test's own, which the
// test may restart; they skip where this machine cannot run one.
template <class Fixture>
class OnPrivateServer : public Fixture {
protected:
    void SetUp() override
    {
        QString why;
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        Fixture::SetUp();
    }
    QString serverAddress() const override { return server.address(); }
    QString serverUser() const override { return PrivatePostgres::user(); }
    PrivatePostgres server;
};
