/*
 * Sorts each incoming byte by its top bits. Status and knob bytes are decoded and passed to the
 * sink at once, and bytes from 0xE0 up are only counted. The rest go to whichever answer is
 * awaited or, with nothing awaited, out as markers or echoed characters. An awaited answer is
 * matched once and the await then falls back to Nothing, so the caller arms it again before each
 * echo test or host open.
 */
#include "keyer/WinKeyerReader.h"

namespace hanto {

void WinKeyerReader::awaitEcho(std::uint8_t value)
{
    await_ = Await::Echo;
    echoValue_ = value;
}

void WinKeyerReader::awaitVersion() { await_ = Await::Version; }

void WinKeyerReader::awaitNothing() { await_ = Await::Nothing; }

void WinKeyerReader::feed(std::string_view bytes, Sink& sink)
{
    for (char c : bytes)
        take(static_cast<std::uint8_t>(c), sink);
}

void WinKeyerReader::take(std::uint8_t b, Sink& sink)
{
    ++bytes_;
    if ((b & 0xE0) == 0xC0) {
        WinKeyerStatus s;
        s.xoff = b & 0x01;
        s.breakIn = b & 0x02;
        // For example 0xC5 has bits 0 and 2 set and gives xoff and busy with breakIn clear.
        s.busy = b & 0x04;
        status_ = s;
        sink.status(s);
        return;
    }
    if ((b & 0xC0) == 0x80) {
        const int value = b & 0x3F;
        // knob_ starts at -1, so the first knob byte is always passed on.
        if (value != knob_) {
            knob_ = value;
            sink.knob(value);
        }
        return;
    }
    if (b >= 0x80) {
        // 0xE0..0xFF: no such byte comes from a WinKeyer.
        ++ignored_;
        return;
    }
    switch (await_) {
    case Await::Echo:
        if (b == echoValue_) {
            await_ = Await::Nothing;
            sink.echoTest();
        } else {
            ++ignored_;
        }
        return;
    case Await::Version:
        if (b >= kMinVersion && b <= kMaxVersion) {
            await_ = Await::Nothing;
            sink.version(b);
        } else {
            ++ignored_;
        }
        return;
    case Await::Nothing:
        if (b < 0x20)
            sink.marker(b);
        else
            sink.echoed(static_cast<char>(b));
        return;
    }
}

} // namespace hanto
