#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// A list of callbacks raised in order of addition. A change made while the event is being raised
/// replaces the list as a whole, so it takes effect from the next raise; at any other time the list is
/// changed in place, in the room it has (subscribing and unsubscribing allocate nothing once it has grown).
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a free callback; the returned token removes it again.
    std::uint64_t Add(Callback callback)
    {
        std::uint64_t token = ++_nextToken;
        Entry entry;
        entry.token = token;
        entry.callback = std::move(callback);
        Replace([&](List& list) { list.push_back(std::move(entry)); });
        return token;
    }

    /// Adds a handler bound to an object's member function; naming the same pair again removes it.
    /// Virtual members reach the most derived override.
    template <class T, class Method>
    void Add(T* object, Method method)
    {
        Entry entry;
        entry.token = ++_nextToken;
        entry.owner = static_cast<const void*>(object);
        entry.method = MethodKey::Of(method);
        entry.callback = [object, method](Args... args) { (object->*method)(args...); };
        Replace([&](List& list) { list.push_back(std::move(entry)); });
    }

    /// Removes the handler added with this token.
    void Remove(std::uint64_t token)
    {
        RemoveFirst([&](const Entry& e) { return e.token == token; });
    }

    /// Removes the first handler bound to this object and member function.
    template <class T, class Method>
    void Remove(T* object, Method method)
    {
        MethodKey key = MethodKey::Of(method);
        const void* owner = static_cast<const void*>(object);
        RemoveFirst([&](const Entry& e) { return e.owner == owner && e.method == key; });
    }

    /// Removes every handler.
    void Clear() { _list.reset(); }

    /// Calls every handler present when the raise began.
    void Raise(Args... args) const
    {
        std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.callback(args...);
        }
    }

    /// Number of handlers.
    std::size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct MethodKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        template <class Method>
        static MethodKey Of(Method method)
        {
            static_assert(sizeof(Method) <= sizeof(MethodKey::bytes), "member pointer too large");
            MethodKey key;
            std::memcpy(key.bytes, &method, sizeof(Method));
            return key;
        }
        bool operator==(const MethodKey& other) const
        {
            return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
        }
    };

    struct Entry {
        std::uint64_t token = 0;
        const void* owner = nullptr;
        MethodKey method;
        Callback callback;
    };
    using List = std::vector<Entry>;

    template <class Change>
    void Replace(Change change)
    {
        if (_list && _list.use_count() == 1) {
            // No raise holds it: made here as a mutable list, so it may change where it is.
            change(const_cast<List&>(*_list));
            return;
        }
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        change(*next);
        _list = std::move(next);
    }

    template <class Match>
    void RemoveFirst(Match match)
    {
        if (!_list) {
            return;
        }
        for (std::size_t i = 0; i < _list->size(); ++i) {
            if (match((*_list)[i])) {
                Replace([&](List& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); });
                return;
            }
        }
    }

    std::shared_ptr<const List> _list;
    std::uint64_t _nextToken = 0;
};

} // namespace Engine
