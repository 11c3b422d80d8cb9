/*
 * Reads a report design from JSON into a Design, checking names, kinds, rectangles and voucher
 * columns as it goes and throwing ReportError with a readable description at the first problem. A
 * throw leaves nothing behind, since the design is owned by a unique_ptr until it is returned.
 * Defaults fill what the file leaves out: the report font and the report's text fit for controls
 * that give none. After loading, controls are found by name with letter case ignored, and the
 * setters change one control in place, refusing when the name or the kind does not match.
 */
#include "ReportDesign.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

// The text is kept both as the std::runtime_error message and as a QString, so description()
// returns it without converting back from std::string.
ReportError::ReportError(const QString &description)
    : std::runtime_error(description.toStdString()), m_description(description)
{
}

namespace {

FontSpec readFont(const QJsonValue &value, const FontSpec &base)
{
    // Family and size fall back to base, but the four style flags do not: a font object that
    // leaves out "bold" gives a plain font even when base is bold.
    FontSpec font = base;
    if (!value.isObject())
        return font;
    const QJsonObject o = value.toObject();
    font.family = o.value(QStringLiteral("family")).toString(font.family);
    font.size = o.value(QStringLiteral("size")).toDouble(font.size);
    font.bold = o.value(QStringLiteral("bold")).toBool(false);
    font.italic = o.value(QStringLiteral("italic")).toBool(false);
    font.strikeout = o.value(QStringLiteral("strikeout")).toBool(false);
    font.underline = o.value(QStringLiteral("underline")).toBool(false);
    return font;
}

QRect readRect(const QJsonValue &value, const QString &control)
{
    // Only the element count is checked; an element that is not a number reads as 0.
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        throw ReportError(QStringLiteral("Control '%1' needs a rectangle of four numbers.").arg(control));
    return QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt());
}

// Kinds are matched exactly, so "Label" with a capital letter is refused.
ControlKind readKind(const QString &kind, const QString &control)
{
    if (kind == QLatin1String("label"))
        return ControlKind::Label;
    if (kind == QLatin1String("textbox"))
        return ControlKind::TextBox;
    if (kind == QLatin1String("line"))
        return ControlKind::Line;
    if (kind == QLatin1String("image"))
        return ControlKind::Image;
    throw ReportError(QStringLiteral("Control '%1' has an unknown kind '%2'.").arg(control, kind));
}

Qt::Alignment readAlign(const QString &align)
{
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (align == QLatin1String("right"))
        return Qt::AlignRight;
    // Any other or missing value, "left" included, gives left alignment.
    return Qt::AlignLeft;
}

} // namespace

std::unique_ptr<Design> Design::fromJson(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Empty or malformed input, and a document whose top level is not an object, is refused here.
    if (!doc.isObject())
        throw ReportError(QStringLiteral("The design cannot be read: %1.").arg(parseError.errorString()));
    const QJsonObject o = doc.object();
    auto design = std::make_unique<Design>();
    design->name = o.value(QStringLiteral("name")).toString();
    design->reportWidth = o.value(QStringLiteral("reportWidth")).toInt();
    const QJsonObject m = o.value(QStringLiteral("margins")).toObject();
    design->margins = QMargins(m.value(QStringLiteral("left")).toInt(), m.value(QStringLiteral("top")).toInt(),
                               m.value(QStringLiteral("right")).toInt(), m.value(QStringLiteral("bottom")).toInt());
    design->font = readFont(o.value(QStringLiteral("font")), FontSpec{});
    // Only the exact word "shrink" selects shrinking; a missing or unknown value clips.
    design->textFit = o.value(QStringLiteral("textFit")).toString() == QLatin1String("shrink") ? TextFit::Shrink
                                                                                             : TextFit::Clip;
    design->showErrors = o.value(QStringLiteral("showErrors")).toBool(true);
    design->windowIcon = o.value(QStringLiteral("windowIcon")).toBool(false);

    const QJsonObject section = o.value(QStringLiteral("section")).toObject();
    design->sectionName = section.value(QStringLiteral("name")).toString(QStringLiteral("Section1"));
    design->sectionHeight = section.value(QStringLiteral("height")).toInt();
    // PagePlan makes no pages for a section height of 0 or less, so such a design is refused at
    // load.
    if (design->name.isEmpty() || design->sectionHeight <= 0)
        throw ReportError(QStringLiteral("The design has no name or no section height."));

    const QJsonArray controls = section.value(QStringLiteral("controls")).toArray();
    design->controls.reserve(size_t(controls.size()));
    for (const QJsonValue &value : controls) {
        const QJsonObject c = value.toObject();
        Control control;
        control.name = c.value(QStringLiteral("name")).toString();
        if (control.name.isEmpty())
            throw ReportError(QStringLiteral("A control of design '%1' has no name.").arg(design->name));
        // The lookup ignores letter case, so "Total" and "total" in one design count as the same
        // name.
        if (design->control(control.name))
            throw ReportError(QStringLiteral("Design '%1' names '%2' twice.").arg(design->name, control.name));
        control.kind = readKind(c.value(QStringLiteral("kind")).toString(), control.name);
        control.rect = readRect(c.value(QStringLiteral("rect")), control.name);
        control.caption = c.value(QStringLiteral("caption")).toString();
        control.field = c.value(QStringLiteral("field")).toString();
        // A control with a font object inherits only family and size from the report font; one
        // without takes the report font whole.
        control.font = readFont(c.value(QStringLiteral("font")), design->font);
        if (!c.contains(QStringLiteral("font")))
            control.font = design->font;
        control.align = readAlign(c.value(QStringLiteral("align")).toString());
        const QString fit = c.value(QStringLiteral("fit")).toString();
        // An empty "fit" takes the design's setting, so a design-wide "shrink" reaches every
        // control that names none; any other non-empty value clips.
        control.fit = fit.isEmpty() ? design->textFit
                                    : fit == QLatin1String("shrink") ? TextFit::Shrink : TextFit::Clip;
        control.visible = c.value(QStringLiteral("visible")).toBool(true);
        // Labels, lines and images may leave the field empty; a text box must name one.
        if (control.kind == ControlKind::TextBox && control.field.isEmpty())
            throw ReportError(QStringLiteral("Text box '%1' is bound to no field.").arg(control.name));
        design->controls.push_back(std::move(control));
    }
    const QJsonArray columnsOfSlots = section.value(QStringLiteral("slots")).toArray();
    for (const QJsonValue &value : columnsOfSlots) {
        const QJsonObject c = value.toObject();
        SlotColumn slot{c.value(QStringLiteral("left")).toInt(), c.value(QStringLiteral("field")).toString()};
        // Lefts must rise strictly: columns at 0, 4000 and 8000 pass, while 0, 4000 and 4000 are
        // refused; a column without a field is refused too.
        if (slot.field.isEmpty() || (!design->slotColumns.empty() && slot.left <= design->slotColumns.back().left))
            throw ReportError(QStringLiteral("The voucher columns of design '%1' need a field each and must "
                                             "follow from left to right.")
                                  .arg(design->name));
        design->slotColumns.push_back(slot);
    }
    return design;
}

std::unique_ptr<Design> Design::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The design '%1' cannot be opened: %2").arg(path, file.errorString()));
    // Opening goes through QFile, so a Qt resource path starting with ":/" is read the same way as
    // a file on disk.
    return fromJson(file.readAll());
}

Control *Design::control(const QString &name)
{
    // Linear search; fromJson has already kept names unique apart from letter case, so at most one
    // control matches.
    for (Control &c : controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Control *Design::control(const QString &name) const
{
    // The const overload reuses the non-const search; nothing is changed through the cast.
    return const_cast<Design *>(this)->control(name);
}

Control &Design::item(const QString &name)
{
    Control *c = control(name);
    // The message names the design, the name asked for and the section, for example "Report
    // 'Sales' has no control named 'x' in 'Section1'."
    if (!c)
        throw ReportError(QStringLiteral("Report '%1' has no control named '%2' in '%3'.")
                              .arg(this->name, name, sectionName));
    return *c;
}

bool Design::setCaption(const QString &name, const QString &caption)
{
    Control *c = control(name);
    // A text box, line or image of that name gives false; only labels take a caption here.
    if (!c || c->kind != ControlKind::Label)
        return false;
    c->caption = caption;
    return true;
}

bool Design::setVisible(const QString &name, bool visible)
{
    Control *c = control(name);
    if (!c)
        return false;
    c->visible = visible;
    return true;
}

bool Design::setPicture(const QString &name, const QImage &picture)
{
    Control *c = control(name);
    // Only image controls take a picture; any other kind of that name gives false.
    if (!c || c->kind != ControlKind::Image)
        return false;
    c->picture = picture;
    return true;
}

} // namespace report
