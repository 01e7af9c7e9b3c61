// Pointers kept in the order they joined, each under a key that grows along the list, from which
// one leaves in time proportional to what leaves: its entry is blanked (found by its key) and the
// blanks are squeezed out in bulk, once they are a good share of the list. Walking it skips blanks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace hr {

template <class T>
class OrderedList {
public:
    struct Entry {
        uint64_t key;
        T* item;  // null once it left
    };
    static constexpr size_t npos = static_cast<size_t>(-1);

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;
        iterator() = default;
        iterator(const Entry* at, const Entry* end) : at_(at), end_(end) { skip(); }
        reference operator*() const { return at_->item; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        void skip() {
            while (at_ != end_ && !at_->item) ++at_;
        }
        const Entry* at_ = nullptr;
        const Entry* end_ = nullptr;
    };

    iterator begin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
    iterator end() const { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }
    // What is in it, blanks not counted.
    size_t size() const { return entries_.size() - blanks_; }
    bool empty() const { return size() == 0; }
    T* front() const { return *begin(); }

    // By place, blanks included: for loops that must survive entries joining meanwhile.
    size_t places() const { return entries_.size(); }
    T* at(size_t i) const { return entries_[i].item; }
    // Asks the memory for what a walk by place reaches a little later: the items lie scattered.
    // Two lines: a behaviour's own fields begin past the first.
    void prefetchAhead(size_t i) const {
        constexpr size_t kAhead = 40;
        if (i + kAhead >= entries_.size()) return;
        const auto* item = reinterpret_cast<const char*>(entries_[i + kAhead].item);
        if (!item) return;
        __builtin_prefetch(item);
        __builtin_prefetch(item + 64);
    }
    uint64_t keyAt(size_t i) const { return entries_[i].key; }

    void reserve(size_t n) { entries_.reserve(n); }
    // The key must be above every key in the list.
    void push(uint64_t key, T* item) { entries_.push_back({key, item}); }

    // The first place whose key is above `key`.
    size_t placeAfter(uint64_t key) const {
        return static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), key,
                                                    [](uint64_t k, const Entry& e) { return k < e.key; }) -
                                   entries_.begin());
    }
    // The place of the entry with this key (blank or not), or npos.
    size_t placeOf(uint64_t key) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, uint64_t k) { return e.key < k; });
        return it != entries_.end() && it->key == key ? static_cast<size_t>(it - entries_.begin()) : npos;
    }

    void blank(size_t i) {
        entries_[i].item = nullptr;
        ++blanks_;
    }
    // False if `item` was not in it under `key`.
    bool remove(uint64_t key, const T* item) {
        size_t i = placeOf(key);
        if (i == npos || entries_[i].item != item) return false;
        blank(i);
        return true;
    }
    // Puts `item` back into its blank if that is still there; false if it was squeezed out.
    bool refill(uint64_t key, T* item) {
        size_t i = placeOf(key);
        if (i == npos || entries_[i].item) return false;
        entries_[i].item = item;
        --blanks_;
        return true;
    }
    // Adds entries in key order among the rest (which moves the places after them).
    template <class It>
    void mergeIn(It first, It last) {
        auto mid = static_cast<std::ptrdiff_t>(entries_.size());
        entries_.insert(entries_.end(), first, last);
        auto byKey = [](const Entry& l, const Entry& r) { return l.key < r.key; };
        std::sort(entries_.begin() + mid, entries_.end(), byKey);
        std::inplace_merge(entries_.begin(), entries_.begin() + mid, entries_.end(), byKey);
    }

    // Squeezing costs the whole list, so it waits until the blanks are a quarter of it: each
    // entry that left pays for about four moved.
    bool squeezeIfSparse() {
        if (blanks_ < kFewBlanks || blanks_ * 4 < entries_.size()) return false;
        squeeze();
        return true;
    }
    void squeeze() {
        std::erase_if(entries_, [](const Entry& e) { return !e.item; });
        blanks_ = 0;
    }
    void clear() {
        entries_.clear();
        blanks_ = 0;
    }

private:
    static constexpr size_t kFewBlanks = 32;
    std::vector<Entry> entries_;
    size_t blanks_ = 0;
};

}  // namespace hr
