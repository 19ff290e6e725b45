// setversion: gives a host file a Windows version, so that
// GetFileVersionInfoA and VerQueryValueA find one in it.

#include "win/VersionStamp.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Printed to stdout for --help, and to stderr after every usage error.
const char kUsage[] =
    "usage: setversion FILE VERSION [options]\n"
    "\n"
    "Gives FILE (a host file) the file version VERSION (\"4.0.0.1\": one to four\n"
    "numbers of 0 to 65535). A file of our own gets a version block appended; a\n"
    "block appended before is replaced. A Windows executable with a version\n"
    "resource has its fixed version information rewritten in place.\n"
    "\n"
    "options:\n"
    "  --product VERSION   the product version (default: the file version)\n"
    "  --type app|dll      the file type (default: app)\n"
    "  --string NAME=TEXT  a text of the string table (CompanyName, FileDescription,\n"
    "                      ProductName...); may be given again. FileVersion and\n"
    "                      ProductVersion are written from the versions unless given.\n"
    "  --language HEX      language of the string table (default: 0409)\n"
    "  --codepage N        code page of the string table (default: 1252)\n"
    "  --help              shows this text\n";

// Returns 2, which keeps usage errors apart from the 1 that main returns when reading, stamping or
// writing the file fails.
int usageError(const std::string& message) {
    std::fprintf(stderr, "setversion: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

std::string versionText(const win::WORD v[4]) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    win::VersionInfoSpec spec;
    std::string product;
    bool haveFileVersionText = false;
    bool haveProductVersionText = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Taking the value moves i past it, so the loop does not read it again as an argument. If
        // the option is the last argument, this returns null and the option reports its usage
        // error.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--product") {
            const char* v = value();
            if (!v) return usageError("--product needs a version");
            product = v;
        } else if (arg == "--type") {
            const char* v = value();
            if (!v || (std::strcmp(v, "app") != 0 && std::strcmp(v, "dll") != 0))
                return usageError("--type takes app or dll");
            spec.fileType = std::strcmp(v, "dll") == 0 ? win::VFT_DLL : win::VFT_APP;
        } else if (arg == "--string") {
            const char* v = value();
            const char* eq = v ? std::strchr(v, '=') : nullptr;
            if (!eq || eq == v) return usageError("--string takes NAME=TEXT");
            std::string name(v, eq);
            // These flags only record whether the caller named the two version texts, so the
            // defaults added later do not duplicate them. Other names are all kept in the order
            // given, repeats included.
            haveFileVersionText = haveFileVersionText || name == "FileVersion";
            haveProductVersionText = haveProductVersionText || name == "ProductVersion";
            spec.strings.emplace_back(name, eq + 1);
        } else if (arg == "--language") {
            const char* v = value();
            char* end = nullptr;
            // Base 16 reads "0409" as 0x409. Trailing characters such as "04g" leave *end nonzero
            // and are refused. Values above 0xFFFF would not fit in a WORD.
            unsigned long n = v ? std::strtoul(v, &end, 16) : 0;
            if (!v || *end || n > 0xFFFF) return usageError("--language takes a hexadecimal language id");
            spec.language = static_cast<win::WORD>(n);
        } else if (arg == "--codepage") {
            const char* v = value();
            char* end = nullptr;
            unsigned long n = v ? std::strtoul(v, &end, 10) : 0;
            if (!v || *end || n > 0xFFFF) return usageError("--codepage takes a number");
            spec.codePage = static_cast<win::WORD>(n);
        } else if (arg.rfind("--", 0) == 0) {
            return usageError("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    // Needs exactly the file and the version. For example, "a.exe 1.2 extra" is refused.
    if (positional.size() != 2) return usageError("give a file and a version");
    if (!win::parseVersionText(positional[1], spec.fileVersion))
        return usageError("\"" + positional[1] + "\" is not a version like 4.0.0.1");
    // An empty product means --product was not given, or was given as an empty string. In both
    // cases all four WORDs of the file version are copied.
    if (product.empty()) std::memcpy(spec.productVersion, spec.fileVersion, sizeof spec.fileVersion);
    else if (!win::parseVersionText(product, spec.productVersion))
        return usageError("\"" + product + "\" is not a version like 4.0.0.1");

    std::ifstream in(positional[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "setversion: cannot read %s\n", positional[0].c_str());
        return 1;
    }
    // The extra parentheses make this a vector built from the whole binary stream, not a function
    // declaration.
    std::vector<win::BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    // Texts are only written where the caller asked for some; an executable's
    // resource then keeps its own.
    if (!spec.strings.empty()) {
        if (!haveFileVersionText) spec.strings.emplace_back("FileVersion", versionText(spec.fileVersion));
        if (!haveProductVersionText) spec.strings.emplace_back("ProductVersion", versionText(spec.productVersion));
    }
    std::string error;
    // Stamping works on the bytes in memory, so when it fails the file on disk is left as it was.
    if (!win::stampVersion(bytes, spec, &error)) {
        std::fprintf(stderr, "setversion: %s: %s\n", positional[0].c_str(), error.c_str());
        return 1;
    }
    // The file is truncated and written back whole.
    std::ofstream out(positional[0], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failed write or flush is caught and yields 1.
    if (!out) {
        std::fprintf(stderr, "setversion: cannot write %s\n", positional[0].c_str());
        return 1;
    }
    return 0;
}
