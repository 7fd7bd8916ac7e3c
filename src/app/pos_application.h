#pragma once

#include <QGuiApplication>

namespace zolvo {

/// The application object; an exception escaping an event handler reaches the uncaught-error
/// hook instead of tearing the process down.
class PosApplication : public QGuiApplication
{
    Q_OBJECT
public:
    PosApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zolvo
