/*
 * Reports errors in the framework message box through one shared instance made on first use.
 */
#include "framework/widgets/error_reporter_msg_box.h"

#include "platform/classlib/message_box.h"

void IErrorReporterMsgBox::Report(const QString& text)
{
    AfxMessageBox(text, MB_OK);
}

IErrorReporterMsgBox& IErrorReporterMsgBox::Instance()
{
    static IErrorReporterMsgBox instance;
    return instance;
}
