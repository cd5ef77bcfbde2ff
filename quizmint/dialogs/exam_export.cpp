/*
 * Runs the export and printable-version commands: each snapshots the settings, shows its dialog,
 * and only after OK calls WriteExam, which writes under a busy dialog and may then start the
 * course player. The export also loads the installation configuration and proposes a free
 * identifier. After a write that did not stop, it registers the exam for the ticked groups and
 * saves the configuration.
 */
#include "quizmint/dialogs/exam_export.h"

#include "controls/widgets/wait_animation.h"
#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "framework/core/system_utilities.h"
#include "model/config/tessaly_settings_xml.h"
#include "quizmint/core/course_player.h"
#include "quizmint/core/exam_identifier.h"
#include "quizmint/core/quizmint_text.h"
#include "quizmint/dialogs/new_exam_dlg.h"
#include "quizmint/dialogs/new_exam_print_dlg.h"
#include "quizmint/dialogs/dialog_ids.h"


void RegisterExamWaitTemplates()
{
    // The static initializer runs once per process, so repeated commands register the two
    // templates only once.
    static const bool registered = [] {
        RegisterAnimationWaitTemplate(IDD_WAIT_COMPOSE);
        RegisterAnimationWaitTemplate(IDD_WAIT_COPY);
        return true;
    }();
    (void)registered;
}

ExamWriteResult WriteExam(CFormatterQA& formatter, const std::vector<CExamRow>& rows, CExamSettings& settings,
                          bool printable, QWidget* owner)
{
    RegisterExamWaitTemplates();
    ExamWriteResult result;
    {
        CWaitAnimation wait(IDD_WAIT_COPY, IDR_WAIT_ANIMATION, owner);
        CExamWriter writer(formatter);
        // The writer reports after every question, page and copy step, far
        // more often than every 50 ms; each report lets the dialog move.
        writer.SetProgress([&] { wait.Pump(); });
        result = writer.Write(rows, settings, printable);
    }
    if (result.outcome != ExamWriteOutcome::Stopped && settings.preview
        && !StartCoursePlayer(printable ? settings.printFolder : settings.folder,
                              GetLangResourceManager().GetLanguage()))
        AfxMessageBox(IDS_PLAYER_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION);
    return result;
}

namespace {

bool storedSettingsDiffer(const CExamSettings& a, const CExamSettings& b)
{
    // Duration and preview are not compared, so changing only those reports no change.
    return a.label != b.label || a.folder != b.folder || a.shuffle != b.shuffle || a.showResult != b.showResult;
}

void registerExam(CTessalySettingsXml& configuration, const QString& identifier, const CExamSettings& settings,
                  const QStringList& groups)
{
    configuration.SaveExam(identifier, settings.label, settings.folder);
    for (const QString& group : groups)
        configuration.AddGroupExam(identifier, group);
    if (configuration.Save())
        return;
    // A refused merge was shown by the save itself; other failures say why here.
    const SafeSave::Error& error = configuration.GetLastSaveError();
    if (!error.failed())
        return;
    AfxMessageBox(LoadResourceString(IDS_FILE_NOT_SAVED, QStringLiteral("The file \n\n%1\n\ncannot be saved."))
                          .arg(configuration.GetPath())
                      + QStringLiteral("\n\n") + error.text(),
                  MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool RunExportExam(CFormatterQA& formatter, const std::vector<CExamRow>& rows, int32_t totalDuration,
                   CExamSettings& settings, QWidget* owner, bool* settingsChanged)
{
    // A zero total becomes 1800 s, so the duration field starts at 30:00 instead of 0:00.
    settings.duration = totalDuration != 0 ? totalDuration : 1800;
    CTessalySettingsXml configuration;
    const bool loaded = configuration.LoadConfig();
    // A configuration that failed to load is passed as null, which disables registration in the
    // dialog.
    CNewExamDlg dialog(settings, loaded ? &configuration : nullptr, owner);
    if (loaded) {
        // Each candidate name is tested against the loaded configuration through the callback.
        dialog.m_strUniqueId = ProposeExamIdentifier(FormatWithLanguageAbbrev(QStringLiteral("%s")),
                                                     [&](const QString& name) { return configuration.IsNameFree(name); });
    }
    const CExamSettings before = settings;
    if (dialog.DoModal() != IDOK)
        return false;
    // The comparison is made against the copy taken before DoModal.
    if (settingsChanged)
        *settingsChanged = storedSettingsDiffer(before, settings);
    const ExamWriteResult result = WriteExam(formatter, rows, settings, false, owner);
    // Registration also needs the configuration to be loaded, because an identifier is proposed
    // only in that case.
    if (result.outcome != ExamWriteOutcome::Stopped && settings.registerExam && loaded)
        registerExam(configuration, dialog.m_strUniqueId, settings, dialog.m_groups);
    return true;
}

bool RunPrintableVersion(CFormatterQA& formatter, const std::vector<CExamRow>& rows, int32_t totalDuration,
                         CExamSettings& settings, QWidget* owner, bool* settingsChanged)
{
    // Unlike the export, a zero total is kept as it is.
    settings.duration = totalDuration;
    const CExamSettings before = settings;
    CNewExamPrintDlg dialog(settings, owner);
    if (dialog.DoModal() != IDOK)
        return false;
    if (settingsChanged)
        *settingsChanged = storedSettingsDiffer(before, settings);
    WriteExam(formatter, rows, settings, true, owner);
    return true;
}
