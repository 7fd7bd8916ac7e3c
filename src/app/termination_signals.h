#pragma once

#include <QObject>

class QSocketNotifier;

namespace zolvo {

/// Turns a request to end the program from outside — SIGTERM (a shutdown, `kill`), SIGHUP (the
/// terminal or session went away), SIGINT (Ctrl+C) and the desktop session ending — into the
/// same clean exit as closing the window: the event loop stops taking input once the running
/// handler (and any write in it) has finished, the exit work runs and the database is closed,
/// which folds its log into the file.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zolvo
