#include "keyer/SerialKeyLine.h"

namespace hanto {

SerialKeyLine::SerialKeyLine(std::unique_ptr<SerialPort> port) : port_(std::move(port))
{
    // Opening a tty raises both lines on most drivers: the transmitter must not key.
    port_->setDtr(false);
    port_->setRts(false);
}

SerialKeyLine::~SerialKeyLine()
{
    port_->setDtr(false);
    port_->setRts(false);
}

std::unique_ptr<KeyLine> SerialKeyLine::open(const std::string& portName, std::string& error)
{
    std::string reason;
    // The speed means nothing to the modem lines; any the driver takes will do.
    auto port = openSerialPort(portName, 9600, reason);
    if (!port) {
        error = "CWキーイング: " + portName + " を開けません (" + reason + ")";
        return nullptr;
    }
    return std::make_unique<SerialKeyLine>(std::move(port));
}

} // namespace hanto
