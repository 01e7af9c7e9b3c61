// Timed sequences: coroutines whose first step runs at once inside the call that starts them,
// and that wait in seconds of scaled game time. A wait of 0 resumes on the next frame.
// A sequence ends after its last step, when its object is destroyed, or when its scene unloads.
#pragma once

#include <cstdint>
#include <exception>
#include <type_traits>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Handle.h"

namespace hr {

class Behaviour;
class SequenceScheduler;
SequenceScheduler& schedulerOf(const Behaviour& b);
ObjectRef ownerOf(const Behaviour& b);

class Sequence {
public:
    struct promise_type {
        SequenceScheduler* scheduler;
        ObjectRef owner;

        // Sequences are member coroutines of behaviours: the first argument is the behaviour.
        template <class B, class... Args>
        promise_type(B& self, Args&&...) : scheduler(&schedulerOf(self)), owner(ownerOf(self)) {}

        // A fire or a cargo step starts sequences all the time: their frames are recycled.
        static void* operator new(std::size_t bytes) { return recycledAlloc(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { recycledFree(p, bytes); }

        Sequence get_return_object() { return {}; }
        co::suspend_never initial_suspend() noexcept { return {}; }
        co::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }

class SequenceScheduler {
public:
    SequenceScheduler() { heap_.reserve(1024); }
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    void schedule(co::coroutine_handle<Sequence::promise_type> h, float seconds);
    // Resumes every sequence whose wait has elapsed by `now`, unless it was queued in this frame.
    void resumeDue(double now, uint64_t frame);
    // Ends every waiting sequence.
    void clear();

    size_t waiting() const { return heap_.size(); }
    void setClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }

private:
    struct Entry {
        double due;
        uint64_t order;
        uint64_t frameQueued;
        co::coroutine_handle<Sequence::promise_type> handle;
    };
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

    RecycledVector<Entry> heap_;
    RecycledVector<Entry> due_;
    double now_ = 0;
    uint64_t frame_ = 0;
    uint64_t nextOrder_ = 0;
};

}  // namespace hr
