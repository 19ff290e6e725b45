#pragma once
// Log files on the machine: names are Windows paths, resolved on the machine's
// drives like every file the program opens.

#include "core/LogFiles.h"

namespace spindrel {

class MachineLogFiles : public LogFiles {
public:
    bool createEmpty(const std::string& name) override;
    std::unique_ptr<LogFileWriter> open(const std::string& name) override;
};

}  // namespace spindrel
