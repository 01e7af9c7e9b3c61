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
        T* item;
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
        iterator(T* const* at, T* const* end) : at_(at), end_(end) { skip(); }
        reference operator*() const { return *at_; }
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
            while (at_ != end_ && !*at_) ++at_;
        }
        T* const* at_ = nullptr;
        T* const* end_ = nullptr;
    };

    iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
    iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }
    // What is in it, blanks not counted.
    size_t size() const { return items_.size() - blanks_; }
    bool empty() const { return size() == 0; }
    T* front() const { return *begin(); }

    // By place, blanks (null) included: for loops that must survive entries joining meanwhile.
    size_t places() const { return items_.size(); }
    T* at(size_t i) const { return items_[i]; }
    uint64_t keyAt(size_t i) const { return keys_[i]; }
    // Asks the memory for what a walk by place reaches a little later: the items lie scattered.
    // Two lines: a behaviour's own fields begin past the first.
    void prefetchAhead(size_t i) const {
        constexpr size_t kAhead = 40;
        if (i + kAhead >= items_.size()) return;
        const auto* item = reinterpret_cast<const char*>(items_[i + kAhead]);
        if (!item) return;
        __builtin_prefetch(item);
        __builtin_prefetch(item + 64);
    }

    void reserve(size_t n) {
        keys_.reserve(n);
        items_.reserve(n);
    }
    // The key must be above every key in the list.
    void push(uint64_t key, T* item) {
        keys_.push_back(key);
        items_.push_back(item);
    }

    // The first place whose key is above `key`.
    size_t placeAfter(uint64_t key) const {
        return static_cast<size_t>(std::upper_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
    }
    // The place of the entry with this key (blank or not), or npos.
    size_t placeOf(uint64_t key) const {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? static_cast<size_t>(it - keys_.begin()) : npos;
    }

    void blank(size_t i) {
        items_[i] = nullptr;
        ++blanks_;
    }
    // False if `item` was not in it under `key`.
    bool remove(uint64_t key, const T* item) {
        size_t i = placeOf(key);
        if (i == npos || items_[i] != item) return false;
        blank(i);
        return true;
    }
    // Puts `item` back into its blank if that is still there; false if it was squeezed out.
    bool refill(uint64_t key, T* item) {
        if (blanks_ == 0) return false;
        size_t i = placeOf(key);
        if (i == npos || items_[i]) return false;
        items_[i] = item;
        --blanks_;
        return true;
    }
    // Adds entries whose keys are not in it, in key order among the rest (which moves the
    // places after them); sorts the range it is given. Merged from the back, in place.
    template <class It>
    void mergeIn(It first, It last) {
        std::sort(first, last, [](const Entry& l, const Entry& r) { return l.key < r.key; });
        size_t i = keys_.size(), j = static_cast<size_t>(last - first), w = i + j;
        keys_.resize(w);
        items_.resize(w);
        while (j > 0) {
            --w;
            if (i > 0 && keys_[i - 1] > first[j - 1].key) {
                --i;
                keys_[w] = keys_[i];
                items_[w] = items_[i];
            } else {
                --j;
                keys_[w] = first[j].key;
                items_[w] = first[j].item;
            }
        }
    }

    // Squeezing costs the whole list, so it waits until the blanks are a quarter of it: each
    // entry that left pays for about four moved.
    bool squeezeIfSparse() {
        if (blanks_ < kFewBlanks || blanks_ * 4 < items_.size()) return false;
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r)
            if (items_[r]) {
                keys_[w] = keys_[r];
                items_[w++] = items_[r];
            }
        keys_.resize(w);
        items_.resize(w);
        blanks_ = 0;
        return true;
    }

private:
    static constexpr size_t kFewBlanks = 32;
    std::vector<uint64_t> keys_;  // rising
    std::vector<T*> items_;       // null where one left
    size_t blanks_ = 0;
};

}  // namespace hr
