#pragma once
// The design-time settings of a custom control: read with a default, write a value.
// Stands for the property bag the old controls saved themselves into.

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values) : values_(std::move(values)) {}

    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const
    {
        auto it = values_.constFind(name);
        return it == values_.constEnd() ? defaultValue : it.value();
    }
    void WriteProperty(const QString &name, const QVariant &value) { values_.insert(name, value); }
    // Writes only when the value differs from the default, as the old bag did when
    // given a default; a value equal to it removes a stale key.
    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
    {
        if (value == defaultValue)
            values_.remove(name);
        else
            values_.insert(name, value);
    }
    bool Contains(const QString &name) const { return values_.contains(name); }
    const QVariantMap &values() const { return values_; }

private:
    QVariantMap values_;
};

} // namespace platform
