#pragma once
// Insertion-ordered map with the small vocabulary the rule and grid models use:
// Exists, Add, Item, Remove, Keys, Items, Count. Lookups are hashed; iteration
// follows insertion order.

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <tsl/ordered_map.h>

namespace platform {

struct QStringHasher {
    size_t operator()(const QString &s) const noexcept { return qHash(s); }
};

template <typename Value = QString>
class OrderedDict {
public:
    using Map = tsl::ordered_map<QString, Value, QStringHasher>;
    using const_iterator = typename Map::const_iterator;

    bool Exists(const QString &key) const { return map_.find(key) != map_.end(); }

    // Adding an existing key is an error, as it was for the dictionary this replaces.
    void Add(const QString &key, const Value &value)
    {
        if (!map_.insert({key, value}).second)
            throw std::invalid_argument("duplicate key: " + key.toStdString());
    }

    // Reading a missing key gives an empty value without adding it.
    Value Item(const QString &key) const
    {
        auto it = map_.find(key);
        return it == map_.end() ? Value() : it->second;
    }

    // Assigning to a missing key adds it at the end.
    void SetItem(const QString &key, const Value &value) { map_[key] = value; }

    // Keeps the order of the remaining keys.
    void Remove(const QString &key) { map_.erase(key); }
    void RemoveAll() { map_.clear(); }

    int Count() const { return static_cast<int>(map_.size()); }
    bool isEmpty() const { return map_.empty(); }

    QStringList Keys() const
    {
        QStringList keys;
        keys.reserve(Count());
        for (const auto &kv : map_)
            keys.append(kv.first);
        return keys;
    }

    QList<Value> Items() const
    {
        QList<Value> items;
        items.reserve(Count());
        for (const auto &kv : map_)
            items.append(kv.second);
        return items;
    }

    // Position-based access, as the old dictionary's Keys()(i) / Items()(i) gave.
    const QString &KeyAt(int index) const { return map_.nth(index)->first; }
    const Value &ItemAt(int index) const { return map_.nth(index)->second; }
    void SetItemAt(int index, const Value &value) { map_.nth(index).value() = value; }
    int IndexOf(const QString &key) const
    {
        auto it = map_.find(key);
        return it == map_.end() ? -1 : static_cast<int>(it - map_.begin());
    }

    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }

private:
    Map map_;
};

} // namespace platform
