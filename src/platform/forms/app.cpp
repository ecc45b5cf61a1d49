/*
 * Provides the program's folder, an event pump that also waits for the X server, and the end of
 * the line for errors. StopOnError turns an exception into a report with reportOf and gives it to
 * the handler set by SetErrorStop, or to standardStop when none is set.
 */
#include "platform/forms/app.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdlib>
#include <new>

#include "platform/forms/runtime_error.h"
#include "platform/win32/x11_connection.h"

namespace forms {
namespace {

ErrorStop& stopSlot() {
    static ErrorStop stop;
    return stop;
}

ErrorReport reportOf(std::exception_ptr error) {
    try {
        // Rethrowing is how the type inside an exception_ptr is found. The handlers for
        // RuntimeError and bad_alloc must stand before the one for std::exception, which would
        // catch them too.
        std::rethrow_exception(error);
    } catch (const RuntimeError& e) {
        return {e.Number(), e.Description(), e.Detail()};
    } catch (const std::bad_alloc&) {
        return {7, "Out of memory", {}};
    } catch (const std::exception& e) {
        return {51, "Internal error", e.what()};
    } catch (...) {
        return {51, "Internal error", {}};
    }
}

void standardStop(const ErrorReport& report) {
    QString text = QStringLiteral("Run-time error '%1':\n\n%2")
                       .arg(report.number)
                       .arg(QString::fromStdString(report.description));
    if (!report.detail.empty()) text += "\n\n" + QString::fromStdString(report.detail);
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
    std::_Exit(EXIT_FAILURE);  // at once: no further handler runs, nothing is saved
}

}  // namespace

QString AppPath() { return QCoreApplication::applicationDirPath(); }

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    win32::X11RoundTrip();
    // What the server sent back before the round trip's reply is handled too.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

ErrorStop SetErrorStop(ErrorStop stop) { return std::exchange(stopSlot(), std::move(stop)); }

void StopOnError(std::exception_ptr error) {
    const ErrorReport report = reportOf(error);
    // An installed handler may return, and StopOnError then returns to its caller; standardStop
    // ends the process.
    if (stopSlot())
        stopSlot()(report);
    else
        standardStop(report);
}

}  // namespace forms
