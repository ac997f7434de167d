// The Kenwood answer parser (and rigctld's line parser) fed any bytes in reads of any size.
#include "FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<int> models{10, 12, 15, 17, 21};
    return hanto::fuzz::runRigParser(models, data, size);
}
