#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Game::ServerHandler {

// Text keys to text values in insertion order: a request's form fields go on
// the wire in this order, and a reply's members keep their document order.
class OrderedTextMap {
public:
    using value_type = std::pair<std::string, std::string>;
    using mapped_type = std::string;  // printed as a map (its values)
    using const_iterator = std::vector<value_type>::const_iterator;

    OrderedTextMap() = default;
    OrderedTextMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) {
            Add(entry.first, entry.second);
        }
    }

    // False (and nothing changes) when the key is already there.
    bool Add(const std::string& key, const std::string& value) {
        if (Contains(key)) {
            return false;
        }
        mEntries.emplace_back(key, value);
        return true;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    // The value of `key`, or none.
    const std::string* Find(const std::string& key) const {
        for (const auto& entry : mEntries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

    friend bool operator==(const OrderedTextMap&, const OrderedTextMap&) = default;

private:
    std::vector<value_type> mEntries;
};

}  // namespace Game::ServerHandler
