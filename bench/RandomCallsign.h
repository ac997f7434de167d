#pragma once
// Japanese-looking callsigns for the benchmark logs and super-check files:
// a common prefix, an area digit and two or three letters.
#include <iterator>
#include <random>
#include <string>

namespace hanto::bench {

enum class Portables { None, OneInTwenty };

inline std::string randomCallsign(std::mt19937& rng, Portables portables = Portables::None)
{
    static const char* const kPrefixes[] = {"JA", "JE", "JF", "JG", "JH", "JI", "JJ",
                                            "JK", "JL", "JM", "JN", "JO", "JP", "JQ",
                                            "JR", "7K", "7L", "7M", "7N", "8J"};
    std::string call = kPrefixes[rng() % std::size(kPrefixes)];
    call += static_cast<char>('0' + rng() % 10);
    const int letters = 2 + static_cast<int>(rng() % 2);
    for (int i = 0; i < letters; ++i)
        call += static_cast<char>('A' + rng() % 26);
    if (portables == Portables::OneInTwenty && rng() % 20 == 0)
        call += "/" + std::to_string(rng() % 10);
    return call;
}

} // namespace hanto::bench
