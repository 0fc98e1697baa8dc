#pragma once
// Runs the launch probe (LaunchProbe.cpp) in a process of its own, in the
// test's environment with a few variables changed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace brellix::testing {

// Gives the messages the probe showed, or a line that says why it failed.
inline QStringList RunLaunchProbe(const QStringList& arguments, const QProcessEnvironment& changes = {}) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : changes.keys()) environment.insert(name, changes.value(name));
    // Under the sanitizers: the system's X11 keyboard and D-Bus libraries read
    // strings past their end with strict checks, and they and GLib keep memory to the end.
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":strict_string_checks=0:detect_leaks=0");
    probe.setProcessEnvironment(environment);
    probe.start(BRELLIX_LAUNCH_PROBE, arguments);
    if (!probe.waitForFinished(60000)) return {"(the probe did not finish)"};
    QStringList shown = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (probe.exitStatus() != QProcess::NormalExit || (probe.exitCode() != 0 && shown.isEmpty()))
        shown << "(the probe failed: " + QString::fromLocal8Bit(probe.readAllStandardError().right(600)) + ")";
    return shown;
}

}  // namespace brellix::testing
