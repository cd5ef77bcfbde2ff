#pragma once

// What the user sees around the chart's metafile: the save-file dialog and
// the messages when a metafile cannot be made or written.

#include "gridwright/model/enh_meta_file.h"

#include <QString>

class QWidget;

// CEnhMetaFile::Create, and message 1076 "Cannot create metafile." when no
// metafile can be made.
CEnhMetaFileDC* CreateEnhMetaFile(CEnhMetaFile& metafile, const WinApi::RECT& frame,
                                  const Emf::EmfReference* reference = nullptr,
                                  const QString& description = QString());

// Saves the kept metafile. Without a file name a save-file dialog asks for
// one (filter 1054, overwriting confirmed); Cancel gives false. With the
// report flag a file that cannot be opened shows the file error and a
// failed write message 1034 "Cannot write to file."; either gives false.
bool SaveEnhMetaFileToFile(const CEnhMetaFile& metafile, QString fileName, bool report, QWidget* parent = nullptr);
