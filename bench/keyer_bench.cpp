// The keyer thread's timing on this machine, as the transmitter sees it: a long
// text at 40 WPM keyed through the serial-line output into a line that stamps
// every edge with CLOCK_MONOTONIC. Each edge is compared with its ideal time
// (the first edge plus the element lengths before it). Counters: edges, median,
// 99th percentile and largest error in microseconds, and the 1-minute load
// average while it ran. Since a late edge slides the rest of the text, the
// edge errors grow along the text under load; what the listener hears is the
// length of each mark and space, counted by the el_ counters: median, p90,
// p99 and worst of |actual - ideal|, the shortest (most negative) error, and
// the elements shortened by more than 0.5 ms or merged. Run alone:
//   build/bench/hanto_bench --benchmark_filter=Keyer
// The two cases are the "Priority" settings 1 (normal scheduling, nice -5 where
// allowed) and 3 (real-time FIFO where allowed).
#include "CwElementStats.h"
#include "keyer/CwClock.h"
#include "keyer/ElementString.h"
#include "keyer/KeyerStation.h"
#include "keyer/HidDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sys/prctl.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace hanto;

namespace {

class NoHid : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {}; }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo&) override { return nullptr; }
};

class NullSink : public EventSink {
public:
    void send(const Event&) override {}
    void post(Event) override {}
};

// The serial port's DTR line as a recorder of monotonic times.
class StampingLine : public KeyLine {
public:
    explicit StampingLine(std::vector<std::int64_t>* stamps) : stamps_(stamps) {}
    void setKey(bool down) override
    {
        // Only changes are edges; the first one counted is a key-down.
        if (down == down_ || (stamps_->empty() && !down)) {
            down_ = down;
            return;
        }
        down_ = down;
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        stamps_->push_back(static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec);
    }
    void setPtt(bool) override {}

private:
    std::vector<std::int64_t>* stamps_;
    bool down_ = false;
};

// Ideal offsets of every key edge from the first, in nanoseconds.
std::vector<std::int64_t> idealEdges(const std::string& elements, const CwParams& p)
{
    std::vector<std::int64_t> out;
    std::int64_t t = 0;
    const std::int64_t dot = p.dotMs() * 1000000LL;
    for (char s : elements) {
        if (s == '.' || s == '-') {
            out.push_back(t);                 // key down
            t += s == '.' ? dot : 3 * dot;
            out.push_back(t);                 // key up
            t += dot;                         // element gap
        } else {
            t += (s == ',' ? 2 : 6) * dot;    // rest of the letter or word space
        }
    }
    return out;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

void BM_KeyerEdgeError(benchmark::State& state)
{
    const int priority = static_cast<int>(state.range(0));
    std::string text;
    while (text.size() < 240)
        text += "CQ TEST DE JA1ZZZ 5NN 10H TU ";
    text.resize(240);
    for (auto _ : state) {
        std::vector<std::int64_t> stamps;
        stamps.reserve(4096);
        NullSink frame;
        MonotonicClock clock;
        KeyerStation station(frame, clock, std::make_unique<NoHid>());
        station.setSerialOpener([&stamps](const std::string&, std::string&) {
            return std::make_unique<StampingLine>(&stamps);
        });
        station.choosePort("/dev/ttyBENCH");
        CwParams p;
        p.setWpm(40);
        station.setParams(p);
        station.setPriority(priority);
        stamps.clear();
        const double loadBefore = loadAverage();
        station.sendText(text, false);
        while (station.isSending())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double loadAfter = loadAverage();

        MorseTable table;
        const auto ideal = idealEdges(buildElements(text, table), p);
        const std::size_t n = std::min(ideal.size(), stamps.size());
        std::vector<double> errors;
        for (std::size_t i = 1; i < n; ++i)
            errors.push_back(std::abs(static_cast<double>(stamps[i] - stamps[0] - ideal[i])) / 1000.0);
        std::sort(errors.begin(), errors.end());
        auto at = [&errors](double q) {
            return errors.empty() ? 0.0 : errors[static_cast<std::size_t>(q * static_cast<double>(errors.size() - 1))];
        };
        state.counters["edges"] = static_cast<double>(stamps.size());
        state.counters["ideal_edges"] = static_cast<double>(ideal.size());
        state.counters["median_us"] = at(0.5);
        state.counters["p90_us"] = at(0.9);
        state.counters["over_1ms"] = static_cast<double>(
            std::count_if(errors.begin(), errors.end(), [](double e) { return e > 1000.0; }));
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = errors.empty() ? 0.0 : errors.back();
        state.counters["load1"] = (loadBefore + loadAfter) / 2.0;

        const auto elements = bench::summarise({bench::elementErrors(stamps, bench::idealPeriodsUs(text, 40))});
        state.counters["el_median_us"] = elements.medianUs;
        state.counters["el_p90_us"] = elements.p90Us;
        state.counters["el_p99_us"] = elements.p99Us;
        state.counters["el_worst_us"] = elements.worstUs;
        state.counters["el_shortest_us"] = elements.mostShortUs;
        state.counters["el_shortened"] = static_cast<double>(elements.shortened);
        state.counters["el_merged"] = static_cast<double>(elements.merged);
    }
}
BENCHMARK(BM_KeyerEdgeError)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// The floor the machine sets: a bare thread sleeping to absolute deadlines 30 ms
// apart (a 40 WPM dot), with the same scheduling, and how late it wakes.
void BM_SleepFloor(benchmark::State& state)
{
    const bool fifo = state.range(0) == 3;
    for (auto _ : state) {
        std::vector<double> late;
        std::thread t([&late, fifo] {
            if (fifo) {
                sched_param param{};
                param.sched_priority = 50;
                pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            }
            prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
            timespec next{};
            clock_gettime(CLOCK_MONOTONIC, &next);
            for (int i = 0; i < 1000; ++i) {
                next.tv_nsec += 30000000;
                if (next.tv_nsec >= 1000000000) {
                    next.tv_nsec -= 1000000000;
                    ++next.tv_sec;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                late.push_back(static_cast<double>((now.tv_sec - next.tv_sec) * 1000000000LL +
                                                   (now.tv_nsec - next.tv_nsec)) / 1000.0);
            }
        });
        t.join();
        std::sort(late.begin(), late.end());
        state.counters["median_us"] = late[late.size() / 2];
        state.counters["p99_us"] = late[late.size() * 99 / 100];
        state.counters["max_us"] = late.back();
        state.counters["load1"] = loadAverage();
    }
}
BENCHMARK(BM_SleepFloor)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
