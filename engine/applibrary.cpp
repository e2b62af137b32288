/*
 * Loads app.so from the data folder, runs its entry points and logs a window's frame times. The
 * calls go load, handOver, start: load proves that the main entry point exists, so start calls it
 * unchecked. What handOver leaves in m_handOver reaches the application through start's context.
 */
#include "applibrary.h"

#include "appentry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QString>

Q_LOGGING_CATEGORY(lcEngine, "rudozu.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFrames, "rudozu.engine.frames", QtWarningMsg)

namespace rudozu {

void reportFrames(QQuickWindow &window, const QElapsedTimer &clock)
{
    // The clock is captured by reference, so it must outlive these connections.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&clock] { qCDebug(lcEngine) << "first frame after" << clock.elapsed() << "ms"; },
        Qt::SingleShotConnection);
    // Asked once, here: enabling the category later adds no frame lines.
    if (lcFrames().isDebugEnabled()) {
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
            [&clock] { qCDebug(lcFrames) << "frame after" << clock.elapsed() << "ms"; });
    }
}

AppLibrary::AppLibrary(std::vector<std::string> arguments)
    : m_arguments(std::move(arguments))
{
    m_argv.reserve(m_arguments.size());
    // These pointers lead into m_arguments, whose strings must stay unchanged while m_argv is in
    // use.
    for (const auto &argument : m_arguments)
        m_argv.push_back(argument.c_str());
}

bool AppLibrary::load(const std::string &dataPath, std::string &error)
{
    const QString path
        = QDir(QString::fromStdString(dataPath)).filePath(QStringLiteral("app.so"));
    m_library.setFileName(path);
    // Unresolved symbols then fail the load, with a message, instead of a later call.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_library.load()) {
        error = "cannot load the application library: " + m_library.errorString().toStdString();
        return false;
    }
    if (!m_library.resolve(kRudozuAppEntryPoint)) {
        error = "the application library " + QDir::toNativeSeparators(path).toStdString()
            + " has no entry point " + kRudozuAppEntryPoint;
        return false;
    }
    return true;
}

bool AppLibrary::handOver()
{
    const auto entry
        = reinterpret_cast<RudozuHandOver>(m_library.resolve(kRudozuHandOverEntryPoint));
    // The entry is optional; without it the result is false and the start goes on.
    return entry && entry(int(m_argv.size()), m_argv.data(), &m_handOver);
}

bool AppLibrary::start(
    QQmlEngine &engine, QQuickWindow &window, bool framedByHost, std::string &error)
{
    const auto entry = reinterpret_cast<RudozuAppEntry>(m_library.resolve(kRudozuAppEntryPoint));
    const RudozuAppContext context { kRudozuAppAbiVersion, &engine, &window, int(m_argv.size()),
        m_argv.data(), m_handOver, framedByHost };
    // The context holds the pointer now and the application takes it over, even if its start
    // fails.
    m_handOver = nullptr;
    QString reason;
    if (!entry(&context, &reason)) {
        error = "the application failed to start: " + reason.toStdString();
        return false;
    }
    return true;
}

} // namespace rudozu
