#include "core/ReportContext.h"

namespace spindrel {

std::string WindowsVersionText(const OsVersion& os)
{
    return std::to_string(os.major) + "." + std::to_string(os.minor) + " build " + std::to_string(os.build & 0xFFFFu);
}

bool CpuRowFastEnough(int row, int driveSpeed)
{
    // 600, 1200 and 1800 KB per second are 4X, 8X and 12X; the 2 percent
    // allowance lets a drive that reads just under the mark pass.
    static constexpr double kNeeded[] = {600, 1200, 1800};
    return driveSpeed * 1.02 > kNeeded[row];
}

bool UserCpuFastEnough(int driveSpeed, int userCpuSpeed)
{
    return driveSpeed >= userCpuSpeed * 150;
}

}  // namespace spindrel
