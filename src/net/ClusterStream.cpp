#include "net/ClusterStream.h"

namespace hanto::net {
namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;

} // namespace

void ClusterStream::feed(std::string_view bytes)
{
    for (char c : bytes)
        byte(static_cast<unsigned char>(c));
}

void ClusterStream::byte(unsigned char c)
{
    switch (state_) {
    case State::Data:
        if (c == kIac)
            state_ = State::Command;
        else
            text(static_cast<char>(c));
        return;
    case State::Command:
        if (c == kIac) {
            // An escaped 255 is a data byte.
            state_ = State::Data;
            text(static_cast<char>(c));
        } else if (c >= kWill && c <= kDont) {
            verb_ = c;
            state_ = State::Option;
        } else if (c == kSb) {
            state_ = State::Sub;
        } else {
            // NOP, GA, AYT and the like carry nothing for us.
            state_ = State::Data;
        }
        return;
    case State::Option:
        answer(verb_, c);
        state_ = State::Data;
        return;
    case State::Sub:
        if (c == kIac)
            state_ = State::SubCommand;
        return;
    case State::SubCommand:
        // An escaped 255 stays inside; IAC SE (or anything else) ends it.
        state_ = c == kIac ? State::Sub : State::Data;
        return;
    }
}

// Every option stays off: what the cluster asks us to do we will not, what it
// offers to do it need not. Each is answered once, so a peer repeating its
// request cannot make us send without end.
void ClusterStream::answer(unsigned char verb, unsigned char option)
{
    if (verb == kDo && !refusedDo_[option]) {
        refusedDo_[option] = true;
        replies_ += static_cast<char>(kIac);
        replies_ += static_cast<char>(kWont);
        replies_ += static_cast<char>(option);
    } else if (verb == kWill && !refusedWill_[option]) {
        refusedWill_[option] = true;
        replies_ += static_cast<char>(kIac);
        replies_ += static_cast<char>(kDont);
        replies_ += static_cast<char>(option);
    }
}

void ClusterStream::text(char c)
{
    const bool afterCr = afterCr_;
    afterCr_ = false;
    if (c == '\0')
        return;
    if (c == '\r') {
        endLine();
        afterCr_ = true;
        return;
    }
    if (c == '\n') {
        if (!afterCr)
            endLine();
        return;
    }
    if (partial_.size() >= kMaxLine) {
        if (!cut_)
            ++truncated_;
        cut_ = true;
        ++dropped_;
        return;
    }
    partial_ += c;
}

void ClusterStream::endLine()
{
    lines_.push_back(std::move(partial_));
    partial_.clear();
    cut_ = false;
}

std::string ClusterStream::nextLine()
{
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

std::string ClusterStream::takePartial()
{
    std::string out;
    out.swap(partial_);
    cut_ = false;
    return out;
}

std::string ClusterStream::takeReplies()
{
    std::string out;
    out.swap(replies_);
    return out;
}

void ClusterStream::clear()
{
    state_ = State::Data;
    verb_ = 0;
    afterCr_ = false;
    cut_ = false;
    partial_.clear();
    lines_.clear();
    replies_.clear();
    refusedDo_.reset();
    refusedWill_.reset();
}

} // namespace hanto::net
