// The data conversion tool.  NOT BUILT YET beyond its command line: the tool window and the
// conversion land with their own issue.
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--convert") {
        std::cerr << "veldran-tool: the conversion is not built yet\n";
        return 0;
    }
    std::cerr << "usage: veldran-tool --convert [DIR]\n";
    return 2;
}
