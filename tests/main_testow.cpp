#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Every test reads calendar fields in one fixed zone, whatever the machine's.
int main(int argc, char** argv) {
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
