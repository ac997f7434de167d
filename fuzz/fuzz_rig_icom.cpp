// The ICOM CI-V frame parser fed any bytes in reads of any size.
#include "FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<int> models{18, 19, 20};
    return hanto::fuzz::runRigParser(models, data, size);
}
