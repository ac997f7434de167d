#pragma once
// Keying on a serial port's modem lines, as the simple interfaces most Linux
// operators build do it: DTR keys the transmitter, RTS switches PTT. Both are
// released when the line is opened and when it is closed.
#include "keyer/KeyLine.h"
#include "platform/SerialPort.h"

#include <memory>
#include <string>

namespace hanto {

class SerialKeyLine : public KeyLine {
public:
    explicit SerialKeyLine(std::unique_ptr<SerialPort> port);
    ~SerialKeyLine() override;

    void setKey(bool down) override { port_->setDtr(down); }
    void setPtt(bool on) override { port_->setRts(on); }

    // Opens a port by its stored name ("COMn" or a device path); null with a
    // message for the operator when it cannot.
    static std::unique_ptr<KeyLine> open(const std::string& portName, std::string& error);

private:
    std::unique_ptr<SerialPort> port_;
};

} // namespace hanto
