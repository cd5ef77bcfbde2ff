/*
 * Helpers the export and printable dialogs share, each finding its controls in the dialog by
 * identifier, so a missing control is skipped rather than treated as an error.
 * ExchangeLabelAndFolder and DDX_Duration store values only after their checks pass, and a failed
 * check shows a message and returns false through fail. SetUpExamDialog routes the folder field's
 * browse to OnFolderBrowseNotify, which writes the chosen folder into the same setting the
 * exchange later checks.
 */
#include "quizmint/dialogs/exam_dialog_fields.h"

#include "framework/core/file_path.h"
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/browse_for_folder.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "model/config/tessaly_config.h"
#include "quizmint/core/exam_duration.h"
#include "quizmint/core/exam_folder.h"
#include "quizmint/core/exam_project_file.h"
#include "quizmint/dialogs/dialog_ids.h"

#include <QDir>
#include <QFileInfo>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kSettingsSection = QStringLiteral("Settings");
const QString kProjectDir = QStringLiteral("ProjectDir");

// Whether the folder holds at least one file; subfolders do not count and a
// folder that does not exist holds none.
bool folderHoldsFiles(const QString& folder)
{
    return !QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

// Shows the message, moves the focus to the control when there is one, and returns false so a save
// can end with return fail(...).
bool fail(QWidget* control, uint32_t messageId)
{
    AfxMessageBox(messageId, MB_OK | MB_ICONEXCLAMATION);
    if (control)
        control->setFocus();
    return false;
}

} // namespace

void NameStaticTexts(QWidget& form)
{
    for (QLabel* label : form.findChildren<QLabel*>()) {
        // Only labels that still have the form designer's default names are renamed; labels with
        // other names keep them.
        if (label->objectName().startsWith(QLatin1String("label_")))
            label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    }
}

bool DDX_Duration(CDialog& dialog, bool saveAndValidate, uint32_t controlId, int32_t& seconds)
{
    auto* edit = dialog.Item<QLineEdit>(controlId);
    // Without the edit the seconds stay as they are, and the exchange succeeds.
    if (!edit)
        return true;
    if (!saveAndValidate) {
        edit->setText(DurationToText(seconds));
        return true;
    }
    const std::optional<int32_t> read = DurationFromText(edit->text());
    // When the text cannot be read, the seconds are left unchanged.
    if (!read)
        return fail(edit, IDS_INVALID_DURATION);
    seconds = *read;
    return true;
}

QString& ExamFolderOf(CExamSettings& settings, ExamFolderUse use)
{
    return use == ExamFolderUse::PrintableVersion ? settings.printFolder : settings.folder;
}

bool ExchangeLabelAndFolder(CDialog& dialog, bool saveAndValidate, CExamSettings& settings, ExamFolderUse use)
{
    auto* label = dialog.Item<QLineEdit>(151);
    auto* folder = dialog.Item<CBrowseEdit>(152);
    QString& setting = ExamFolderOf(settings, use);
    if (!saveAndValidate) {
        if (label)
            label->setText(settings.label);
        if (folder)
            folder->setText(setting);
        return true;
    }
    // Without a label control the stored label is checked instead, so an empty stored label still
    // fails with 727.
    const QString labelText = label ? label->text() : settings.label;
    if (labelText.isEmpty())
        return fail(label, IDS_ENTER_LABEL);
    settings.label = labelText;
    const QString folderText = folder ? folder->text() : setting;
    if (folderText.isEmpty())
        return fail(folder, IDS_ENTER_FOLDER);
    // Only a printable version refuses a folder that holds a course package; an exam export goes
    // straight on to the not-empty question.
    if (use == ExamFolderUse::PrintableVersion && FolderHoldsCoursePackage(folderText)) {
        AfxMessageBox(IDS_FOLDER_HOLDS_EXAM, MB_OK | MB_ICONEXCLAMATION, {QDir::toNativeSeparators(folderText)});
        if (folder)
            folder->setFocus();
        return false;
    }
    // Hidden and system files count, and any answer other than Yes, including closing the
    // question, keeps the dialog open with the focus on the folder.
    if (folderHoldsFiles(QDir::fromNativeSeparators(folderText))
        && AfxMessageBox(IDS_FOLDER_NOT_EMPTY, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (folder)
            folder->setFocus();
        return false;
    }
    // The label is already stored when a folder check fails, but the folder changes only once
    // every check has passed.
    setting = folderText;
    return true;
}

QString ExamFolderBrowseStart(const QString& settingsFolder, const std::function<QString()>& booksPath)
{
    // The books callback runs only when both the setting and the remembered ProjectDir are empty,
    // so the configuration is not loaded otherwise.
    if (!settingsFolder.isEmpty())
        return settingsFolder;
    const CWinApp* app = AfxGetApp();
    const QString remembered = app ? app->GetProfileString(kSettingsSection, kProjectDir) : QString();
    if (!remembered.isEmpty())
        return remembered;
    return booksPath ? booksPath() : QString();
}

void OnFolderBrowseNotify(CDialog& dialog, QString& setting, CBrowseEditNotify& record, int& result)
{
    // The reply is set before the code is checked, so notifications other than a browse are also
    // marked as handled.
    result = 1;
    if (record.code != BEN_BROWSE)
        return;
    QString folder = ExamFolderBrowseStart(setting, [] {
        // Without an installation configuration the browse starts nowhere
        // in particular rather than not at all.
        CTessalyConfig config;
        return config.Load() ? config.m_strBooksPath : QString();
    });
    // A cancelled browser leaves the profile, the setting and the record unchanged.
    if (!BrowseForFolder(&dialog, folder, IDS_CHOOSE_EXAM_FOLDER))
        return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSettingsSection, kProjectDir, folder);
    setting = folder;
    record.text = folder; // the field takes it from the record
}

void SetUpExamDialog(CDialog& dialog, QString& setting)
{
    NameStaticTexts(dialog);
    if (auto* folder = dialog.Item<CBrowseEdit>(152)) {
        folder->SetBrowseFolder(0, true);
        QObject::connect(
            folder, &CBrowseEdit::notify, &dialog,
            [&dialog, &setting](CBrowseEditNotify& record, int& reply) {
                OnFolderBrowseNotify(dialog, setting, record, reply);
            },
            Qt::DirectConnection);
    }
    // Buttons 1 and 2 are optional; a form without them gets no OK or Cancel handling here.
    if (auto* ok = dialog.Item<QAbstractButton>(1))
        QObject::connect(ok, &QAbstractButton::clicked, &dialog, [&dialog] { dialog.OnOK(); });
    if (auto* cancel = dialog.Item<QAbstractButton>(2))
        QObject::connect(cancel, &QAbstractButton::clicked, &dialog, [&dialog] { dialog.OnCancel(); });
}
