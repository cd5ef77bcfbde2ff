#pragma once

// A file name row: the value is the path; the button opens the file dialog
// (for opening or saving) on it.

#include "controls/propgrid/grid_property.h"

class CGridPropertyFile : public CGridProperty
{
public:
    CGridPropertyFile(const QString& name, const QString& fileName, const QString& description = {},
                      uint32_t data = 0, bool openDialog = true);

    const char* GetRuntimeClass() const override { return "CGridPropertyFile"; }
    bool OnClickButton(QPoint point) override;

    // The dialog's filter, written the Windows way ("Text|*.txt||"); "#"
    // and a number take the string of that number.
    void SetFilter(const QString& filter);
    const QString& GetFilter() const { return m_strFilter; }
    void SetDefaultExtension(const QString& extension) { m_strDefExt = extension; }
    void SetDialogFlags(uint32_t flags) { m_dwFileOpenFlags = flags; }
    bool IsOpenDialog() const { return m_bOpenFileDialog; }

private:
    bool m_bOpenFileDialog;
    uint32_t m_dwFileOpenFlags;
    QString m_strDefExt;
    QString m_strFilter;
};
