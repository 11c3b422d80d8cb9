/*
 * Keeps a button's stored design values in a map under lower-cased keys, so lookups ignore letter
 * case. write drops any key whose value equals its default, so only changed values stay stored.
 * sameValue judges equality by the broad kind of a value, not by its exact type.
 */
#include "GxPropertyBag.h"

#include <QColor>
#include <QFont>
#include <QImage>

namespace gx {

namespace {

enum class Kind { Number, Text, Font, Picture, Color, Other };

Kind kindOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Number;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QFont:
        return Kind::Font;
    case QMetaType::QImage:
        return Kind::Picture;
    case QMetaType::QColor:
        return Kind::Color;
    default:
        return Kind::Other;
    }
}

} // namespace

bool PropertyBag::sameValue(const QVariant &a, const QVariant &b)
{
    // Two invalid values are equal; an invalid value and a valid one never are.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const Kind ka = kindOf(a);
    if (ka != kindOf(b))
        return false;
    switch (ka) {
    // Numbers compare as doubles, so true equals an int 1, and an int 2 equals a double 2.0.
    case Kind::Number:
        return a.toDouble() == b.toDouble();
    case Kind::Text:
        return a.toString() == b.toString();
    case Kind::Font:
        return a.value<QFont>() == b.value<QFont>();
    case Kind::Picture:
        return a.value<QImage>() == b.value<QImage>();
    case Kind::Color:
        return a.value<QColor>() == b.value<QColor>();
    case Kind::Other:
        return a == b;
    }
    return false;
}

QVariant PropertyBag::read(const QString &key, const QVariant &def) const
{
    const auto it = m_values.constFind(key.toLower());
    return it == m_values.constEnd() ? def : it.value();
}

void PropertyBag::write(const QString &key, const QVariant &value, const QVariant &def)
{
    // Writing the default removes any earlier stored value, so read then returns def.
    if (sameValue(value, def))
        m_values.remove(key.toLower());
    else
        m_values.insert(key.toLower(), value);
}

} // namespace gx
