/*
 * Answers with the test's member list, or else the band's text.
 */
#include "FakeEngines.h"

#include "log/QsoCodes.h"

namespace hanto::test {

std::string FakeNetwork::membersOnBand(int band) const
{
    return members.empty() ? bandText(band) + "\n" : members;
}

} // namespace hanto::test
