#include "ControlsVisible.h"

#include "ImageControl.h"

#include <QLabel>
#include <QToolBar>

namespace legacy {

namespace {

bool insideToolbar(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QToolBar *>(w))
            return true;
    return false;
}

} // namespace

void SetControlsVisible(QWidget *frm, bool vis)
{
    // Picture boxes, labels and images are plain labels or image controls
    // here; other kinds of label (the animation control) are controls of
    // their own.
    const auto labels = frm->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        const bool pictureOrLabel =
            label->metaObject() == &QLabel::staticMetaObject || qobject_cast<ImageControl *>(label);
        if (pictureOrLabel && !insideToolbar(label, frm))
            label->setVisible(vis);
    }
}

} // namespace legacy
