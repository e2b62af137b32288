#pragma once

// Helper programs that a test starts (a bus, a sound server, a notification
// daemon) and must not leave behind.

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// Makes `process` end with the test, should the test crash before it can
// stop it.
inline void endWithTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Ends a helper process that a test started.
inline void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
