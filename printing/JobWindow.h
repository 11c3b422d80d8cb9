// What the print and re-print windows share: their one default instance,
// the range controls (the two tick boxes, the From and To boxes with their
// spinners, the quantity label), the paper-type box, and the hand-off of a
// job to the output dialog.
#pragma once

#include "Database.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "WindowHelpers.h"
#include "WindowInstance.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class UpDown;

namespace printing {

// A job window W (deriving from JobWindow<W>, taking its network code with
// setNetwork()) and its one default instance: made on first touch and made
// anew after the window has unloaded.
template <class W>
class JobWindow : public QDialog, public win::DefaultInstance<W> {
public:
    using QDialog::QDialog;
    using win::DefaultInstance<W>::instance;
    using win::DefaultInstance<W>::unload;

    // Escape and the window's close button unload it as "Close" does.
    void reject() override { unload(); }

    // Writes the network code ("MTN", "AIRTEL", "ETISALAT", ...) into the
    // window, then shows it modally over owner; when it closes, owner's
    // activation runs (its stock recount).
    static int openFor(const QString &network, QWidget *owner)
    {
        W &form = instance();
        form.setNetwork(network);
        if (owner && form.parentWidget() != owner)
            form.setParent(owner, form.windowFlags());
        return win::runModal(&form, owner);
    }
};

// The range controls of a job window and the rules that keep its two boxes
// within bounds. What is the same in both windows lives here:
// - a change of From: 1 or less becomes "1" (the quantity label keeps its
//   text), anything else shows the count;
// - a change of To: 1 or less becomes From + 1, the highest number or more
//   becomes the highest number, then the count. Each clamp applies at most
//   once while one change (with the changes it sets off) runs, so a batch
//   whose highest number is 1 or less cannot swing the box between the two
//   for ever;
// - entering either box ticks the range box unless the all box is ticked;
// - ticking all unticks the range and shows the all quantity; ticking the
//   range unticks all and shows the count; a click of all disables the four
//   range controls, a click of the range enables them;
// - the spinners step their box within the bounds the window gives.
// "The count" is To - From + 1 followed by " vouchers" in the quantity label.
class RangeControls : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QCheckBox *all = nullptr;      // Check1
        QCheckBox *range = nullptr;    // Check2
        QLineEdit *from = nullptr;     // TextF
        QLineEdit *to = nullptr;       // TextT
        UpDown *fromSpinner = nullptr; // UpDownF
        UpDown *toSpinner = nullptr;   // UpDownT
        QLabel *count = nullptr;       // Label10
    };
    struct Bounds {
        // The highest voucher number: a typed To stops there, and so does
        // From's up arrow.
        std::function<double()> highest;
        // From's down arrow steps only while From lies above this.
        std::function<double()> fromFloor;
        // To's down arrow: a To at or below first becomes second.
        std::function<std::pair<double, double>()> toFloor;
        // To's up arrow stops here.
        std::function<double()> toCeiling;
        // The quantity the label shows while all is ticked.
        std::function<QString()> allQuantity;
        // Whether a change of either box ticks the range box by itself.
        bool changeTicksRange = false;
    };

    RangeControls(const Controls &controls, Bounds bounds, QObject *parent);

    // The boxes read as numbers.
    double from() const;
    double to() const;
    // Writes the count into the quantity label.
    void showCount();
    // Enables or disables the two boxes and their spinners.
    void setRangeEnabled(bool enabled);
    // Ticks the range box unless the all box is ticked.
    void tickRangeUnlessAll();
    // Unticks the range box, then the all box.
    void untickBoth();

private:
    void onAllToggled(bool ticked);
    void onRangeToggled(bool ticked);
    void onFromChanged();
    void onToChanged();
    void onFromDown();
    void onFromUp();
    void onToDown();
    void onToUp();

    Controls c;
    Bounds m_bounds;
    int m_toDepth = 0;
    bool m_lowerClampDone = false;
    bool m_upperClampDone = false;
};

// Starts the paper choice afresh: unticks both tick boxes and fills the box
// with the eight paper types, none chosen. Raises no change of the box.
void refillPaperTypes(QComboBox *box, RangeControls &range);

// Completes a job and hands it to the output dialog over owner: reads the
// company row, selects the job's vouchers with select, titles the report
// with their count, prepares the sheets and shows the output dialog until
// it closes. A failure before the hand-off shows its description in a
// critical message titled job.messageTitle, and a selection without a
// voucher shows nothingSelected; the job ends there. Returns whether the
// output dialog was shown.
bool handOff(VoucherJob job, const std::function<ledger::Selection(db::Connection &)> &select,
             const QString &nothingSelected, QWidget *owner);

} // namespace printing
