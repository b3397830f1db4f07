#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

// Every test reads calendar fields in Warsaw's zone, whatever the machine's.
int main(int argc, char** argv) {
#ifdef _WIN32
    // A Windows program cannot choose its zone: the machine's must be Central
    // Europe (under wine: TZ=Europe/Warsaw in wine's environment).
    TIME_ZONE_INFORMATION strefa;
    if (GetTimeZoneInformation(&strefa) == TIME_ZONE_ID_INVALID || strefa.Bias != -60 ||
        strefa.DaylightBias != -60 || strefa.DaylightDate.wMonth != 3 || strefa.StandardDate.wMonth != 10) {
        std::fputs("the tests need the machine's time zone set to Central Europe\n", stderr);
        return 1;
    }
#else
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
