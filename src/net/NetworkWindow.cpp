/*
 * Keeps the member list in band order with one entry per user, answers band queries from it and
 * holds a message pane bounded to its newest lines.
 */
#include "net/NetworkWindow.h"

#include "log/QsoCodes.h"
#include "net/NetWords.h"

#include <algorithm>

namespace hanto::net {

bool NetworkWindow::hasUser(int user) const
{
    return std::any_of(members.begin(), members.end(), [user](const NetworkMember& m) { return m.user == user; });
}

// Removing first keeps one entry per user when its band changes. With members on bands 3, 7, 7, a
// new band 7 entry goes in at index 1, ahead of its band mates.
void NetworkWindow::putMember(int band, int user, const std::string& fields)
{
    removeUser(user);
    auto at = std::find_if(members.begin(), members.end(), [band](const NetworkMember& m) { return m.band >= band; });
    members.insert(at, NetworkMember{band, user, fields + ":" + std::to_string(user)});
}

std::vector<std::string> NetworkWindow::removeUser(int user)
{
    std::vector<std::string> removed;
    std::erase_if(members, [&](const NetworkMember& m) {
        if (m.user != user)
            return false;
        removed.push_back(m.text);
        return true;
    });
    return removed;
}

std::string NetworkWindow::membersOnBand(int band) const
{
    std::string out;
    for (const NetworkMember& m : members) {
        if (m.band != band)
            continue;
        // For 'a\tb\tc\td\te\tf:12' the loop stops at the fifth tab and 'a b c d e' is kept; with
        // fewer fields the whole text, ':user' included, is kept.
        std::size_t end = 0;
        for (int tabs = 0; end < m.text.size(); ++end)
            if (m.text[end] == '\t' && ++tabs == 5)
                break;
        out += tabsAsBlanks(m.text.substr(0, end)) + "\n";
    }
    return out.empty() ? bandText(band) + "\n" : out;
}

// 'x\n' adds one line and 'x\n\ny' adds three with an empty middle one; only a trailing empty
// piece is skipped.
void NetworkWindow::addToPane(const std::string& text)
{
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::erase(line, '\r');
        if (end == std::string::npos) {
            if (!line.empty()) {
                pane.push_back(line);
                ++paneAdded;
            }
            break;
        }
        pane.push_back(line);
        ++paneAdded;
        at = end + 1;
    }
    while (pane.size() > kPaneLines)
        pane.pop_front();
}

} // namespace hanto::net
