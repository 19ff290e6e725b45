/*
 * Runs a command through popen and reads its standard output to the end in 4 KiB pieces. pclose
 * returns the wait status, which becomes the exit code.
 */
#include "Commands.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testsupport {

CommandResult runCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // Each ' becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace testsupport
