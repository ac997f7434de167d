#pragma once
// What the network window "9) ネットワーク" shows: the member list in band
// order, the message pane, the chat line's prompt and the status line.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace hanto::net {

// One station in the member list. `text` is "%s:%d": its status fields without
// the band (tab-separated, CP932) and its user number.
struct NetworkMember {
    int band = 0;
    int user = 0;
    std::string text;
    std::int64_t itemData() const { return static_cast<std::int64_t>(band) * 65536 + user; }
};

class NetworkWindow {
public:
    static constexpr std::size_t kPaneLines = 2000;

    std::vector<NetworkMember> members;
    std::deque<std::string> pane;   // UTF-8 lines, oldest first
    std::uint64_t paneAdded = 0;    // lines ever added, for views that append
    std::string status;             // UTF-8
    std::string prompt;             // CP932, in front of every chat message

    bool hasUser(int user) const;
    // Any entry of the user goes; the new one is put before the first entry
    // whose band is the same or higher.
    void putMember(int band, int user, const std::string& fields);
    // Removes the user's entries and returns their texts.
    std::vector<std::string> removeUser(int user);
    // The first five status fields of every member on the band, one per line,
    // tabs as blanks; the band text alone when nobody is there.
    std::string membersOnBand(int band) const;
    // Adds text to the pane, one line per "\r\n" or "\n".
    void addToPane(const std::string& text);
};

} // namespace hanto::net
