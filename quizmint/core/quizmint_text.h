#pragma once

// Quizmint's texts without windows: the string of the current resources, or
// the English text when no bundle has it (a test without the program's
// bundle, for example).

#include <QString>

#include <cstdint>

inline constexpr uint32_t IDS_EXAM_LABEL = 725;
inline constexpr uint32_t IDS_FILE_NOT_SAVED = 733;        // "The file \n\n%1\n\ncannot be saved."
inline constexpr uint32_t IDS_NOT_ENOUGH_DURATION = 750;   // the random exam's longest possible duration
inline constexpr uint32_t IDS_FILES_NOT_COPIED = 752;      // the resource files left out of an exam folder
inline constexpr uint32_t IDS_NOT_ENOUGH_NUMBER = 753;     // the random exam's number of questions available
inline constexpr uint32_t IDS_ROW_QUESTION_MISSING = 754;  // an exam row whose question left its pool
inline constexpr uint32_t IDS_FILES_MISSING = 755;         // files the questions show that do not exist
inline constexpr uint32_t IDS_OLDER_VERSION = 1043;
inline constexpr uint32_t IDS_INVALID_ARGUMENT = 61477;    // the framework's "An invalid argument was encountered."

QString QuizmintText(uint32_t id, const QString& fallback);
