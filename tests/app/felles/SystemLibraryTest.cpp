/*
 * Loads shared libraries at run time and fills a struct of function pointers from them, with libc
 * as the library that is present and an invented name as the one that is not. The callback given
 * to load resolves each pointer by name, and its false result makes load return null with a
 * message in error.
 */
#include "app/core/SystemLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each kind of failure has an Api of its own: a library is loaded once per Api.
struct Present {
    size_t (*strlen)(const char*) = nullptr;
};
struct WithoutFunction {
    size_t (*strlen)(const char*) = nullptr;
    void (*missing)() = nullptr;
};
struct Missing {
    void (*anything)() = nullptr;
};

} // namespace

TEST(SystemLibraryTest, LoadsOnceAndNamesTheMissingLibraryOrFunction)
{
    QString error;
    const Present* present = SystemLibrary::load<Present>("libc.so.6", "libc6", [](SystemLibrary& lib, Present& api) {
        return lib.resolve(api.strlen, "strlen");
    }, &error);
    ASSERT_NE(present, nullptr) << error.toStdString();
    EXPECT_EQ(present->strlen("uttak"), 5u);
    // No callback is needed here: the table filled by the first call is returned, at the same
    // address.
    EXPECT_EQ(SystemLibrary::load<Present>("libc.so.6", "libc6", nullptr, &error), present); // not filled again

    const auto without = SystemLibrary::load<WithoutFunction>("libc.so.6", "libc6", [](SystemLibrary& lib, WithoutFunction& api) {
        // strlen resolves first, so the message must name the second function, the one that
        // stopped the filling.
        return lib.resolve(api.strlen, "strlen") && lib.resolve(api.missing, "uttak_no_such_function");
    }, &error);
    EXPECT_EQ(without, nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("biblioteket libc.so.6 mangler funksjonen uttak_no_such_function")))
        << error.toStdString();

    for (int attempt = 0; attempt < 2; ++attempt) { // the same answer the second time, without a crash
        // Cleared so that the second round proves the message is given again and not left from the
        // first.
        error.clear();
        EXPECT_EQ(SystemLibrary::load<Missing>("libuttak-missing.so.0", "libuttak-missing0", [](SystemLibrary& lib, Missing& api) {
            return lib.resolve(api.anything, "anything");
        }, &error), nullptr);
        EXPECT_TRUE(error.startsWith(
            QStringLiteral("finner ikke biblioteket libuttak-missing.so.0 (pakken libuttak-missing0 er ikke installert?)")))
            << error.toStdString();
    }
}
