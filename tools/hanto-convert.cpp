// Converts a log file between the formats the program reads and the exports it
// writes, from a terminal: hanto-convert IN OUT [--kind N] [Cabrillo options].
#include "document/ConvertCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return hanto::runConvert(args, std::cout, std::cerr);
}
