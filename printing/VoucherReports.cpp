/*
 * Maps each paper type to its two designs, company labels and customized flag, and each network
 * code to its dial and care texts and logo file. PrepareVoucherReport loads the design for the
 * paper and mode, writes the company line into the paper's company labels and, on customized
 * paper, hides the listed elements. FillNetworkTexts then writes the network's captions and one
 * shared logo picture into the design. Lookups are linear searches by exact text that return
 * nullptr for an unknown paper type or code.
 */
#include "VoucherReports.h"
#include "AppDb.h"

#include <QImage>
#include <QImageReader>

namespace printing {

namespace {

// One row per paper type: the design for all vouchers, the design for a number range, whether the
// paper is customized, and the label keys that receive the company line.
struct PaperDesigns {
    const char *paperType;
    const char *allDesign;
    const char *rangeDesign;
    bool customized;
    QStringList companyKeys;
};

const std::vector<PaperDesigns> &paperDesigns()
{
    // Built once on first call. The 33/page and 52/page rows name the same design in both modes,
    // so range mode changes nothing for them; each customized row reuses the design names of the
    // plain row with the same count.
    static const std::vector<PaperDesigns> table = {
        {"Plain Paper (10/page)", "DUser", "DUser2", false, {QStringLiteral("label1"), QStringLiteral("label7")}},
        {"Plain Paper (20/page)", "DUserRpt", "DUserRpt2", false, {QStringLiteral("label1"), QStringLiteral("labela")}},
        {"Plain Paper (33/page)", "DUser50", "DUser50", false,
         {QStringLiteral("label1"), QStringLiteral("labela"), QStringLiteral("labelb")}},
        {"Plain Paper (40/page)", "DUser40", "DUser40R", false, {QStringLiteral("label1"), QStringLiteral("labela")}},
        {"Plain Paper (52/page)", "DUser50R", "DUser50R", false,
         {QStringLiteral("label1"), QStringLiteral("labela"), QStringLiteral("labelb"), QStringLiteral("labelc")}},
        {"Customized Paper (10/page)", "DUser", "DUser2", true, {QStringLiteral("label1"), QStringLiteral("label7")}},
        {"Customized Paper (20/page)", "DUserRpt", "DUserRpt2", true,
         {QStringLiteral("label1"), QStringLiteral("labela")}},
        {"Customized Paper (40/page)", "DUser40", "DUser40R", true, {QStringLiteral("label1"), QStringLiteral("labela")}},
    };
    return table;
}

const PaperDesigns *findPaper(const QString &paperType)
{
    // The comparison is exact and case-sensitive, so the text must match a paperTypes() entry
    // exactly.
    for (const PaperDesigns &p : paperDesigns())
        if (paperType == QLatin1String(p.paperType))
            return &p;
    return nullptr;
}

// Hidden on customized paper; keys a design lacks are passed over.
QStringList customizedKeys(const QString &paperType)
{
    QStringList keys = {QStringLiteral("label4"), QStringLiteral("label5"), QStringLiteral("label5ser"),
                        QStringLiteral("label18"), QStringLiteral("label19"), QStringLiteral("Image2"),
                        QStringLiteral("Image3"), QStringLiteral("Image4"), QStringLiteral("Image5"),
                        QStringLiteral("Image6"), QStringLiteral("Image7"), QStringLiteral("Image8"),
                        QStringLiteral("Image9"), QStringLiteral("Image1"), QStringLiteral("label6"),
                        QStringLiteral("label20"), QStringLiteral("label8")};
    // For every other paper type label5ser is dropped from the list and is not hidden.
    if (paperType != QLatin1String("Customized Paper (10/page)"))
        keys.removeAll(QStringLiteral("label5ser"));
    return keys;
}

struct NetworkTexts {
    const char *code;
    const char *dial;
    const char *care5;
    const char *care19;
    const char *logo;
};

// Looked up by the stored network code; care5 feeds label5 and care19 feeds label19.
const NetworkTexts kNetworks[] = {
    {"MTN", "Dial *555*(Recharge PIN)# Send", "Customer care lines: 180 or 181", "Customer care lines: 180 or 181",
     "mtnS.jpg"},
    {"AIRTEL", "Dial *126*(Recharge PIN)# Send", "Customer care line: 111", "Customer care line: 111",
     "airtelS.jpg"},
    {"ETISALAT", "Dial *222*(Recharge PIN)# Send", "Customer care line: 200", "Customer care line: 200",
     "etisalatS.jpg"},
    {"GLO", "Dial *123*(Recharge PIN)# Send", "Customer care line: 121", "Customer care line: 121", "gloS.jpg"},
    {"VISAFONE", "Dial *888* OR *889*(14 digit PIN) Send", "Customer care line: 333 or 07025000000",
     "Customer care lines: 333 or 07025000000", "visafoneS.jpg"},
    {"STARCOMMS", "Dial *999* OR *333*(Recharge PIN) Send", "Customer care line: 07028000123",
     "Customer care line: 07028000123", "starcommsS.jpg"},
};

const NetworkTexts *findNetwork(const QString &code)
{
    for (const NetworkTexts &n : kNetworks)
        if (code == QLatin1String(n.code))
            return &n;
    return nullptr;
}

// The logo images of each design: one per voucher, the 10/page designs
// four per voucher of which one is visible.
QStringList logoImages(const QString &design)
{
    // The 10/page designs carry eight logo images, DUser50 three, DUser50R four, and every other
    // design two.
    if (design == QLatin1String("DUser") || design == QLatin1String("DUser2"))
        return {QStringLiteral("Image2"), QStringLiteral("Image3"), QStringLiteral("Image4"), QStringLiteral("Image5"),
                QStringLiteral("Image6"), QStringLiteral("Image7"), QStringLiteral("Image8"), QStringLiteral("Image9")};
    if (design == QLatin1String("DUser50"))
        return {QStringLiteral("Image1"), QStringLiteral("Image2"), QStringLiteral("Image5")};
    if (design == QLatin1String("DUser50R"))
        return {QStringLiteral("Image1"), QStringLiteral("Image2"), QStringLiteral("Image3"), QStringLiteral("Image5")};
    return {QStringLiteral("Image1"), QStringLiteral("Image5")};
}

} // namespace

QStringList voucherDesignNames()
{
    return {QStringLiteral("DUser"),   QStringLiteral("DUser2"),   QStringLiteral("DUserRpt"),
            QStringLiteral("DUserRpt2"), QStringLiteral("DUser40"), QStringLiteral("DUser40R"),
            QStringLiteral("DUser50"), QStringLiteral("DUser50R")};
}

std::unique_ptr<report::Design> loadVoucherDesign(const QString &name)
{
    // Names outside the list are refused before any resource path is built from them.
    if (!voucherDesignNames().contains(name))
        throw report::ReportError(QStringLiteral("There is no report design named '%1'.").arg(name));
    // For example, DUser40R loads ":/reports/DUser40R.json".
    return report::Design::load(QStringLiteral(":/reports/") + name + QStringLiteral(".json"));
}

QString designNameFor(const QString &paperType, bool rangeMode)
{
    const PaperDesigns *paper = findPaper(paperType);
    if (!paper)
        return QString();
    // For example, "Plain Paper (40/page)" gives DUser40, or DUser40R in range mode.
    return QString::fromLatin1(rangeMode ? paper->rangeDesign : paper->allDesign);
}

QString companyLine(const QString &name, const QString &location)
{
    // There is no trimming or empty check: an empty location still leaves the trailing ", ".
    return name + QStringLiteral(", ") + location;
}

std::unique_ptr<report::Design> PrepareVoucherReport(const QString &paperType, bool rangeMode,
                                                     const QString &companyName, const QString &companyLocation,
                                                     QString *error)
{
    const PaperDesigns *paper = findPaper(paperType);
    if (!paper) {
        if (error)
            *error = QStringLiteral("'%1' is not a paper type.").arg(paperType);
        return nullptr;
    }
    std::unique_ptr<report::Design> design;
    try {
        // A load that throws becomes a null return with the error text, the same as the
        // unknown-paper path.
        design = loadVoucherDesign(QString::fromLatin1(rangeMode ? paper->rangeDesign : paper->allDesign));
    } catch (const report::ReportError &e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
    const QString line = companyLine(companyName, companyLocation);
    for (const QString &key : paper->companyKeys)
        design->setCaption(key, line);
    // Hiding runs after the company captions are set and only on customized paper; plain paper
    // hides nothing here.
    if (paper->customized)
        for (const QString &key : customizedKeys(paperType))
            design->setVisible(key, false);
    return design;
}

QString logoFileName(const QString &network)
{
    const NetworkTexts *n = findNetwork(network);
    // For example, "GLO" gives gloS.jpg; an unknown code gives an empty string.
    return n ? QString::fromLatin1(n->logo) : QString();
}

void FillNetworkTexts(report::Design &design, const QString &network, bool reprint)
{
    const NetworkTexts *n = findNetwork(network);
    // An unknown code returns before any caption or picture is touched.
    if (!n)
        return;
    const QString dial = QString::fromLatin1(n->dial);
    QString care5 = QString::fromLatin1(n->care5);
    // Only a VISAFONE re-print swaps label5's text for this slash form; label19 keeps its own
    // text.
    if (reprint && network == QLatin1String("VISAFONE"))
        care5 = QStringLiteral("Customer care lines: 333/07025000000");
    design.setCaption(QStringLiteral("label4"), dial);
    // Both spellings of the serial label are given the same caption.
    design.setCaption(QStringLiteral("label5Ser"), QStringLiteral("Serial No.:"));
    design.setCaption(QStringLiteral("label5ser"), QStringLiteral("Serial No.:"));
    design.setCaption(QStringLiteral("label5"), care5);
    design.setCaption(QStringLiteral("label18"), dial);
    // The third voucher of a 33/page row carries its network's dial
    // instruction like the other two, for every network.
    if (design.name == QLatin1String("DUser50"))
        design.setCaption(QStringLiteral("label17"), dial);
    design.setCaption(QStringLiteral("label19"), QString::fromLatin1(n->care19));

    // One picture shared by every image: the sheets then carry it once.
    QImageReader reader(app::appFolder() + QStringLiteral("/tools/") + QString::fromLatin1(n->logo));
    // A read failure gives a null image and returns, with the captions already written.
    const QImage logo = reader.read();
    if (logo.isNull())
        return;
    // The same QImage goes to each logo image of the design, for example all eight of DUser.
    for (const QString &image : logoImages(design.name))
        design.setPicture(image, logo);
}

} // namespace printing
