// Converts a log file between the formats the program reads and the exports it
// writes, from a terminal: hanto-convert IN OUT [--kind N] [Cabrillo options].
// "hanto-convert --paths" shows where the program's data is read from and where
// it writes, which is what an installation question usually comes down to.
#include "document/ConvertCommand.h"
#include "platform/AppPaths.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--paths") {
        hanto::AppPaths paths = hanto::AppPaths::fromEnvironment();
        std::cout << "data: " << paths.programFolder().string() << "\n"
                  << "work: " << paths.workFolder().string() << "\n";
        return 0;
    }
    return hanto::runConvert(args, std::cout, std::cerr);
}
