/*
 * Wraps metafile creation and saving with what the user sees. CreateEnhMetaFile reports a failed
 * Create and returns its result unchanged. SaveEnhMetaFileToFile asks for a name when none is
 * given, then maps each save result to true or false, showing a message only when report is set.
 */
#include "gridwright/enh_meta_file_ui.h"

#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/message_box.h"

namespace {

constexpr uint32_t kCannotCreateMetafile = 1076;
constexpr uint32_t kCannotWriteFile = 1034;
constexpr uint32_t kMetafileFilter = 1054;

} // namespace

CEnhMetaFileDC* CreateEnhMetaFile(CEnhMetaFile& metafile, const WinApi::RECT& frame,
                                  const Emf::EmfReference* reference, const QString& description)
{
    CEnhMetaFileDC* dc = metafile.Create(frame, reference, description);
    if (!dc)
        AfxMessageBox(kCannotCreateMetafile, MB_OK | MB_ICONEXCLAMATION);
    return dc;
}

bool SaveEnhMetaFileToFile(const CEnhMetaFile& metafile, QString fileName, bool report, QWidget* parent)
{
    if (fileName.isEmpty()) {
        FileNameRequest request;
        request.open = false;
        // The filter text comes from string resource 1054, with a built-in fallback, and is
        // converted to Qt's filter form; open set to false asks for a file to save.
        request.filter = QtFileFilter(LoadResourceString(kMetafileFilter, QStringLiteral("Metafiles|*.wmf;*.emf|All Files|*.*|")));
        if (!MessageBoxPresenter::current().AskFileName(parent, request, fileName))
            return false;
    }
    CFileException error;
    // Each SaveResult returns from its own case; the return after the switch only catches a value
    // outside the enum.
    switch (metafile.SaveToFile(fileName, &error)) {
    case CEnhMetaFile::SaveResult::Saved:
        return true;
    case CEnhMetaFile::SaveResult::FileError:
        if (report)
            AfxMessageBox(error.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    case CEnhMetaFile::SaveResult::WriteError:
        if (report)
            AfxMessageBox(kCannotWriteFile, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return false;
}
