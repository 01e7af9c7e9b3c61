#include "platform/scene/Sequence.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace hr {

void WaitSeconds::await_suspend(co::coroutine_handle<Sequence::promise_type> h) const {
    h.promise().scheduler->schedule(h, seconds);
}

SequenceScheduler::~SequenceScheduler() { clear(); }

void SequenceScheduler::schedule(co::coroutine_handle<Sequence::promise_type> h, float seconds) {
    heap_.push_back({now_ + std::max(0.0f, seconds), nextOrder_++, frame_, h});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

void SequenceScheduler::resumeDue(double now, uint64_t frame) {
    setClock(now, frame);
    // Take the due ones out first: a resumed step may queue new waits.
    due_.clear();
    while (!heap_.empty() && heap_.front().due <= now && heap_.front().frameQueued < frame) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        due_.push_back(heap_.back());
        heap_.pop_back();
    }
    for (Entry& e : due_) {  // not const: the experimental handle resumes only as non-const
        SceneObject* owner = e.handle.promise().owner.get();
        if (owner && !owner->isDestroying())
            e.handle.resume();
        else
            e.handle.destroy();
    }
    due_.clear();
}

void SequenceScheduler::clear() {
    // Destroying a frame runs no game code, so nothing can be queued meanwhile.
    for (Entry& e : heap_) e.handle.destroy();
    heap_.clear();
}

}  // namespace hr
