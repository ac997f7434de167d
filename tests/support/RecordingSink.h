#pragma once
// A main frame stand-in that records every event sent or posted to it, and
// keeps posted work for the GUI thread for the test to run.
#include "platform/Events.h"

#include <functional>
#include <variant>
#include <vector>

namespace hanto::test {

class RecordingSink : public EventSink {
public:
    std::vector<Event> sent;
    std::vector<Event> posted;
    std::vector<std::function<void()>> tasks;

    void send(const Event& e) override { sent.push_back(e); }
    void post(Event e) override
    {
        if (auto* task = std::get_if<GuiTask>(&e)) {
            tasks.push_back(std::move(task->run));
            return;
        }
        posted.push_back(std::move(e));
    }

    // The posted events of one kind, in order.
    template <typename T>
    std::vector<T> postedOf() const
    {
        return of<T>(posted);
    }
    template <typename T>
    std::vector<T> sentOf() const
    {
        return of<T>(sent);
    }
    void clear()
    {
        sent.clear();
        posted.clear();
    }

private:
    template <typename T>
    static std::vector<T> of(const std::vector<Event>& events)
    {
        std::vector<T> out;
        for (const auto& e : events)
            if (const auto* x = std::get_if<T>(&e))
                out.push_back(*x);
        return out;
    }
};

} // namespace hanto::test
