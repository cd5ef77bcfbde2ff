#pragma once

// Identifiers of Quizmint's exam dialogs and of the messages they show.

#include "quizmint/core/quizmint_text.h"

#include <cstdint>

inline constexpr uint32_t IDD_RANDOM_EXAM = 3522;
inline constexpr uint32_t IDD_NEW_EXAM = 3523;
inline constexpr uint32_t IDD_NEW_EXAM_PRINT = 3524;
inline constexpr uint32_t IDD_FILTER_TYPE = 3525;
inline constexpr uint32_t IDD_WAIT_COMPOSE = 3526; // busy: the random exam is drawn
inline constexpr uint32_t IDD_WAIT_COPY = 3527;    // busy: the exam folder is written
inline constexpr uint32_t IDD_CUSTOMIZE_PAGE = 3528;
inline constexpr uint16_t IDR_WAIT_ANIMATION = 6;

inline constexpr uint32_t IDS_ENTER_EXAM_ID = 726;
inline constexpr uint32_t IDS_ENTER_LABEL = 727;
inline constexpr uint32_t IDS_EXAM_ID_IN_USE = 730;
inline constexpr uint32_t IDS_CHOOSE_EXAM_FOLDER = 731;
inline constexpr uint32_t IDS_ENTER_FOLDER = 743;
inline constexpr uint32_t IDS_FOLDER_NOT_EMPTY = 745;
inline constexpr uint32_t IDS_NO_QUESTIONS = 749;
inline constexpr uint32_t IDS_PLAYER_NOT_FOUND = 751;
inline constexpr uint32_t IDS_FOLDER_HOLDS_EXAM = 756; // a printable version refused over an exported exam
inline constexpr uint32_t IDS_INVALID_DURATION = 61725;
inline constexpr uint32_t IDS_NUMBER_TOO_BIG = 1014;
inline constexpr uint32_t IDS_NUMBER_TOO_SMALL = 1016;
