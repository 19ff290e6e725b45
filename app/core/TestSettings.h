#pragma once
// The user's choices for one run, copied from the main window by Run Test.

#include <string>

namespace spindrel {

struct TestSettings {
    bool test16k = false;
    bool test2k = false;
    bool testRandom = false;
    bool testFullStroke = false;
    bool testBurst = false;
    bool test4x = false;
    bool test8x = false;
    bool test12x = false;
    bool testAuto = false;
    bool testUser = false;
    int userCpuSpeed = 0;   // speed factor X, valid 14 to 80
    int passCount = 0;      // 1 to 99
    std::string logFileName;  // empty: no log file

    bool anyCpuTest() const { return test4x || test8x || test12x || testAuto || testUser; }
};

}  // namespace spindrel
