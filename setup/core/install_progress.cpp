/*
 * Turns the installer's message stream into progress-bar state and presenter calls. HandleMessage
 * sorts each message by its kind bits and returns a result code. Progress records go to Progress,
 * which keeps the total, position, direction and per-action step in the public fields the page
 * reads; action-data messages then move the position by that step. Message boxes and event pumping
 * go through the Presenter callbacks, each of which is skipped when unset.
 */
#include "setup/core/install_progress.h"

#include "platform/msi/installer_service.h"

#include <QRegularExpression>

#include <algorithm>

bool ReadRecordFields(const QString& text, qint64 fields[4])
{
    // Fields start at 0, so a field the text lacks reads as 0 even when nothing matches.
    std::fill(fields, fields + 4, 0);
    // Pairs look like "n: value", so "1: 0 2: 1000 3: 0" gives {0, 1000, 0, 0}. Field numbers
    // outside 1 to 4 are ignored, and a repeated number overwrites the earlier value.
    static const QRegularExpression field(QStringLiteral("(\\d+):\\s*(-?\\d+)"));
    bool any = false;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= 4) {
            fields[n - 1] = m.captured(2).toLongLong();
            any = true;
        }
    }
    return any;
}

void CInstallProgress::Progress(const QString& text)
{
    qint64 f[4];
    if (!ReadRecordFields(text, f))
        return;
    switch (f[0]) {
    case 0: {  // reset
        const bool previousScript = scriptRunning;
        // A reset sets the total from field 2, the direction from field 3 (0 is forward) and the
        // position to the start of that direction. If a script was running before this reset, the
        // bar is set to full. For example, "1: 0 2: 500 3: 1" gives total 500, backward, position
        // 500.
        total = f[1];
        forward = f[2] == 0;
        marquee = false;
        position = forward ? 0 : total;
        if (previousScript)
            position = total;
        scriptRunning = f[3] == 1;
        break;
    }
    case 1:  // action information
        if (f[2] != 0) {
            // The step takes its sign from the direction current when this record arrives.
            step = forward ? f[1] : -f[1];
            actionDataMoves = true;
        } else {
            actionDataMoves = false;
        }
        break;
    case 2:  // progress report
        if (total > 0)
            position = std::clamp<qint64>(position + (forward ? f[1] : -f[1]), 0, total);
        break;
    default:
        break;
    }
}

int CInstallProgress::HandleMessage(uint32_t messageType, const QString& text, bool cancelled)
{
    if (m_presenter.pumpEvents)
        m_presenter.pumpEvents();
    // The low bits select the kind, and the remaining style bits go to the message boxes.
    const uint32_t kind = messageType & Msi::MessageKindMask;
    const uint32_t style = messageType & ~Msi::MessageKindMask;
    switch (kind) {
    case Msi::MessageOutOfDiskSpace:
        if (m_presenter.outOfDiskSpace)
            m_presenter.outOfDiskSpace();
        return 0;
    case Msi::MessageError:
        // The error box's answer is returned; without an error presenter the answer is 1.
        return m_presenter.error ? m_presenter.error(text, style) : 1;
    case Msi::MessageWarning:
        if (m_presenter.warning)
            m_presenter.warning(text, style);
        return 1;
    case Msi::MessageFatalExit:
    case Msi::MessageUser:
    case Msi::MessageInfo:
    case Msi::MessageResolveSource:
        return 0;
    case Msi::MessageActionStart: {
        const qsizetype stop = text.indexOf(u'.');
        // The status is the text after the first ".", trimmed: "InstallFiles. Copying new files"
        // gives "Copying new files". Text without a "." is used whole.
        status = stop < 0 ? text : text.mid(stop + 1).trimmed();
        return 1;
    }
    case Msi::MessageActionData:
        if (total > 0 && actionDataMoves)
            position = std::clamp<qint64>(position + step, 0, total);
        return 1;
    case Msi::MessageProgress:
        Progress(text);
        // Returning 2 asks the installer to cancel.
        return cancelled ? 2 : 1;
    case Msi::MessageCommonData: {
        qint64 f[4];
        // The result is not checked, so a record without fields reads as type 0 and sets the
        // language to 0.
        ReadRecordFields(text, f);
        if (f[0] == 0)
            messageLanguage = uint16_t(f[1]);
        else if (f[0] == 2)
            cancelShown = f[1] != 0;
        return 1;
    }
    case Msi::MessageInitialize:
    case Msi::MessageShowDialog:
        return 1;
    case Msi::MessageTerminate:
        status.clear();
        return 1;
    default:
        return 0;
    }
}
