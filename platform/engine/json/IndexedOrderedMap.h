#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

/// The object type of the program's JSON trees (`nlohmann::basic_json<Engine::IndexedOrderedMap, ...>`):
/// members stay in the order they were added, as with the package's own `ordered_map`, but are found
/// through a hash index rather than by walking the list. Reading an object of n members (each insertion
/// looks for the key first) so takes time in proportion to n, not to n squared.
///
/// The interface is the one the package asks of an object type; keys are texts (anything a
/// `std::string_view` can be made of). Adding, finding and counting take constant time on average;
/// erasing a member moves the ones after it and renumbers them (linear). Iterators and references are
/// those of a `std::vector`: adding a member may invalidate them. Not for sharing between threads.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap {
public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<const Key, T>;
    using Container = std::vector<value_type, Allocator>;
    using allocator_type = Allocator;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using reverse_iterator = typename Container::reverse_iterator;
    using const_reverse_iterator = typename Container::const_reverse_iterator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using reference = typename Container::reference;
    using const_reference = typename Container::const_reference;
    using pointer = typename Container::pointer;
    using const_pointer = typename Container::const_pointer;
    using key_compare = std::equal_to<>;

    IndexedOrderedMap() = default;
    explicit IndexedOrderedMap(const Allocator& alloc) : members_(alloc) {}
    /// The members of [first, last) in order; a key met again keeps its first value, as a map does.
    template <class It>
    IndexedOrderedMap(It first, It last, const Allocator& alloc = Allocator()) : members_(alloc) {
        for (; first != last; ++first) emplace(first->first, T(first->second));
    }
    IndexedOrderedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : IndexedOrderedMap(init.begin(), init.end(), alloc) {}

    iterator begin() noexcept { return members_.begin(); }
    const_iterator begin() const noexcept { return members_.begin(); }
    const_iterator cbegin() const noexcept { return members_.cbegin(); }
    iterator end() noexcept { return members_.end(); }
    const_iterator end() const noexcept { return members_.end(); }
    const_iterator cend() const noexcept { return members_.cend(); }
    reverse_iterator rbegin() noexcept { return members_.rbegin(); }
    const_reverse_iterator rbegin() const noexcept { return members_.rbegin(); }
    reverse_iterator rend() noexcept { return members_.rend(); }
    const_reverse_iterator rend() const noexcept { return members_.rend(); }

    size_type size() const noexcept { return members_.size(); }
    bool empty() const noexcept { return members_.empty(); }
    size_type max_size() const noexcept { return members_.max_size(); }
    void clear() noexcept {
        members_.clear();
        index_.clear();
    }

    /// Adds `key` with `t` at the end, unless the key is there already (then nothing changes).
    template <class KeyType>
    std::pair<iterator, bool> emplace(KeyType&& key, T&& t) {
        if (const iterator it = find(key); it != end()) return {it, false};
        members_.emplace_back(std::forward<KeyType>(key), std::move(t));
        try {
            index_.emplace(members_.back().first, members_.size() - 1);
        } catch (...) {
            members_.pop_back();
            throw;
        }
        return {std::prev(end()), true};
    }

    template <class KeyType>
    T& operator[](KeyType&& key) {
        return emplace(std::forward<KeyType>(key), T{}).first->second;
    }
    template <class KeyType>
    const T& operator[](KeyType&& key) const {
        return at(key);
    }

    template <class KeyType>
    T& at(const KeyType& key) {
        const iterator it = find(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class KeyType>
    const T& at(const KeyType& key) const {
        const const_iterator it = find(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }

    template <class KeyType>
    iterator find(const KeyType& key) {
        const auto found = index_.find(std::string_view(key));
        return found == index_.end() ? end() : begin() + static_cast<difference_type>(found->second);
    }
    template <class KeyType>
    const_iterator find(const KeyType& key) const {
        const auto found = index_.find(std::string_view(key));
        return found == index_.end() ? end() : begin() + static_cast<difference_type>(found->second);
    }
    template <class KeyType>
    size_type count(const KeyType& key) const {
        return index_.count(std::string_view(key));
    }

    template <class KeyType, std::enable_if_t<!std::is_convertible_v<KeyType, const_iterator>, int> = 0>
    size_type erase(const KeyType& key) {
        const iterator it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        if (first == last) return first;
        const difference_type offset = std::distance(begin(), first);
        const difference_type count = std::distance(first, last);
        for (iterator it = first; it != last; ++it) index_.erase(it->first);
        // The keys are const, so the members after the gap are rebuilt in place, as the package's own
        // ordered map does.
        for (iterator it = first; std::next(it, count) != end(); ++it) {
            it->~value_type();
            new (&*it) value_type(std::move(*std::next(it, count)));
        }
        members_.resize(members_.size() - static_cast<size_type>(count));
        for (size_type i = static_cast<size_type>(offset); i < members_.size(); ++i) {
            index_.find(std::string_view(members_[i].first))->second = i;
        }
        return begin() + offset;
    }

    std::pair<iterator, bool> insert(value_type&& value) {
        return emplace(value.first, std::move(value.second));
    }
    std::pair<iterator, bool> insert(const value_type& value) {
        return emplace(value.first, T(value.second));
    }
    template <class InputIt, class = typename std::iterator_traits<InputIt>::iterator_category>
    void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) insert(*first);
    }

    void swap(IndexedOrderedMap& other) noexcept {
        members_.swap(other.members_);
        index_.swap(other.index_);
    }

    /// Members compare in order, as lists: the same members in another order are another object.
    friend bool operator==(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return a.members_ == b.members_;
    }
    friend bool operator<(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return a.members_ < b.members_;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    Container members_;
    // Each key's place in `members_`. Holds copies of the keys: the members' own move when the list grows.
    std::unordered_map<Key, size_type, Hash, std::equal_to<>> index_;
};

}  // namespace Engine
