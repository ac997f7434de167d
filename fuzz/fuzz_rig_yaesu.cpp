// The Yaesu reply parsers of every group fed any bytes in reads of any size.
#include "FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<int> models{1, 2, 3, 4, 6, 7, 8, 9};
    return hanto::fuzz::runRigParser(models, data, size);
}
