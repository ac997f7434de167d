#pragma once
// A pseudo-terminal pair standing in for a serial cable: the program under test
// opens slavePath() like a serial device; the simulated radio reads and writes
// the master side.
#include <chrono>
#include <string>
#include <string_view>

namespace hanto::sim {

class PseudoTerminal {
public:
    PseudoTerminal();   // throws std::runtime_error when no pty can be had
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    bool write(std::string_view bytes);
    // What arrives within `wait`; returns early once `atLeast` bytes are there.
    std::string read(std::chrono::milliseconds wait, std::size_t atLeast = 1);
    // Reads until `count` bytes or `wait` has passed.
    std::string readExactly(std::size_t count, std::chrono::milliseconds wait);
    // Drops whatever the other side wrote so far.
    void drain();
    // Closes the cable: the other side reads EIO from now on.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace hanto::sim
