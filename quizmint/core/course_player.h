#pragma once

// The course player that previews an exported exam: the program of the
// suite's installed player component, started with the exam's manifest
// without waiting for it.

#include <QString>
#include <QUuid>

#include <cstdint>

// The installer component whose folder holds the player.
QUuid CoursePlayerComponent();

// Starts the player on the manifest of the exam folder (which ends with a
// separator) in the interface language. False when the player is not
// installed locally or did not start; the caller tells the person.
bool StartCoursePlayer(const QString& examFolder, uint16_t languageId);
