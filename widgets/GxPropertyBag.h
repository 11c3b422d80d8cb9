// The stored design values of one button: a map from key to value whose
// keys compare without regard to letter case, and which stores nothing for
// a value equal to its default.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace gx {

class PropertyBag {
public:
    // The stored value of key, or def when the key is not stored.
    QVariant read(const QString &key, const QVariant &def) const;
    // Stores value under key unless it equals def (then any stored value of
    // the key is dropped). Values of different kinds never count as equal:
    // 0 and an empty text differ.
    void write(const QString &key, const QVariant &value, const QVariant &def);

    bool contains(const QString &key) const { return m_values.contains(key.toLower()); }
    void remove(const QString &key) { m_values.remove(key.toLower()); }
    // Stores a value as it is, with no default (a form's own entries).
    void set(const QString &key, const QVariant &value) { m_values.insert(key.toLower(), value); }
    QStringList keys() const { return m_values.keys(); }
    int size() const { return int(m_values.size()); }

    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    QMap<QString, QVariant> m_values; // keys in lower case
};

} // namespace gx
