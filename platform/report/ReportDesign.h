// Report designs as data: a detail section of labels, bound text boxes,
// lines and images placed in twips. A design is read from a JSON file and
// every job works on an instance of its own.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

// A failure of the report layer: an unknown control, a design file that
// cannot be read, a field the data lacks, a device that cannot be painted.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &description);
    QString description() const { return m_description; }

private:
    QString m_description;
};

// Twips per inch; positions and sizes of a design are in twips.
constexpr int kTwipsPerInch = 1440;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    bool underline = false;
};

enum class ControlKind { Label, TextBox, Line, Image };

// How a text wider than its box is drawn: cut at the box's edge, or drawn
// in a smaller size so that the whole text fits.
enum class TextFit { Clip, Shrink };

struct Control {
    ControlKind kind = ControlKind::Label;
    QString name;
    QRect rect;              // left, top, width, height in twips within the band
    QString caption;         // labels
    QString field;           // text boxes: the bound field
    FontSpec font;           // the report font unless the design gives one
    Qt::Alignment align = Qt::AlignLeft;
    TextFit fit = TextFit::Clip;
    bool visible = true;
    QImage picture;          // images: set at run time
};

// A column of a band that shows one of several vouchers side by side: it
// starts at left (twips within the band) and holds a voucher when the
// number in field is above 0. Controls belong to the column their left edge
// lies in; a column without a voucher draws none of them.
struct SlotColumn {
    int left = 0;
    QString field;
};

class Design {
public:
    // Reads a design file. Throws ReportError naming what is wrong.
    static std::unique_ptr<Design> fromJson(const QByteArray &json);
    // Reads a design file from a path or a resource (":/reports/DUser.json").
    static std::unique_ptr<Design> load(const QString &path);

    QString name;
    QString caption;         // the preview window's title
    int reportWidth = 0;     // twips
    QMargins margins;        // twips: left, top, right, bottom
    FontSpec font;           // the report font
    TextFit textFit = TextFit::Clip; // for controls that name no fit of their own
    bool showErrors = true;  // false: the runtime's own errors are not shown
    bool windowIcon = false; // the preview window carries the program's icon
    QString sectionName = QStringLiteral("Section1");
    int sectionHeight = 0;   // twips
    std::vector<Control> controls;
    std::vector<SlotColumn> slotColumns; // empty: every control is drawn on every band

    // The control of that name in the section, letter case ignored;
    // nullptr when the section has none.
    Control *control(const QString &name);
    const Control *control(const QString &name) const;
    // As control(), but a missing name throws ReportError.
    Control &item(const QString &name);

    // Writes a label's caption; false when the design has no such label.
    bool setCaption(const QString &name, const QString &caption);
    // Shows or hides a control; false when the design has no such control.
    bool setVisible(const QString &name, bool visible);
    // Sets an image's picture; false when the design has no such image.
    bool setPicture(const QString &name, const QImage &picture);
};

} // namespace report
