// rc: compiles a resource script into a .res image and a C++ source that
// links the image into a module and registers it under the module's name.
//
//   rc [-n MODULE.DLL] [-p] [-o resources.cpp] [-r out.res] script.rc
//
// -p also makes the resources the program's own (module handle 0).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "RcCompiler.h"
#include "win/ResFile.h"

int main(int argc, char** argv) {
    std::string module = "PROGRAM.EXE", cppOut, resOut, input;
    bool program = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-n" && i + 1 < argc) module = argv[++i];
        else if (a == "-o" && i + 1 < argc) cppOut = argv[++i];
        else if (a == "-r" && i + 1 < argc) resOut = argv[++i];
        else if (a == "-p") program = true;
        else if (!a.empty() && a[0] != '-' && input.empty()) input = a;
        else {
            std::cerr << "usage: rc [-n MODULE] [-p] [-o out.cpp] [-r out.res] script.rc\n";
            return 2;
        }
    }
    if (input.empty()) {
        std::cerr << "rc: no script given\n";
        return 2;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "rc: cannot read " << input << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    rc::Compiler compiler(std::filesystem::path(input).parent_path().string());
    if (!compiler.compile(text.str())) {
        std::cerr << input << ": " << compiler.error() << "\n";
        return 1;
    }
    const auto image = win::writeResFile(compiler.items());
    if (!resOut.empty()) {
        std::ofstream out(resOut, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (!out) {
            std::cerr << "rc: cannot write " << resOut << "\n";
            return 1;
        }
    }
    if (!cppOut.empty()) {
        std::ostringstream cpp;
        cpp << "// Made by tools/rc from " << std::filesystem::path(input).filename().string() << "; do not edit.\n"
            << "#include <span>\n\n#include \"win/Resources.h\"\n\nnamespace {\n\n"
            << "alignas(8) const unsigned char kResources[] = {";
        for (std::size_t i = 0; i < image.size(); ++i) {
            if (i % 16 == 0) cpp << "\n   ";
            cpp << ' ' << static_cast<unsigned>(image[i]) << ',';
        }
        cpp << "\n};\n\n// Registers the resources when the module is loaded.\n"
            << "struct Registrar {\n    Registrar() {\n"
            << "        win::RegisterModuleResources(\"" << module << "\", std::span<const win::BYTE>(kResources, sizeof kResources));\n";
        if (program) cpp << "        win::BindResourceModule(0, \"" << module << "\");\n";
        cpp << "    }\n} registrar;\n\n}  // namespace\n";
        std::ofstream out(cppOut);
        out << cpp.str();
        if (!out) {
            std::cerr << "rc: cannot write " << cppOut << "\n";
            return 1;
        }
    }
    return 0;
}
