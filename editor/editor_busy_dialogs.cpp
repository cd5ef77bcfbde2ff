/*
 * One setup lambda fills whichever dialog it is given with the shared BusyDlg form, and both busy
 * ids register it.
 */
#include "editor/editor_busy_dialogs.h"

#include "controls/widgets/wait_animation.h"

#include "ui_busy_dlg.h"

#include <QDialog>

void RegisterEditorBusyDialogs()
{
    const auto setup = [](QDialog& dialog) {
        Ui::BusyDlg form;
        form.setupUi(&dialog);
    };
    RegisterWaitTemplate(IDD_BUSY_COPY, setup);
    RegisterWaitTemplate(IDD_BUSY_SETUP, setup);
}
