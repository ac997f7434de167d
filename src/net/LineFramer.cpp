/*
 * Splits incoming bytes into lines that keep their "\n", dropping any line whose length, line end
 * included, would pass the limit.
 */
#include "net/LineFramer.h"

namespace hanto::net {

int LineFramer::feed(std::string_view bytes)
{
    int dropped = 0;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::size_t take = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (!skipping_) {
            // With a limit of 10, a partial "abcdefgh" and a chunk "xyz\n" give 8 + 4 = 12, so the
            // line is dropped, counted once, and skipped to its LF.
            if (partial_.size() + take > limit_) {
                partial_.clear();
                skipping_ = true;
                ++dropped;
            } else {
                partial_.append(bytes.data(), take);
            }
        }
        if (lf != std::string_view::npos) {
            if (!skipping_)
                lines_.push_back(std::move(partial_));
            partial_.clear();
            // The line feed ends the skip, so the next line starts fresh.
            skipping_ = false;
        }
        bytes.remove_prefix(take);
    }
    return dropped;
}

std::string LineFramer::next()
{
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void LineFramer::clear()
{
    lines_.clear();
    partial_.clear();
    skipping_ = false;
}

} // namespace hanto::net
