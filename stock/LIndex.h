// The batch reference list: every loaded batch with its network,
// denomination, load date and time, printer and re-printer. Read only.
#pragma once

#include "WindowInstance.h"

#include <QDialog>
#include <QIcon>

#include <memory>

namespace Ui {
class LIndex;
}

namespace stock {
struct BatchLine;
}

class LIndex : public QDialog, public win::DefaultInstance<LIndex> {
    Q_OBJECT

public:
    LIndex();
    ~LIndex() override;

    // Shows the window modally over owner; owner's activation (its stock
    // recount) runs when it closes.
    static int openFor(QWidget *owner);

    // Runs on activation: lists the batches anew.
    void Form_Activate();
    // Appends one line to the list.
    void user(const stock::BatchLine &line);

public slots:
    // Escape and the title bar's close button unload the window as "&Close".
    void reject() override;

private:
    std::unique_ptr<Ui::LIndex> ui;
    QIcon m_icon; // the picture beside each batch reference
};
