#pragma once

// Handles the events that are waiting. False when the application was asked
// to quit meanwhile (the request still ends the event loop), else true.
bool PumpPendingMessages();
