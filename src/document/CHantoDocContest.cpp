// The document's contest commands: thin calls into the sort, duplicate and
// contest-data code, so menus and the main frame have one place to call.
#include "document/CHantoDoc.h"

#include "document/ContestData.h"
#include "document/DuplicateDeletion.h"
#include "document/SortCommands.h"
#include "log/SortOrders.h"

#include <cassert>
#include <cstdio>

namespace hanto {

bool CHantoDoc::sortLog(unsigned key) { return hanto::sortLog(*this, key); }

std::size_t CHantoDoc::selectDuplicateRecords(std::vector<bool>& selected)
{
    return hanto::selectDuplicateRecords(*this, selected);
}

bool CHantoDoc::editContestData() { return hanto::editContestData(*this); }

bool CHantoDoc::importContestData() { return hanto::importContestData(*this); }

std::vector<std::string> CHantoDoc::checkTallyConsistency() const
{
    std::vector<const CQso*> all;
    all.reserve(qsos_.size());
    for (const auto& q : qsos_)
        all.push_back(q.get());
    return tally.checkConsistency(all);
}

void CHantoDoc::verifyTally() const
{
#ifndef NDEBUG
    const auto problems = checkTallyConsistency();
    for (const auto& p : problems)
        std::fprintf(stderr, "tally: %s\n", p.c_str());
    assert(problems.empty() && "running totals differ from a recount of the log");
#endif
}

} // namespace hanto
