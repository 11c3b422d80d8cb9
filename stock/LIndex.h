// The batch reference list: every loaded batch with its network,
// denomination, load date and time, printer and re-printer. Read only.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <memory>

namespace Ui {
class LIndex;
}

namespace stock {
struct BatchLine;
}

class LIndex : public QDialog {
    Q_OBJECT

public:
    // The default instance, loaded on first touch.
    static LIndex &instance();
    static bool isLoaded();
    // Unloads the window: hidden at once (its modal run returns) and
    // destroyed once control is back in the event loop.
    static void unload();
    // Destroys the instance at once (tests).
    static void dropInstance();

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
    LIndex();
    ~LIndex() override;

    static QPointer<LIndex> s_instance;
    std::unique_ptr<Ui::LIndex> ui;
    QIcon m_icon; // the picture beside each batch reference
};
