/*
 * Moves the console key mode and the DX cluster settings between the settings file and the page's
 * fields. The host list is stored with ';' separators and shown one host a line. validate compares
 * the number of parsed hosts with the number of non-blank lines, so any line the parser drops is
 * refused. apply writes the parsed hosts back in their own text form, clamps the chosen-host index
 * to them and posts UM_SETTINGS_CHANGED.
 */
#include "app/settings/OtherPage.h"

#include "net/ClusterClient.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <algorithm>

namespace hanto {
namespace {

// Strips spaces and tabs only; a text of blanks alone gives an empty string.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Counts the segments between ';', CR or LF that hold more than blanks: "a\r\n\r\nb" has five
// segments, but only "a" and "b" count, giving 2.
int nonEmptyLines(const std::string& text)
{
    int n = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of(";\r\n", at);
        if (!trimmed(text.substr(at, end == std::string::npos ? std::string::npos : end - at)).empty())
            ++n;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return n;
}

} // namespace

std::vector<std::string> OtherPage::hostChoices() const
{
    std::vector<std::string> out;
    for (const auto& h : net::parseClusterHosts(clusterHosts))
        out.push_back(net::clusterHostsText({h}));
    return out;
}

void OtherPage::load(const Settings& settings)
{
    tabKey = readInt(settings, keys::ConsoleKeyMode) != 0;
    // Stored on one line; the field shows a host a line.
    clusterHosts = readText(settings, keys::ClusterHosts);
    std::replace(clusterHosts.begin(), clusterHosts.end(), ';', '\n');
    clusterHost = readInt(settings, keys::ClusterHost);
    clusterLogin = readText(settings, keys::ClusterLogin);
    clusterCommand = readText(settings, keys::ClusterCommand);
    clusterAuto = readFlag(settings, keys::ClusterAutoConnect);
    clusterSpotOut = readFlag(settings, keys::ClusterSpotOut);
}

std::optional<FieldError> OtherPage::validate() const
{
    if (static_cast<int>(net::parseClusterHosts(clusterHosts).size()) != nonEmptyLines(clusterHosts))
        return FieldError{kClusterHosts, kClusterHostsError};
    return std::nullopt;
}

void OtherPage::apply(Settings& settings, MessageSink& sink)
{
    write(settings, keys::ConsoleKeyMode, tabKey ? 1 : 0);
    const auto hosts = net::parseClusterHosts(clusterHosts);
    write(settings, keys::ClusterHosts, net::clusterHostsText(hosts));
    // The index is capped by both the host count and the key's maximum. With 3 hosts and a larger
    // maximum, last is 2. With no hosts, last is -1, and the max(last, 0) below stores 0.
    const int last = std::min(static_cast<int>(hosts.size()), keys::ClusterHost.max() + 1) - 1;
    write(settings, keys::ClusterHost, std::clamp(clusterHost, 0, std::max(last, 0)));
    write(settings, keys::ClusterLogin, trimmed(clusterLogin));
    write(settings, keys::ClusterCommand, trimmed(clusterCommand));
    write(settings, keys::ClusterAutoConnect, clusterAuto);
    write(settings, keys::ClusterSpotOut, clusterSpotOut);
    sink.postMessage(UM_SETTINGS_CHANGED, 4, 0);
}

} // namespace hanto
