#pragma once
// The transmitter's key and PTT lines as the keyer drives them. Outputs are
// the USB keyer's line report, the DTR and RTS lines of a serial port, or
// nothing; the side tone listens to the key line as well.
namespace hanto {

class KeyLine {
public:
    virtual ~KeyLine() = default;
    virtual void setKey(bool down) = 0;
    virtual void setPtt(bool on) = 0;
};

} // namespace hanto
