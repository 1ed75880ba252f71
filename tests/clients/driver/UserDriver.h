#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

class QAbstractItemView;
class QWidget;

// A user at the keyboard and mouse of the real program. Loaded into the
// unchanged binary (LD_PRELOAD), it runs a scenario step by step: each step
// waits for what a user would wait for (a window, a state of a control), then
// acts with mouse and keys. It knows the program only by the object names and
// texts of its windows, and writes what it saw as "key=value" lines.
class UserDriver : public QObject {
public:
    struct Step {
        QString name;
        std::function<bool()> ready; // empty: ready at once
        std::function<void()> act;
        int timeoutMs = 20000;
    };

    UserDriver(QString scenario, QString outPath, QString shotPath, QString loginOptions);

    void start();
    // Paints seen while a wait is watched.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // What the user saw, one "key=value" line each; the file is rewritten every
    // time, so a program that dies still leaves what was seen up to then.
    void record(const QString& key, const QString& value);
    // Ends the scenario; the step is the action running, else the one waited for.
    void fail(const QString& why);

private:
    void failAt(const QString& step, const QString& why);
    QString waitingFor() const;
    void tick();
    void finishTick();
    void finish();
    void build();
    void flush();
    bool unexpectedWindow();
    bool expected(QWidget* modal) const;

    // Scenario pieces.
    void add(const QString& name, std::function<bool()> ready, std::function<void()> act, int timeoutMs = 20000);
    void login();
    void waitMainIdle(const QString& name);
    void openRegister(const QString& name);
    void openPriceFile(const QString& name, const QString& path, const QByteArray& contents);
    void createItem(const QString& nr, const QString& text, const QString& cost, const QString& stock);
    void chooseItem(const QString& nr, const QString& quantity, int expectLines);
    void pickItem(const QString& nr, const QString& quantity);
    void velg(const QString& nr, int expectLines);
    void book(const QString& nr, const QString& quantity, int expectLines);
    void editLine(int row, const QString& column, const QString& text);
    void typeLine(const QString& nr, const QString& quantity, int expectLines, Qt::Key toQuantity);
    void filter(const QString& button, int row, const QString& key);
    void recordView(const QString& prefix);
    void recordGrid(QAbstractItemView* view, const QString& prefix);
    void mainScenario();
    void itemScenario(const QStringList& parts);
    void bookScenario(const QStringList& parts);
    void tabLineScenario(const QStringList& parts);
    void stallScenario(const QStringList& parts);
    void deafStartScenario();
    // A wait of the program from now until its error window shows: how long,
    // the longest time no window painted, and the sign of waiting it showed.
    void watchWait();
    void waitEndsWithError(const QString& prefix);
    void modalScenario();

    // The tour of the user guide (GuideTour.cpp).
    void guideScenario();
    void shot(const QString& name, std::function<QWidget*()> window, std::function<QList<QWidget*>()> popups = {});
    void menuShot(const QString& name, std::function<QWidget*()> window, const QString& menu, const QString& submenu = {});
    // Its buying loop (GuideTourInnkjop.cpp).
    void buyingTour();
    void receiptQuantity(const QString& quantity);
    void setUpItem(const QString& nr, const std::vector<std::pair<const char*, QString>>& fields, const QString& shotName = {});

    QString scenario_, outPath_, shotPath_, loginOptions_;
    QStringList lines_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool pending_ = false;   // an action is queued and has not started yet
    bool finishing_ = false;
    QString acting_;         // the step whose action is running
    QTimer poll_;
    QTimer watchdog_;
    QElapsedTimer stepClock_;
    QElapsedTimer finishClock_;
    int count_ = 0; // scratch between steps
    QStringList expecting_; // modal windows the steps open on purpose
    QString shotsDir_;
    // The wait watched: the windows are asked to paint every slice, as an
    // animation or a covered window would.
    QTimer repaint_;
    QElapsedTimer waitClock_, paintClock_;
    qint64 longestPaintGap_ = 0;
    QString signSeen_;
    bool hourglassSeen_ = false;
    qint64 errorShownAt_ = -1;
    bool watchLogin_ = false; // the wait after the login is watched
};
