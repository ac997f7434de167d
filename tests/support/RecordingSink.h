#pragma once
// A main frame stand-in that records every message sent or posted to it, and
// keeps posted tasks for the test to run.
#include "platform/Messages.h"

#include <functional>
#include <vector>

namespace hanto::test {

class RecordingSink : public MessageSink {
public:
    std::vector<Message> sent;
    std::vector<Message> posted;
    std::vector<std::function<void()>> tasks;

    std::intptr_t sendMessage(unsigned id, std::intptr_t w, std::intptr_t l) override
    {
        sent.push_back({id, w, l, {}, {}});
        return 0;
    }
    std::intptr_t sendTextMessage(const Message& m) override
    {
        sent.push_back(m);
        return 0;
    }
    void postMessage(unsigned id, std::intptr_t w, std::intptr_t l) override
    {
        posted.push_back({id, w, l, {}, {}});
    }
    void postTextMessage(Message m) override { posted.push_back(std::move(m)); }
    void postTask(std::function<void()> task) override { tasks.push_back(std::move(task)); }

    std::vector<Message> postedOf(unsigned id) const
    {
        std::vector<Message> out;
        for (const auto& m : posted)
            if (m.id == id)
                out.push_back(m);
        return out;
    }
    void clear()
    {
        sent.clear();
        posted.clear();
    }
};

} // namespace hanto::test
