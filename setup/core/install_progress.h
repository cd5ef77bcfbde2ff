#pragma once

// The progress page's installer message handler, without its window: the
// progress bar's range and position by the installer's progress records,
// the status text, the Cancel button and the message boxes the messages ask
// for. The page shows what this keeps; a test feeds it a message stream.

#include <QString>

#include <cstdint>
#include <functional>

class CInstallProgress
{
public:
    // Message boxes the handler shows; the result is the box's answer.
    struct Presenter
    {
        std::function<void()> outOfDiskSpace;                                     // message 9028
        std::function<int(const QString& text, uint32_t style)> error;            // caption "Error"
        std::function<int(const QString& text, uint32_t style)> warning;          // caption "Warning"
        std::function<void()> pumpEvents;                                         // runs the message queue
    };

    explicit CInstallProgress(Presenter presenter = {}) : m_presenter(std::move(presenter)) {}

    // The handler's answer to one message (see the installer's message kinds).
    int HandleMessage(uint32_t messageType, const QString& text, bool cancelled);

    bool marquee = true;
    qint64 total = 0;
    qint64 position = 0;
    qint64 step = 0;
    bool forward = true;
    bool actionDataMoves = false;
    bool scriptRunning = false;
    bool cancelShown = true;
    uint16_t messageLanguage = 0;
    QString status;

private:
    void Progress(const QString& text);

    Presenter m_presenter;
};

// The fields "1:" to "4:" of a progress or common-data record; a missing field is 0.
bool ReadRecordFields(const QString& text, qint64 fields[4]);
