// What the two PIN loading windows share: their controls and handlers, the
// load job behind "&Load PINs" and the end-of-load report. Each window is a
// subclass with its own layout, caption, record rules and variables.
#pragma once

#include "PinRecords.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class UpDown;
class gxbutton;

namespace app {
class Animation;
}

// The window variables of a loading window; they outlive the window.
struct LoadVariables {
    qint64 PinCount = 0;    // accepted records of the latest pass
    QString PinDenom;       // denomination of the last accepted record
    int SupplSlot = 0;      // slot positions after the latest pass
    int Suppl2Slot = 0;
    qint64 UnitsLoaded = 0; // vouchers the latest pass stored
    qint64 AlreadyLoaded = 0; // records of the latest pass whose PIN was stored before
};

// Announces that a loading window shown modeless (after "&Refresh") has
// closed, so that windows showing stock counts can count again; a modal one
// returns to the caller that opened it instead.
class LoadWindowEvents : public QObject {
    Q_OBJECT
signals:
    void modelessClosed();
};

class PinLoadWindow : public QDialog {
    Q_OBJECT
public:
    ~PinLoadWindow() override;

    // The events of every loading window, of both kinds.
    static LoadWindowEvents &events();

    // Reads a whole file as text (bytes as Latin-1 characters); a missing
    // file is created empty and any failure gives an empty text.
    static QString LoadFile(const QString &path);

    // Backs the database up into a new folder "ZUD Back up" in the folder
    // named by the path box Text1 and plays the file-copy animation. No
    // control calls it.
    void BackupDatabase();
    // Lets the operator pick a folder and writes it into Text1; a cancelled
    // picker changes nothing. No control calls it.
    void BrowseForFolder();

protected:
    PinLoadWindow(loading::Variant variant, LoadVariables &variables);
    // Runs once the subclass has set up its layout: connects the handlers,
    // places the window, closes the shared connection, stops Timer1.
    void Form_Load();

    // Loads a new default instance and shows it modeless.
    virtual void showAgain() = 0;

    // Unloads: the window closes and its controls go.
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadPinFile();
    void runPass(loading::Pass pass, const QString &network, const QString &batch);
    void browse();
    void refresh();
    void Timer1_Timer();
    void fitAnimation();
    void Check1_Click();
    void Check2_Click();
    void Text1_Change();
    void Text1_GotFocus();
    void TextF_Change();
    void TextT_Change();
    void rangeBoxGotFocus();
    void spin(QLineEdit *box, bool up);
    void tickRangeUnlessAll();

    loading::Variant m_variant;
    LoadVariables &m_vars;
    QString m_lastPicked; // the file name the dialog holds since the window loaded
    bool m_reportLoad = false; // Timer1's tick reports a load, not a back-up

    gxbutton *m_done = nullptr;
    gxbutton *m_load = nullptr;
    gxbutton *m_browse = nullptr;
    gxbutton *m_refresh = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_textF = nullptr;
    QLineEdit *m_textT = nullptr;
    UpDown *m_upDownF = nullptr;
    UpDown *m_upDownT = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QLabel *m_net = nullptr;
    app::Animation *m_fl = nullptr;
    QList<QRadioButton *> m_options;
    QTimer *m_timer1 = nullptr;
};
